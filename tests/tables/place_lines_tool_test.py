"""Checks the choices of the place-name lines on a small list of divisions
and a small hand-written table: which names get a whole line, which bare
names are worth one, and that the names a generated line would cut are
guarded; and the model of the engine's cut and of a kind-7 piece.

Usage: place_lines_tool_test.py PATH_TO_data/tools
"""

import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
from addrtables import keywords, place_lines, scan  # noqa: E402
from addrtables.pinyin import Speller  # noqa: E402

HAND = """\
1 南路 South Road
1 路 Road
1 道 Road
1 市 City
1 省 Province
1 区 District
1 县 County
1 镇 Town
1 村 Village
1 街道 Subdistrict
"""
READINGS = {"长": ["chang"], "沙": ["sha"], "湖": ["hu"], "南": ["nan"], "天": ["tian"],
            "心": ["xin"], "二": ["er"], "道": ["dao"], "白": ["bai"], "河": ["he"],
            "宁": ["ning"], "乡": ["xiang"], "小": ["xiao"], "重": ["zhong", "chong"],
            "庆": ["qing"], "坪": ["ping"], "坝": ["ba"], "大": ["da"], "学": ["xue"],
            "路": ["lu"], "东": ["dong"], "西": ["xi"], "北": ["bei"], "中": ["zhong"],
            "县": ["xian"], "村": ["cun"], "新": ["xin"], "芜": ["wu"], "安": ["an"]}


def generate(divisions, villages=(), hand=HAND):
    entries, faults = keywords.parse(hand, include=False)
    assert not faults, faults
    speller = Speller(READINGS, {name: hint for _, name, hint in divisions})
    generator = place_lines.Generator(divisions, list(villages), entries, speller)
    generator.towns()
    generator.roads([(place + "路", "") for place in sorted(generator.place_names)])
    bare = generator.bare()
    for name, english in bare:
        generator.guards(name, english)
    generator.province_pairs(bare)
    generator.protect(bare)
    return generator.whole, dict(bare)


DIVISIONS = [
    ("43", "湖南省", ""),
    ("4301", "长沙市", ""),
    ("430103", "天心区", ""),
    ("430121", "长沙县", ""),
    ("430121001", "二道白河镇", ""),
    ("430121002", "重庆镇", "chong qing zhen"),
    ("4302", "安宁市", ""),
    ("430201", "宁乡县", ""),
]


class ChoosesTheLinesOfTheList(unittest.TestCase):
    def test_a_town_that_an_inner_keyword_cuts_is_a_whole_name(self):
        whole, _ = generate(DIVISIONS)
        self.assertEqual(whole.get("二道白河镇"), "Erdaobaihe Town")

    def test_a_reading_the_pinyin_table_leaves_open_is_the_names_own(self):
        whole, _ = generate(DIVISIONS)
        self.assertEqual(whole.get("重庆镇"), "Chongqing Town")

    def test_a_bare_name_gets_a_line_with_guards_for_the_names_it_begins(self):
        whole, bare = generate(DIVISIONS)
        self.assertEqual(bare.get("长沙"), "Changsha")
        for keyword, term in (("长沙县", "Changsha County"), ("长沙市", "Changsha City"),
                              ("长沙路", "Changsha Road"), ("长沙东路", "Changsha East Road"),
                              ("北长沙路", "Beichangsha Road"),
                              ("长沙大道中", "Changsha Middle Avenue"),
                              ("长沙大学", "Changsha Daxue")):
            with self.subTest(keyword):
                self.assertEqual(whole.get(keyword), term)

    def test_a_bare_name_that_breaks_more_names_than_it_fixes_gets_none(self):
        # 安宁 has one county; two villages hold it inside.
        _, bare = generate(DIVISIONS, [("小安宁村", ""), ("新安宁村", "")])
        self.assertNotIn("安宁", bare)
        _, bare = generate(DIVISIONS, [("小安宁村", "")])
        self.assertIn("安宁", bare)

    def test_a_prefecture_without_a_bare_line_gets_one_behind_its_province(self):
        whole, bare = generate(DIVISIONS, [("小安宁村", ""), ("新安宁村", "")])
        self.assertNotIn("安宁", bare)
        for keyword, term in (("湖南安宁", "Anning,Hunan"),
                              ("湖南安宁市", "Anning City,Hunan"),
                              ("湖南省安宁", "Anning,Hunan Province"),
                              ("湖南省安宁市", "Anning City,Hunan Province")):
            with self.subTest(keyword):
                self.assertEqual(whole.get(keyword), term)
        # A prefecture with a bare line of its own needs none.
        self.assertNotIn("湖南长沙", whole)

    def test_a_province_ending_in_a_direction_gets_no_bare_line(self):
        _, bare = generate(DIVISIONS)
        self.assertNotIn("湖南", bare)

    def test_a_street_after_a_province_and_the_listed_names_it_would_cut(self):
        whole, _ = generate(DIVISIONS, [("芜湖南路", "")])
        self.assertEqual(whole.get("湖南路"), "Hunan Road")
        # 芜湖南路 converted whole (Wuhu South Road) and keeps doing so.
        self.assertEqual(whole.get("芜湖南路"), "Wuhu South Road")

    def test_a_street_the_converter_joins_gets_no_line_nor_guards(self):
        # With 南路 of kind 7, 湖南路 is Hunan Road without a line, and the
        # longer names that end in it keep their own direction.
        hand = HAND.replace("1 南路 South Road", "7 南路 South Road")
        whole, _ = generate(DIVISIONS, [("芜湖南路", ""), ("天湖南路", "")], hand)
        self.assertNotIn("湖南路", whole)
        self.assertNotIn("芜湖南路", whole)
        self.assertNotIn("天湖南路", whole)

    def test_the_model_of_a_piece_joins_a_one_character_name_as_kind_7(self):
        hand = HAND.replace("1 南路 South Road", "7 南路 South Road") + "7 村 Village\n"
        entries, _ = keywords.parse(hand, include=False)
        lines = {entry.keyword: entry for entry in entries}
        speller = Speller(READINGS, {})
        for before, keyword, part in (("湖", "南路", "Hunan Road"),
                                      ("芜湖", "南路", "Wuhu South Road"),
                                      ("新", "村", "Xincun Village"),
                                      ("", "南路", "South Road")):
            with self.subTest(before + keyword):
                self.assertEqual(scan.piece(before, lines[keyword], lines, speller), part)

    def test_model_of_the_scan_takes_the_earliest_start_then_the_earlier_line(self):
        entries, _ = keywords.parse("1 南路 South Road\n1 路 Road\n1 湖南路 Hunan Road\n",
                                    include=False)
        scanner = scan.Scanner(entries)
        self.assertEqual([(before, entry.keyword) for before, entry in scanner.passes("芜湖南路")],
                         [("芜", "湖南路")])
        self.assertEqual([(before, entry and entry.keyword)
                          for before, entry in scanner.passes("湖 南路 x")],
                         [("湖 ", "南路"), ("x", None)])


if __name__ == "__main__":
    unittest.main()
