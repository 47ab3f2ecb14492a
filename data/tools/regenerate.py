#!/usr/bin/env python3
"""Regenerates every generated file of the tables, in the order they depend
on each other, or with --check compares them with what would be written.

Usage: regenerate.py [--check] [--unihan FILE] [--variants FILE]

1. data/tables/py.txt from Unihan (Debian's unicode-data package) and
   data/sources/pinyin_corrections.txt;
2. data/generated/places_whole.txt and places_bare.txt from the division
   list in data/sources/places/, py.txt and the hand-written lines of
   data/sources/keywords.txt;
3. data/tables/key.txt from keywords.txt and the generated lines it pulls in.

Exit status 0 when every file is written (or, with --check, equal), 1 when a
source is refused or a file differs, with a message for each.
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from addrtables import files, keywords, place_lines, py_table  # noqa: E402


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
    whole, bare = place_lines.generate()
    same &= files.write_or_check(files.PLACES_WHOLE, whole.encode("utf-8"), args.check)
    same &= files.write_or_check(files.PLACES_BARE, bare.encode("utf-8"), args.check)
    table, faults = keywords.build()
    for fault in faults:
        print(f"{files.KEYWORDS}: {fault}", file=sys.stderr)
    if table is not None:
        same &= files.write_or_check(files.KEY_TABLE, table, args.check)
    return 0 if same and not faults else 1


if __name__ == "__main__":
    sys.exit(main())
