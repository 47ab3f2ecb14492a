"""Checks that the keyword table's model refuses sources that would ship a
broken key.txt, and writes the lines it accepts byte for byte.

Usage: key_table_tool_test.py PATH_TO_data/tools
"""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, sys.argv.pop(1))
from addrtables import keywords as tool  # noqa: E402


def faults_of(source):
    entries, faults = tool.parse(source)
    return faults + tool.check(entries)


class RefusesFaultySources(unittest.TestCase):
    CASES = [
        # (what is wrong, source, part of the message)
        ("kind is not a digit", "A 区 District\n", "one digit"),
        ("kind has two digits", "10 区 District\n", "one digit"),
        ("no term", "1 区\n", "KIND KEYWORD TERM"),
        ("comment after a line", "1 区 District # a district\n", "line of its own"),
        ("keyword twice", "1 区 District\n1 区 Qu\n", "already on line 1"),
        ("shorter keyword first never lets the longer one win",
         "2 号 No.\n2 号楼 Building\n", "号楼 must come before 号"),
        ("character outside GBK", "1 乌鲁木齐市 Ürümqi City\n", "no GBK code"),
        ("range the wrong way round", "1 {9-1}弄 Lane {}\n", "A <= B"),
        ("two ranges in one keyword", "1 {1-2}号{1-2}楼 Building {}\n", "one range"),
        ("a number of a range twice", "1 {1-3}弄 Lane {}\n1 {3-5}弄 Lane {}\n", "3弄 is already on line 1"),
        ("a prefix line without its reading", "= 花 园\n1 园路 yuan Road\n", "= PREFIX STEM READING"),
        ("a prefix line whose stem begins no pair line", "= 花 园 Hua\n1 园区 Park\n",
         "no line begins with 园"),
    ]

    def test_each_fault_is_reported(self):
        for what, source, message in self.CASES:
            with self.subTest(what):
                faults = faults_of(source)
                self.assertTrue(any(message in fault for fault in faults), faults)


class WritesAcceptedLines(unittest.TestCase):
    def test_lines_keep_their_order_ranges_expand_and_all_become_gbk(self):
        source = (
            "# comment\n"
            "\n"
            "2  号楼\tBuilding\n"
            "2 号 No.\n"
            "0 中国 Hong Kong,China\n"
            "1 旅顺 Lüshun Road  \n"
            "1 {9-11}弄 Lane {}\n"
        )
        entries, faults = tool.parse(source)
        self.assertEqual(faults + tool.check(entries), [])
        written = tool.render(entries).decode("gbk").splitlines()
        self.assertEqual(
            written,
            ["2号楼 Building", "2号 No.", "0中国 Hong Kong,China", "1旅顺 Lüshun Road",
             "19弄 Lane 9", "110弄 Lane 10", "111弄 Lane 11"],
        )

    def test_a_prefix_spells_common_words_whole(self):
        # Only pair lines (term in lower case) get the prefix; a keyword written
        # by hand keeps its line, and a pair line that gives way to a longer
        # line gets no prefix, which would beat that line.
        source = (
            "1 花园村 Huayuan Village\n"
            "= 花 园 Hua\n"
            "= 新 村 Xin\n"
            "1 园路 yuan Road\n"
            "1 园村 yuan Village\n"
            "1 园 yuan\n"
            "1 村村委会 Village Committee\n"
            "1 村村 cun Village\n"
            "1 村路 cun Road\n"
        )
        entries, faults = tool.parse(source)
        self.assertEqual(faults + tool.check(entries), [])
        self.assertEqual(
            [(entry.keyword, entry.term) for entry in entries][:5],
            [("花园村", "Huayuan Village"), ("花园路", "Huayuan Road"), ("花园", "Huayuan"),
             ("新村路", "Xincun Road"), ("园路", "yuan Road")],
        )

    def test_a_range_in_full_width_digits_writes_them_and_keeps_ascii_in_the_term(self):
        entries, faults = tool.parse("3 {９-１１}楼 Floor {}\n")
        self.assertEqual(faults + tool.check(entries), [])
        self.assertEqual(
            [(entry.keyword, entry.term) for entry in entries],
            [("９楼", "Floor 9"), ("１０楼", "Floor 10"), ("１１楼", "Floor 11")],
        )


class BuildsTheTable(unittest.TestCase):
    def build(self, source):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder, "keywords.txt")
            path.write_text(source, encoding="utf-8")
            return tool.build(path)

    def test_an_accepted_source_gives_the_table_bytes(self):
        self.assertEqual(self.build("2 号楼 Building\n2 号 No.\n"),
                         ("2号楼 Building\n2号 No.\n".encode("gbk"), []))

    def test_a_refused_source_gives_no_table(self):
        table, faults = self.build("2 号 No.\n2 号楼 Building\n")
        self.assertIsNone(table)
        self.assertTrue(any("号楼 must come before 号" in fault for fault in faults), faults)


class PullsInGeneratedLines(unittest.TestCase):
    def parse_with(self, source, generated):
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, "gen.txt").write_text(generated, encoding="utf-8")
            entries, faults = tool.parse(source, Path(folder))
        return [(e.kind, e.keyword, e.term) for e in entries], faults

    def test_generated_lines_stand_in_place_and_give_way_to_hand_written_ones(self):
        # 长沙市 is written by hand; 长沙县 would keep the hand-written
        # 长沙县城 below it from winning; 长沙 would never win below 长.
        lines, faults = self.parse_with(
            "@ gen.txt\n1 长沙县城 Changsha County Seat\n1 长沙市 Changsha City\n1 县 County\n",
            "3 长沙市 Changsha\n3 长沙县 Changsha County\n3 天心区 Tianxin District\n")
        self.assertEqual(faults, [])
        self.assertEqual(lines, [("3", "天心区", "Tianxin District"),
                                 ("1", "长沙县城", "Changsha County Seat"),
                                 ("1", "长沙市", "Changsha City"), ("1", "县", "County")])
        lines, faults = self.parse_with("1 长 Chang\n@ gen.txt\n", "3 长沙 Changsha\n")
        self.assertEqual((lines, faults), ([("1", "长", "Chang")], []))

    def test_a_missing_or_malformed_include_is_reported(self):
        for source, message in (("@ nowhere.txt\n", "does not exist"),
                                ("@ gen.txt more\n", "want @ FILE")):
            with self.subTest(source):
                _, faults = self.parse_with(source, "")
                self.assertTrue(any(message in fault for fault in faults), faults)


if __name__ == "__main__":
    unittest.main()
