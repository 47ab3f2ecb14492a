"""Checks that the pinyin table's generator refuses what would ship a wrong
py.txt: Unihan files of another release than the one py.txt was made from,
with a message that says which, and corrections whose readings the engine
would merge.

Usage: py_table_tool_test.py PATH_TO_data/tools
"""

import bz2
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, sys.argv.pop(1))
from addrtables import py_table as tool  # noqa: E402

HERE = Path(__file__).resolve().parent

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


class RefusesSwallowedReadings(unittest.TestCase):
    def test_a_correction_whose_readings_contain_one_another_is_refused(self):
        with self.assertRaises(SystemExit) as refused:
            tool.build(corrections=HERE / "py_swallowed_corrections.txt")
        self.assertIn("contain one another", str(refused.exception))


if __name__ == "__main__":
    unittest.main()
