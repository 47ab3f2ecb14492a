"""The keyword table's model: its source syntax (keywords.txt and the
generated files it pulls in), its lines, the checks that keep a line from
being dead, and the lines as key.txt writes them.

The source is UTF-8: one keyword line per line as "KIND KEYWORD TERM...",
separated by blanks or tabs, with blank lines and "#" comments between them.
"{A-B}" in a keyword stands for one line per number, "= PREFIX STEM READING"
for the pair lines of STEM with PREFIX in front, "@ FILE" for the lines of a
generated file; data/tools/README.md gives the details.
"""

import re

from . import files, pinyin

# Bytes the engine trims from both ends of a term; a term holding them at an
# end would not reach the address as written.
TRIMMED = "".join(chr(b) for b in range(0x21))

RANGE = re.compile(r"\{(\d+)-(\d+)\}")
FULL_WIDTH = str.maketrans("0123456789", "０１２３４５６７８９")


class Entry:
    """One line of the table: the kind digit, the keyword, the English term."""

    def __init__(self, number, kind, keyword, term, origin=None, prefixed=False):
        self.number = number
        self.kind = kind
        self.keyword = keyword
        self.term = term
        # The generated file the line comes from; None for a hand-written one.
        self.origin = origin
        # Written by a "=" prefix line (钟楼 Zhonglou of "= 钟 楼 Zhong").
        self.prefixed = prefixed


class Prefix:
    """A "=" line: common words that end in a character spelled in lower case
    at the start of pair lines (花 before 园 of "园路 yuan Road")."""

    def __init__(self, number, prefix, stem, reading):
        self.number = number
        self.prefix = prefix
        self.stem = stem
        self.reading = reading


def parse(text, folder=files.SOURCES, include=True):
    """The entries of the source text and the faults found while parsing.

    A line "@ FILE" pulls in the lines of FILE (a path from FOLDER, the
    source's folder; same format, generated) at its place; without include
    it is passed over, and with include a collection of file names, only
    the files named there are pulled in."""
    faults = []
    items = read_items(text, folder, include, None, faults)
    return expand(items, faults)


def read_items(text, folder, include, origin, faults):
    items = []
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("@") and origin is None:
            fields = line.split()
            if len(fields) != 2 or fields[0] != "@":
                faults.append(f"line {number}: want @ FILE: {raw!r}")
                continue
            if include is True or (include and fields[1].rsplit("/", 1)[-1] in include):
                path = folder / fields[1]
                if not path.exists():
                    faults.append(f"line {number}: {path} does not exist")
                    continue
                items += read_items(path.read_text(encoding="utf-8"), folder, include,
                                    fields[1], faults)
            continue
        if line.startswith("="):
            fields = line.split()
            if len(fields) != 4 or fields[0] != "=" or "#" in line:
                faults.append(f"line {number}: want = PREFIX STEM READING: {raw!r}")
                continue
            items.append(Prefix(number, *fields[1:]))
            continue
        fields = line.split(None, 2)
        if len(fields) < 3:
            faults.append(f"line {number}: want KIND KEYWORD TERM: {raw!r}")
            continue
        kind, keyword, term = fields
        if len(kind) != 1 or kind not in "0123456789":
            faults.append(f"line {number}: the kind must be one digit 0-9, not {kind!r}")
            continue
        if "#" in term:
            faults.append(f"line {number}: a comment must stand on a line of its own")
            continue
        term = term.strip(TRIMMED)
        ranges = RANGE.findall(keyword)
        if not ranges:
            items.append(Entry(number, kind, keyword, term, origin))
            continue
        first, last = (int(bound) for bound in ranges[0])
        if len(ranges) > 1 or first > last:
            faults.append(f"line {number}: want one range {{A-B}} with A <= B in {keyword}")
            continue
        # Bounds written in full-width digits (１２) give keywords in
        # full-width digits, as people type them; the term keeps ASCII ones.
        wide = not ranges[0][0].isascii()
        for n in range(first, last + 1):
            written = str(n).translate(FULL_WIDTH) if wide else str(n)
            items.append(Entry(number, kind, RANGE.sub(written, keyword),
                               term.replace("{}", str(n)), origin))
    return items


def expand(items, faults):
    written = [item for item in items if isinstance(item, Entry)]
    words = []
    for item in items:
        if isinstance(item, Entry):
            words.append(item)
            continue
        prefixed = with_prefix(item, written)
        if not prefixed:
            faults.append(f"line {item.number}: no line begins with {item.stem}"
                          " and spells it in lower case")
        words += prefixed
    return without_overruled(words), faults


def without_overruled(items):
    """The items less the generated lines that the hand-written ones overrule.

    A generated line gives way to a hand-written line for the same keyword,
    and is left out where it could not win (a shorter hand-written keyword
    that begins it stands above it) or would keep a hand-written line from
    winning (it begins a longer hand-written keyword that stands below it).
    """
    hand = [(index, item) for index, item in enumerate(items) if item.origin is None]
    first = {}
    last_of_prefix = {}
    for index, entry in hand:
        first.setdefault(entry.keyword, index)
        for end in range(1, len(entry.keyword)):
            last_of_prefix[entry.keyword[:end]] = index
    kept = []
    for index, item in enumerate(items):
        if item.origin is not None:
            keyword = item.keyword
            if keyword in first:
                continue
            if any(first.get(keyword[:end], index) < index for end in range(1, len(keyword))):
                continue
            if last_of_prefix.get(keyword, -1) > index:
                continue
        kept.append(item)
    return kept


def with_prefix(prefix, written):
    """The pair lines of the prefix's stem, with the prefix put in front.

    A pair line spells its first character in lower case, and kind 1 puts a
    blank in front of it: 花园路 would be "Hua yuan Road". The same line with
    the prefix in front begins one character earlier, so it wins, and spells
    the word whole: "Huayuan Road". A keyword written by hand keeps its own
    line, wherever it stands. A pair line that gives way to a longer line
    which is no pair line (村村 to 村村委会, Village Committee) gets no prefix:
    新村村 would beat 村村委会 in 新村村委会 and leave 委会 behind.
    """
    by_hand = {entry.keyword for entry in written}
    hand = [entry for entry in written if entry.origin is None]
    family = [entry for entry in hand
              if entry.keyword.startswith(prefix.stem) and entry.term[:1].islower()]
    longer = [entry.keyword for entry in hand
              if entry.keyword.startswith(prefix.stem) and not entry.term[:1].islower()]
    words = []
    for entry in family:
        if any(other.startswith(entry.keyword) and other != entry.keyword for other in longer):
            continue
        keyword = prefix.prefix + entry.keyword
        if keyword not in by_hand:
            words.append(Entry(prefix.number, entry.kind, keyword, prefix.reading + entry.term,
                               prefixed=True))
    return words


def check(entries):
    """Faults that would make the written table wrong or a line dead."""
    faults = []
    first_line = {}
    for entry in entries:
        where = f"{entry.origin + ' ' if entry.origin else ''}line {entry.number}"
        try:
            entry.keyword.encode("gbk")
            entry.term.encode("gbk")
        except UnicodeEncodeError as error:
            faults.append(f"{where}: {error.object[error.start]!r} has no GBK code")
            continue
        if source_only(entry):
            continue  # never reaches key.txt (see shipped)
        if entry.keyword in first_line:
            faults.append(
                f"{where}: {entry.keyword} is already on line {first_line[entry.keyword]}"
            )
            continue
        first_line[entry.keyword] = entry.number
    # A keyword that begins a longer one must come after it: at the same
    # start the earlier line wins, and the longer one would never win.
    seen = {}
    for entry in entries:
        for end in range(1, len(entry.keyword)):
            prefix = entry.keyword[:end]
            if prefix in seen:
                faults.append(
                    f"line {entry.number}: {entry.keyword} must come before"
                    f" {prefix} (line {seen[prefix]}), which begins it"
                )
        seen.setdefault(entry.keyword, entry.number)
    return faults


def source_only(entry):
    """A pair line that is the syllable alone (1 园 yuan): it serves the "="
    prefixes and is not written to key.txt, where its keyword may stand
    with a line of its own (9 楼 Floor)."""
    return entry.kind == "1" and entry.term[:1].islower() and " " not in entry.term


def shipped(entries, speller=None):
    """The entries as the engine takes them. A pair line's term begins with
    the syllables its first characters add to the name in front, in lower
    case (村镇 "cun Town"): the engine glues those characters, spelled, to
    the name (kind 8), taking as the designator the keyword's longest ending
    that has a kind-1 or kind-7 line, so key.txt gives the designator alone
    (8村镇 Town). A pair line whose designator the engine would not find so
    (园东区 "yuan East Area": 东区 has no line), or that is the syllable alone
    (园 "yuan"), only serves the "=" prefixes and is not shipped. SPELLER
    (the pinyin table's) checks that the engine spells the glued characters
    as the term does."""
    designators = {e.keyword for e in entries if e.kind in "17" and not e.term[:1].islower()}
    out = []
    for entry in entries:
        if entry.kind == "1" and entry.term[:1].islower():
            syllables, _, designator = entry.term.partition(" ")
            ending = next((entry.keyword[at:] for at in range(1, len(entry.keyword))
                           if entry.keyword[at:] in designators), "")
            joined = entry.keyword[:len(entry.keyword) - len(ending)]
            spelled = speller.spell(joined) if speller and ending else None
            if designator and ending and (
                    speller is None or (spelled or "").lower().replace("'", "") == syllables):
                out.append(Entry(entry.number, "8", entry.keyword, designator, entry.origin))
            continue
        out.append(entry)
    return out


def render(entries, speller=None):
    """The entries as key.txt holds them: "<kind><keyword> <term>" lines."""
    return files.gbk_lines(
        f"{entry.kind}{entry.keyword} {entry.term}" for entry in shipped(entries, speller))


def build(source=files.KEYWORDS, py_table=files.PY_TABLE):
    """key.txt's bytes from the source file and the generated files it pulls
    in, or None and the faults that keep it from being written. The pinyin
    table checks the pair lines (see shipped)."""
    entries, faults = parse(source.read_text(encoding="utf-8"), source.parent)
    faults += check(entries)
    speller = pinyin.Speller(pinyin.read_pinyin(py_table), {})
    return (None, faults) if faults else (render(entries, speller), [])
