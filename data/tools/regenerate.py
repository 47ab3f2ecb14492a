#!/usr/bin/env python3
"""Regenerates every generated file of the tables, in the order they depend
on each other, or with --check compares them with what would be written.

Usage: regenerate.py [--check] [--unihan FILE] [--variants FILE]

1. data/tables/py.txt from Unihan (Debian's unicode-data package) and
   data/sources/pinyin_corrections.txt;
2. data/generated/institutions_whole.txt and institution_terms.txt from
   data/sources/institutions/ and data/sources/universities/ (py.txt spells
   the streets named after a term);
3. data/generated/places_whole.txt and places_bare.txt from the division
   list in data/sources/places/, py.txt and the hand-written lines of
   data/sources/keywords.txt with the institution lines;
4. data/generated/hongkong_macao.txt from the Hong Kong and Macao names in
   data/sources/hongkong/ and macao/, Unihan's simplified variants, py.txt
   and the lines and division list that tell which names the mainland
   shares;
5. data/generated/quarters.txt and quarters_inner.txt from the quarters in data/sources/quarters/
   and the subdistricts of the division list, less the names the lines
   before already hold;
6. data/tables/key.txt from keywords.txt and the generated lines it pulls in.

Exit status 0 when every file is written (or, with --check, equal), 1 when a
source is refused or a file differs, with a message for each.
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from addrtables import (  # noqa: E402
    files, hkmo_lines, institution_lines, keywords, place_lines, py_table, quarter_lines)
from addrtables.pinyin import Speller, read_pinyin  # noqa: E402
from addrtables.places import read_divisions  # noqa: E402


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the files with their sources instead of writing them")
    parser.add_argument("--unihan", type=Path, default=files.UNIHAN_READINGS)
    parser.add_argument("--variants", type=Path, default=files.UNIHAN_VARIANTS)
    args = parser.parse_args(argv)

    # Each step reads what the one before wrote; with --check it reads the
    # committed file, which the step before has just compared.
    same = files.write_or_check(files.PY_TABLE, py_table.build(args.unihan, args.variants),
                                args.check)
    speller = Speller(read_pinyin(files.PY_TABLE), {})
    divisions = read_divisions()
    hand, _ = keywords.parse(files.KEYWORDS.read_text(encoding="utf-8"), include=False)
    names, terms = institution_lines.generate(
        speller, [name for _, name, _ in divisions],
        [name for code, name, _ in divisions if len(code) <= 6],
        {e.keyword: e.term for e in hand if e.kind in "17" and not e.term[:1].islower()})
    same &= files.write_or_check(files.INSTITUTIONS_WHOLE, names.encode("utf-8"), args.check)
    same &= files.write_or_check(files.INSTITUTION_TERMS, terms.encode("utf-8"), args.check)
    whole, bare = place_lines.generate()
    same &= files.write_or_check(files.PLACES_WHOLE, whole.encode("utf-8"), args.check)
    same &= files.write_or_check(files.PLACES_BARE, bare.encode("utf-8"), args.check)
    hkmo, _ = hkmo_lines.generate(variants=args.variants)
    same &= files.write_or_check(files.HONGKONG_MACAO, hkmo.encode("utf-8"), args.check)
    others, _ = keywords.parse(files.KEYWORDS.read_text(encoding="utf-8"),
                               include={path.name for path in files.GENERATED_BEFORE_QUARTERS})
    # A word a prefix line spells (钟楼 Zhonglou) gives way to a known
    # quarter of that name, which the prefix then leaves to it.
    quarters, inner = quarter_lines.generate(
        speller, divisions, {e.keyword for e in others},
        {e.keyword for e in others if e.kind in "1278" and len(e.keyword) == 1},
        yielding={e.keyword for e in others if e.prefixed})
    same &= files.write_or_check(files.QUARTERS, quarters.encode("utf-8"), args.check)
    same &= files.write_or_check(files.QUARTERS_INNER, inner.encode("utf-8"), args.check)
    table, faults = keywords.build()
    for fault in faults:
        print(f"{files.KEYWORDS}: {fault}", file=sys.stderr)
    if table is not None:
        same &= files.write_or_check(files.KEY_TABLE, table, args.check)
    return 0 if same and not faults else 1


if __name__ == "__main__":
    sys.exit(main())
