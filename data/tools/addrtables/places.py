"""The list of China's administrative divisions in data/sources/places/, as
the generators and the measurement read it."""

from . import files

# The designators that end a road's or a street's name.
ROAD_ENDINGS = ("大道", "大街", "路", "街", "道")


def read_tsv(path):
    for line in path.read_text(encoding="utf-8").splitlines():
        yield line.split("\t")


def read_divisions(path=files.DIVISIONS):
    """(code, name, reading) of every division, in code order; the reading
    (one syllable per character, blank-separated) may be empty."""
    return [tuple((row + [""])[:3]) for row in read_tsv(path)]


def read_villages(path=files.VILLAGES):
    """(name, reading) of the village, community and road names measured with."""
    return [tuple((row + [""])[:2]) for row in read_tsv(path)]


def bare_names(divisions):
    """(bare name, code) of the provinces and prefectures among DIVISIONS,
    (code, name) pairs, whose name ends in 省 or 市; the four municipalities
    are provinces."""
    out = []
    for code, name in divisions:
        if len(code) == 2 and name.endswith(("省", "市")):
            out.append((name[:-1], code))
        elif len(code) == 4 and name.endswith("市") and len(name) >= 3:
            out.append((name[:-1], code))
    return out
