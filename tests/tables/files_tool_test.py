"""Checks that --check reports a table that differs from what its sources
make, and where, instead of passing it.

Usage: files_tool_test.py PATH_TO_data/tools
"""

import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, sys.argv.pop(1))
from addrtables import files  # noqa: E402

WANTED = "1区 District\n1路 Road\n".encode("gbk")


class WritesOrChecks(unittest.TestCase):
    def check(self, shipped):
        """(whether the check passed, its message) for a file holding SHIPPED."""
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder, "key.txt")
            if shipped is not None:
                path.write_bytes(shipped)
            message = io.StringIO()
            with contextlib.redirect_stderr(message):
                same = files.write_or_check(path, WANTED, check=True)
            self.assertEqual(path.read_bytes() if path.exists() else None, shipped)
            return same, message.getvalue()

    def test_an_equal_file_passes_silently(self):
        self.assertEqual(self.check(WANTED), (True, ""))

    def test_a_differing_or_missing_file_fails_and_says_where(self):
        cases = [
            ("a changed line", "1区 District\n1路 Lu\n".encode("gbk"), "first at line 2"),
            ("a line too many", WANTED + b"2\xba\xc5 No.\n", "first at line 3"),
            ("a missing last line end", WANTED[:-1], "at its end"),
            ("CR LF line ends", WANTED.replace(b"\n", b"\r\n"), "first at line 1"),
            ("no file", None, "it is missing"),
        ]
        for what, shipped, where in cases:
            with self.subTest(what):
                same, message = self.check(shipped)
                self.assertFalse(same)
                self.assertIn(where, message)
                self.assertIn("regenerate.py", message)

    def test_without_check_the_file_is_written(self):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder, "key.txt")
            path.write_bytes(b"old\n")
            self.assertTrue(files.write_or_check(path, WANTED, check=False))
            self.assertEqual(path.read_bytes(), WANTED)

    def test_lines_become_gbk_with_lf_ends(self):
        self.assertEqual(files.gbk_lines(["1区 District", "1路 Road"]), WANTED)
        with self.assertRaises(UnicodeEncodeError):
            files.gbk_lines(["1乌鲁木齐市 Ürümqi City"])


if __name__ == "__main__":
    unittest.main()
