#!/usr/bin/env python3
"""Checks a manual page against its program's --help: the options the page
describes under OPTIONS are exactly those of the help text, its SYNOPSIS
holds every option of the usage line and none unknown to the help, and the
page renders without a warning.

usage: man_page_test.py PROGRAM PAGE
"""
import re
import shutil
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")


def sections(page):
    """The page's sections by name, each as its roff source."""
    found, name = {}, None
    for line in page.splitlines():
        if line.startswith(".SH "):
            name = line[4:].strip().strip('"')
            found[name] = []
        elif name:
            found[name].append(line)
    return {key: "\n".join(lines) for key, lines in found.items()}


def roff_options(text):
    return set(OPTION.findall(text.replace("\\-", "-")))


def tagged_options(options_section):
    """Options that head a tagged paragraph (.TP): those the page describes."""
    lines = options_section.splitlines()
    heads = [lines[i + 1] for i, line in enumerate(lines[:-1]) if line.startswith(".TP")]
    return roff_options("\n".join(heads))


def main():
    program, page_path = sys.argv[1], sys.argv[2]
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True,
                               text=True).stdout
    with open(page_path, encoding="utf-8") as file:
        page = sections(file.read())
    failures = []

    in_help = set(OPTION.findall(help_text))
    described = tagged_options(page.get("OPTIONS", ""))
    for option in sorted(in_help - described):
        failures.append(f"{option} is in --help but not described under OPTIONS")
    for option in sorted(described - in_help):
        failures.append(f"{option} is described under OPTIONS but not in --help")
    synopsis = roff_options(page.get("SYNOPSIS", ""))
    usage = help_text.split("\n\n")[0]  # the usage may span lines
    for option in sorted(set(OPTION.findall(usage)) - synopsis):
        failures.append(f"{option} is in the usage line of --help but not in the SYNOPSIS")
    for option in sorted(synopsis - set(OPTION.findall(help_text))):
        failures.append(f"{option} is in the SYNOPSIS but not in --help")

    groff = shutil.which("groff")
    if not groff:
        failures.append("groff is needed to render the page (scripts/setup installs it)")
    else:
        rendered = subprocess.run([groff, "-man", "-Tutf8", "-K", "utf-8", "-ww", "-z",
                                   page_path], capture_output=True, text=True)
        if rendered.returncode != 0 or rendered.stderr:
            failures.append("the page does not render cleanly:\n" + rendered.stderr)

    for failure in failures:
        print(f"{page_path}: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
