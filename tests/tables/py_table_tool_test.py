"""Checks that make_py_table.py refuses Unihan files of another release
than the one py.txt was made from, with a message that says which.

Usage: py_table_tool_test.py PATH_TO_make_py_table.py
"""

import bz2
import importlib.util
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = sys.argv.pop(1)
spec = importlib.util.spec_from_file_location("make_py_table", TOOL)
tool = importlib.util.module_from_spec(spec)
spec.loader.exec_module(tool)

READING = "U+4E2D\tkMandarin\tzhōng\n"


class ChecksTheUnihanRelease(unittest.TestCase):
    def read(self, header):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "Unihan_Readings.txt.bz2"
            path.write_bytes(bz2.compress((header + READING).encode("utf-8")))
            return tool.read_unihan(path)

    def test_the_expected_release_is_read(self):
        for version in ("15.0.0", "15.0"):
            with self.subTest(version=version):
                fields = self.read(f"#\n# Unicode version: {version}\n#\n")
                self.assertEqual(fields, {0x4E2D: {"kMandarin": "zhōng"}})

    def test_other_releases_are_refused_by_name(self):
        cases = [
            ("# Unicode version: 16.0.0\n", "Unicode 16.0.0, but this generator expects Unihan of Unicode 15.0"),
            ("# Unicode version: 15.1.0\n", "Unicode 15.1.0"),
            ("# Unicode version: 150.0\n", "Unicode 150.0"),
            ("# Unihan_Readings.txt\n", "no '# Unicode version:' line"),
        ]
        for header, message in cases:
            with self.subTest(header=header):
                with self.assertRaises(SystemExit) as refused:
                    self.read(header)
                self.assertIn(message, str(refused.exception))


if __name__ == "__main__":
    unittest.main()
