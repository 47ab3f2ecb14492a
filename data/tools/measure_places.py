#!/usr/bin/env python3
"""Measures how the shipped tables convert the names of the division list.

Usage: measure_places.py [--addr2en PATH] [--key FILE] [--py FILE] [--show N]

Converts, with addr2en, every county-level name behind its province and
prefecture (湖南省长沙市天心区), every town, township and subdistrict behind
its county as well, and every county-level name behind the bare name of its
prefecture or municipality where the table has a line for that bare name
(长沙天心区). A conversion counts as right when it has one part per unit,
no part in parentheses (a character read several ways) and no part that is
only a blank. Prints the share right per group and up to N misses of each.
This measures the tables; it is no test and needs a built addr2en.
"""

import argparse
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from addrtables import files, places  # noqa: E402


def chains(divisions):
    """(group, address, number of units) of every name to measure."""
    by_code = {code: name for code, name, _ in divisions}
    bare_lines = {line.split()[1]: line.split()[2]
                  for line in files.PLACES_BARE.read_text(encoding="utf-8").splitlines()
                  if line[:1].isdigit()}
    for code, name, _ in divisions:
        if len(code) not in (6, 9):
            continue
        county = code[:6]
        units = [by_code.get(code[:2]), by_code.get(code[:4]), by_code.get(county)]
        if len(code) == 9:
            units.append(name)
        units = [unit for unit in units if unit]
        group = "counties" if len(code) == 6 else "towns"
        yield group, "".join(units), len(units)
        if len(code) == 6:
            parent = by_code.get(code[:4]) or by_code.get(code[:2])
            bare = parent[:-1] if parent and parent.endswith(("市", "省")) else None
            if bare in bare_lines:
                yield "bare", bare + name, 2


def right(english, units):
    parts = english.split(",")
    return (len(parts) == units and "(" not in english
            and all(part.strip() for part in parts))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--addr2en", default="build/bin/addr2en")
    parser.add_argument("--key", default=str(files.KEY_TABLE))
    parser.add_argument("--py", default=str(files.PY_TABLE))
    parser.add_argument("--show", type=int, default=0)
    args = parser.parse_args(argv)
    divisions = places.read_divisions()
    cases = list(chains(divisions))
    result = subprocess.run([args.addr2en, "--key", args.key, "--py", args.py],
                            input="".join(address + "\n" for _, address, _ in cases),
                            capture_output=True, text=True, check=True)
    outputs = result.stdout.splitlines()
    for group in ("counties", "towns", "bare"):
        rows = [(address, units, english) for (g, address, units), english in zip(cases, outputs)
                if g == group]
        good = sum(1 for address, units, english in rows if right(english, units))
        print(f"{group:9s} {good}/{len(rows)} right ({100 * good / max(1, len(rows)):.1f} %)")
        misses = [(address, english) for address, units, english in rows if not right(english, units)]
        for address, english in misses[: args.show]:
            print(f"  {address} -> {english}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
