#!/usr/bin/env python3
"""addr2en.exe under Wine against the Linux addr2en: the same bytes out.

Both convert the same generated addresses with the same tables: line by line
and with --whole, in UTF-8 and in GBK, and fail the same way on a missing
and on a malformed table (the same message, standard output and status).

Usage: same_output_test.py --linux ADDR2EN --windows WINE-RUNNER ADDR2EN.EXE
                           --tables DIR [--count N]
"""
import argparse
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile


def generated_addresses(count, key_text, py_text, seed=20261213):
    """Addresses made as people write them, from the tables' own words.

    Most are built unit by unit (country, whole place names, names with unit
    words, roads, house numbers, floors and rooms, postcodes in the ways the
    tool recognises them); the rest are made of random pieces with what trips
    converters: full-width digits and commas, blanks and tabs, characters
    outside both tables, four-byte characters, labels, byte 0x1A, empty lines.
    """
    rng = random.Random(seed)
    by_kind = {}
    for line in key_text.splitlines():
        blank = line.find(" ")
        if blank > 1 and line[0].isdigit():
            by_kind.setdefault(line[0], []).append(line[1:blank])
    characters = [line[0] for line in py_text.splitlines() if len(line) > 1]
    extras = [",", "，", "、", " ", "\t", "　", "-", "(", ")", "#", "号", "12", "３５", "B",
              "𠀀", "𪚥", "😀", "é", "€", "丶", "〇", "A座", "1-2-3", "\x1a", "\r"]

    def name(length):
        return "".join(rng.choice(characters) for _ in range(length))

    def pick(kind, fallback=""):
        return rng.choice(by_kind[kind]) if kind in by_kind else fallback

    addresses = []
    for _ in range(count):
        roll = rng.random()
        if roll < 0.02:
            addresses.append("")
            continue
        if roll < 0.25:
            addresses.append("".join(
                rng.choice((lambda: pick("3"), lambda: pick("1"), lambda: rng.choice(characters),
                            lambda: rng.choice(extras), lambda: str(rng.randrange(10000))))()
                for _ in range(rng.randrange(14))))
            continue
        parts = []
        if rng.random() < 0.2:
            parts.append(pick("6"))
        if rng.random() < 0.15:
            parts.insert(0, pick("5"))
        for _ in range(rng.randrange(1, 4)):
            parts.append(pick("3") if rng.random() < 0.6 else name(rng.randrange(1, 4)) + pick("1"))
        parts.append(name(rng.randrange(1, 4)) + rng.choice(["路", "街", "大道", "巷", "东路"]))
        parts.append(rng.choice([str(rng.randrange(1, 999)), "１２８"]) + "号")
        if rng.random() < 0.3:
            parts.append(name(2) + rng.choice(["大厦", "花园", "小区", ""]))
        if rng.random() < 0.3:
            parts.append(str(rng.randrange(1, 40)) + pick("4", "层"))
        if rng.random() < 0.2:
            parts.append(rng.choice(["", "A", "B"]) + str(rng.randrange(100, 3000)))
        if rng.random() < 0.15:
            parts.insert(0, name(2) + " 1380013" + str(rng.randrange(1000, 9999)) + " ")
        address = rng.choice(["", ",", " "]).join(parts)
        if rng.random() < 0.25:
            code = "%06d" % rng.randrange(1000000)
            address += rng.choice([" ", ",", "邮编", "邮编：", "邮政编码"]) + code
        addresses.append(address)
    return addresses


def run(command, data, cwd):
    done = subprocess.run(command, input=data, capture_output=True, cwd=cwd, timeout=900)
    return done.returncode, done.stdout, done.stderr


def first_difference(a, b):
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return f"byte {at}: {a[max(0, at - 40):at + 40]!r} against {b[max(0, at - 40):at + 40]!r}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--linux", required=True)
    parser.add_argument("--windows", nargs=2, required=True, metavar=("RUNNER", "EXE"))
    parser.add_argument("--tables", required=True)
    parser.add_argument("--count", type=int, default=30000)
    args = parser.parse_args()
    linux_cli = str(pathlib.Path(args.linux).resolve())
    windows_cli = [str(pathlib.Path(part).resolve()) for part in args.windows]

    # Wine starts its services with the first program of a session; they
    # would inherit, and hold open, the pipes of a program run here.
    subprocess.run(windows_cli[:1] + ["cmd", "/c", "exit"], stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    failures = []
    with tempfile.TemporaryDirectory(prefix="addr2en-same-") as work:
        work = pathlib.Path(work)
        for table in ("py.txt", "key.txt"):
            shutil.copyfile(pathlib.Path(args.tables) / table, work / table)
        (work / "bad-key.txt").write_bytes("1区 District\nx中国 China\n".encode("gb18030"))
        key_text = (work / "key.txt").read_bytes().decode("gb18030", "replace")
        py_text = (work / "py.txt").read_bytes().decode("gb18030", "replace")
        addresses = generated_addresses(args.count, key_text, py_text)
        utf8 = "\n".join(addresses).encode("utf-8") + b"\n"
        gbk = "\r\n".join(addresses).encode("gb18030") + b"\r\n"
        # Bytes no encoding knows pass through in GBK mode.
        gbk += b"\x80abc\xff\n\x81\n\xfe\x30\n"
        whole = "\n".join(addresses[:2000]).encode("utf-8")

        # Relative table paths, so that a message naming one is the same text
        # on both systems.
        tables = ["--py", "py.txt", "--key", "key.txt"]
        cases = [
            ("lines, UTF-8", tables, utf8),
            ("lines, GBK", tables + ["--encoding", "gbk"], gbk),
            ("--whole, UTF-8", tables + ["--whole"], whole),
            ("--whole, GBK", tables + ["--whole", "--encoding", "gbk"],
             whole.decode("utf-8").encode("gb18030")),
            ("a missing table", ["--py", "py.txt", "--key", "missing.txt"], utf8[:2000]),
            ("a malformed table", ["--py", "py.txt", "--key", "bad-key.txt"], utf8[:2000]),
        ]
        for name, options, data in cases:
            linux = run([linux_cli] + options, data, work)
            windows = run(windows_cli + options, data, work)
            for what, mine, theirs in zip(("status", "standard output", "standard error"),
                                          windows, linux):
                if mine != theirs:
                    detail = (first_difference(mine, theirs) if isinstance(mine, bytes)
                              else f"{mine} against {theirs}")
                    failures.append(f"{name}: {what} differs, Windows against Linux at {detail}")
            print(f"{name}: status {linux[0]}, {len(linux[1])} bytes out, "
                  f"{linux[2].decode('utf-8', 'replace').strip()!r}")
            if (linux[0] != 0) != name.startswith("a "):
                failures.append(f"{name}: status {linux[0]} on Linux")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
