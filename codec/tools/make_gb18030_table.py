#!/usr/bin/env python3
"""Writes the GB18030 mapping table of the codec (codec/src/gb18030_table.cpp).

Usage: make_gb18030_table.py [--output FILE] [--check]

The mapping is read from the GB18030 converter of the C library (glibc's
iconv, through ctypes), code by code, so the codec gives exactly the bytes
that converter gives and needs no converter of its own at run time:

- every two-byte code (lead 81-FE, trail 40-7E or 80-FE): its code point, or
  0 when the converter refuses it;
- every four-byte code (81-FE 30-39 81-FE 30-39, numbered in order from
  81 30 81 30): runs in which consecutive codes map to consecutive code
  points, each given by its first code's number and first code point (0 for
  a run of refused codes). The last run goes on to the end.

One-byte codes are ASCII, and the other way round every code point has the
code that maps to it (a two-byte one before a four-byte one): the generator
checks both against the converter and fails when they do not hold, since
the codec is built on them.

The committed table was made with glibc 2.36 (Debian 12). With --check the
output file is compared with what would be written, and nothing is written.
"""

import argparse
import ctypes
import ctypes.util
import errno
import platform
import sys

TWO_BYTE_TRAILS = [t for t in range(0x40, 0xFF) if t != 0x7F]
FOUR_BYTE_COUNT = 126 * 10 * 126 * 10
EXPECTED_LIBC = "glibc 2.36"


class GeneratorError(Exception):
    pass


class Converter:
    """One iconv conversion, run over a whole buffer at once."""

    def __init__(self, to, from_):
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self._open = libc.iconv_open
        self._open.restype = ctypes.c_void_p
        self._open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self._iconv = libc.iconv
        self._iconv.restype = ctypes.c_size_t
        self._iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
        self._cd = self._open(to.encode(), from_.encode())
        if self._cd in (None, ctypes.c_void_p(-1).value):
            raise GeneratorError(f"this system's C library cannot convert {from_} to {to}")

    def units(self, data, unit_length, result_length):
        """Converts `data`, a run of units of `unit_length` bytes, and returns
        the bytes of each unit's result (None for a unit the converter refuses).
        `result_length(out, at)` tells how long the result starting at `at` is."""
        source = ctypes.create_string_buffer(data, len(data))
        room = len(data) * 4 + 16
        target = ctypes.create_string_buffer(room)
        results = []
        at = 0
        while at < len(data):
            src = ctypes.c_void_p(ctypes.addressof(source) + at)
            src_left = ctypes.c_size_t(len(data) - at)
            dst = ctypes.c_void_p(ctypes.addressof(target))
            dst_left = ctypes.c_size_t(room)
            self._iconv(self._cd, None, None, None, None)
            rc = self._iconv(self._cd, ctypes.byref(src), ctypes.byref(src_left),
                             ctypes.byref(dst), ctypes.byref(dst_left))
            failure = ctypes.get_errno() if rc == ctypes.c_size_t(-1).value else 0
            done = len(data) - at - src_left.value
            out = ctypes.string_at(target, room - dst_left.value)
            if done % unit_length:
                raise GeneratorError("the converter stopped inside a character")
            position = 0
            for _ in range(done // unit_length):
                if position >= len(out):
                    raise GeneratorError("the converter gave no result for a character")
                length = result_length(out, position)
                results.append(out[position:position + length])
                position += length
            if position != len(out):
                raise GeneratorError("the converter's output does not divide into characters")
            at += done
            if at < len(data):
                if failure not in (errno.EILSEQ, errno.EINVAL):
                    raise GeneratorError(f"the converter failed: {errno.errorcode.get(failure)}")
                results.append(None)
                at += unit_length
        return results


def utf32_length(out, at):
    return 4


def gb18030_length(out, at):
    if out[at] < 0x80:
        return 1
    return 4 if 0x30 <= out[at + 1] <= 0x39 else 2


def code_point(utf32):
    return 0 if utf32 is None else int.from_bytes(utf32, "big")


def four_byte_code(number):
    return bytes([0x81 + number // 12600, 0x30 + number // 1260 % 10,
                  0x81 + number // 10 % 126, 0x30 + number % 10])


def read_mapping():
    decoder = Converter("UTF-32BE", "GB18030")
    for byte in range(0x100):
        expected = byte if byte < 0x80 else 0
        got = code_point(decoder.units(bytes([byte]), 1, utf32_length)[0])
        if got != expected:
            raise GeneratorError(f"one-byte code {byte:02X} gives U+{got:04X}, "
                                 "where the codec expects ASCII or a refusal")

    codes = [bytes([lead, trail]) for lead in range(0x81, 0xFF) for trail in TWO_BYTE_TRAILS]
    two_byte = [code_point(r) for r in decoder.units(b"".join(codes), 2, utf32_length)]

    four_byte = [code_point(r) for r in decoder.units(
        b"".join(four_byte_code(n) for n in range(FOUR_BYTE_COUNT)), 4, utf32_length)]
    runs = []
    for number, point in enumerate(four_byte):
        if runs:
            first_number, first_point = runs[-1]
            step = number - first_number
            if (point == 0 and first_point == 0) or (point != 0 and point == first_point + step):
                continue
        runs.append((number, point))
    return two_byte, four_byte, runs


def check_encoder(two_byte, four_byte):
    """Every code point must go to the code that maps to it, a two-byte one
    first, or be refused when none does."""
    expected = {}
    for index, point in enumerate(two_byte):
        if point and point not in expected:
            expected[point] = bytes([0x81 + index // 190, TWO_BYTE_TRAILS[index % 190]])
    for number, point in enumerate(four_byte):
        if point and point not in expected:
            expected[point] = four_byte_code(number)
    points = [p for p in range(0x110000) if not 0xD800 <= p <= 0xDFFF]
    encoder = Converter("GB18030", "UTF-32BE")
    results = encoder.units(b"".join(p.to_bytes(4, "big") for p in points), 4, gb18030_length)
    for point, result in zip(points, results):
        want = bytes([point]) if point < 0x80 else expected.get(point)
        if result != want:
            raise GeneratorError(f"U+{point:04X} goes to {result!r}, not to {want!r}: "
                                 "the codec's way of encoding cannot give it")


def render(two_byte, runs):
    lines = [
        "// Generated by codec/tools/make_gb18030_table.py from the C library's",
        "// GB18030 converter. Do not edit: change the generator and run it again.",
        '#include "gb18030_table.h"',
        "",
        "#include <iterator>",
        "",
        "namespace addr2en::detail {",
        "",
        "// clang-format off",
        "const std::uint32_t kTwoByteCodePoints[kTwoByteCount] = {",
    ]
    for lead in range(126):
        lines.append(f"  // {0x81 + lead:02X}")
        row = two_byte[lead * 190:(lead + 1) * 190]
        for start in range(0, len(row), 10):
            lines.append("  " + " ".join(f"0x{p:04X}," for p in row[start:start + 10]))
    lines += [
        "};",
        "",
        "const FourByteRun kFourByteRuns[] = {",
    ]
    for number, point in runs:
        lines.append(f"  {{{number}, 0x{point:04X}}},  // {four_byte_code(number).hex().upper()}")
    lines += [
        "};",
        "// clang-format on",
        "const std::size_t kFourByteRunCount = std::size(kFourByteRuns);",
        "",
        "}  // namespace addr2en::detail",
    ]
    return "\n".join(lines) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default="codec/src/gb18030_table.cpp")
    parser.add_argument("--check", action="store_true",
                        help="compare with the output file instead of writing it")
    args = parser.parse_args(argv)
    try:
        two_byte, four_byte, runs = read_mapping()
        check_encoder(two_byte, four_byte)
    except GeneratorError as error:
        print(f"make_gb18030_table.py: {error}", file=sys.stderr)
        return 1
    text = render(two_byte, runs)
    if args.check:
        try:
            with open(args.output, encoding="ascii") as f:
                current = f.read()
        except OSError as error:
            print(f"make_gb18030_table.py: cannot read {args.output}: {error.strerror}",
                  file=sys.stderr)
            return 1
        if current != text:
            libc = " ".join(platform.libc_ver())
            print(f"make_gb18030_table.py: {args.output} differs from what this system's C "
                  f"library ({libc}) gives; it was made with {EXPECTED_LIBC}. Run "
                  "codec/tools/make_gb18030_table.py to write it again, and check the "
                  "difference before committing it.", file=sys.stderr)
            return 1
        return 0
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    print(f"{args.output}: {len(two_byte)} two-byte codes, {len(runs)} four-byte runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
