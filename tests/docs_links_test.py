#!/usr/bin/env python3
"""Fails when a relative link of the README or of a manual in docs/ names a
file or folder that is not in the source tree (a manual moved or renamed, a
folder restructured), or an anchor its file has no heading for.

usage: docs_links_test.py SOURCE_DIR
"""
import pathlib
import re
import sys

LINK = re.compile(r"\]\(([^)\s]+)\)")


def anchors(markdown):
    """The anchors a renderer gives the headings: lower case, punctuation
    dropped, blanks as hyphens."""
    found = set()
    for heading in re.findall(r"^#+\s+(.*)$", markdown, re.MULTILINE):
        slug = re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")
        found.add(slug)
    return found


def faults(source):
    pages = [source / "README.md", *sorted((source / "docs").glob("*.md"))]
    for page in pages:
        text = page.read_text(encoding="utf-8")
        for target in LINK.findall(text):
            if re.match(r"[a-z]+:", target):
                continue  # a web address
            path, _, anchor = target.partition("#")
            file = (page.parent / path).resolve() if path else page
            where = f"{page.relative_to(source)}: {target}"
            if not file.exists():
                yield f"{where}: no such file"
            elif anchor and file.suffix == ".md" and anchor not in anchors(file.read_text(encoding="utf-8")):
                yield f"{where}: no such heading"


def main():
    found = list(faults(pathlib.Path(sys.argv[1]).resolve()))
    for fault in found:
        print(fault, file=sys.stderr)
    print(f"docs links: {'ok' if not found else f'{len(found)} broken'}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
