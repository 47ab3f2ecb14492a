"""Where each file of the tables lives, how a table is written, and how
--check compares instead of writing.

data/sources/    written by hand or refreshed from an outside list: the
                 keyword source, the pinyin corrections, the division list
data/generated/  written by the generators, pulled into the keyword table
data/tables/     the shipped tables, GBK, copied beside the executables
"""

import sys
from pathlib import Path

DATA = Path(__file__).resolve().parents[2]
SOURCES = DATA / "sources"
GENERATED = DATA / "generated"
TABLES = DATA / "tables"

KEYWORDS = SOURCES / "keywords.txt"
CORRECTIONS = SOURCES / "pinyin_corrections.txt"
PLACES = SOURCES / "places"
DIVISIONS = PLACES / "divisions.tsv"
VILLAGES = PLACES / "villages.tsv"
GENERIC_TERMS = SOURCES / "institutions" / "generic_terms.tsv"
NAMED_KNOWN = SOURCES / "institutions" / "named_known.tsv"
HOTEL_BRANDS = SOURCES / "institutions" / "hotel_brands.tsv"
OFFICIAL_ENGLISH = SOURCES / "universities" / "official_english_known.tsv"
QUARTERS_KNOWN = SOURCES / "quarters" / "quarters_known.tsv"

PLACES_WHOLE = GENERATED / "places_whole.txt"
PLACES_BARE = GENERATED / "places_bare.txt"
INSTITUTIONS_WHOLE = GENERATED / "institutions_whole.txt"
INSTITUTION_TERMS = GENERATED / "institution_terms.txt"
HONGKONG_MACAO = GENERATED / "hongkong_macao.txt"
QUARTERS = GENERATED / "quarters.txt"
QUARTERS_INNER = GENERATED / "quarters_inner.txt"
# What quarters.txt is made after: a quarter never takes a keyword of these.
GENERATED_BEFORE_QUARTERS = (PLACES_WHOLE, PLACES_BARE, INSTITUTIONS_WHOLE, INSTITUTION_TERMS,
                             HONGKONG_MACAO)

KEY_TABLE = TABLES / "key.txt"
PY_TABLE = TABLES / "py.txt"

UNIHAN_READINGS = Path("/usr/share/unicode/Unihan_Readings.txt.bz2")
UNIHAN_VARIANTS = Path("/usr/share/unicode/Unihan_Variants.txt.bz2")


def gbk_lines(lines):
    """The lines as a table file: each line GBK-encoded and ended by LF, no
    header, no byte-order mark. A character outside GBK raises
    UnicodeEncodeError; callers check their lines before."""
    return b"".join(line.encode("gbk") + b"\n" for line in lines)


def write_or_check(path, content, check):
    """Writes CONTENT (bytes) to PATH, or with CHECK compares them and says
    on stderr where the file first differs. Returns whether the file is (now)
    CONTENT."""
    if not check:
        path.write_bytes(content)
        return True
    shipped = path.read_bytes() if path.exists() else None
    if shipped == content:
        return True
    if shipped is None:
        where = "it is missing"
    else:
        old, new = shipped.split(b"\n"), content.split(b"\n")
        first = next((i for i, pair in enumerate(zip(old, new)) if pair[0] != pair[1]), None)
        where = f"first at line {first + 1}" if first is not None else "at its end"
    print(f"{path} differs from what its sources make, {where};"
          f" run data/tools/regenerate.py to regenerate it", file=sys.stderr)
    return False
