"""Checks which quarters the generator writes, on a small division list:
the subdistricts of districts by their name without the designator, and
the names it leaves out because a line of their own, a longer keyword, a
county's name or a designator character would make them wrong; and that the
counties whose end a zone line takes get whole lines.

Usage: quarter_lines_tool_test.py PATH_TO_data/tools
"""

import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
from addrtables import keywords, place_lines, quarter_lines  # noqa: E402
from addrtables.pinyin import Speller  # noqa: E402

READINGS = {"后": ["hou"], "沙": ["sha"], "峪": ["yu"], "方": ["fang"], "庄": ["zhuang"],
            "复": ["fu"], "兴": ["xing"], "门": ["men"], "渝": ["yu"], "中": ["zhong"],
            "区": ["qu"], "街": ["jie"], "道": ["dao"], "口": ["kou"], "红": ["hong"],
            "花": ["hua"], "岗": ["gang"], "东": ["dong"], "望": ["wang"], "京": ["jing"],
            "人": ["ren"], "民": ["min"], "医": ["yi"], "院": ["yuan"], "重": ["zhong", "chong"],
            "镇": ["zhen"], "新": ["xin"], "村": ["cun"], "县": ["xian"], "乡": ["xiang"]}

DIVISIONS = [
    ("11", "北京市", ""),
    ("110106", "丰台区", ""),
    ("110106001", "方庄街道", ""),          # two characters: left out
    ("110106002", "后沙峪地区", ""),        # a subdistrict's name of three
    ("110106003", "复兴门街道", ""),
    ("110106004", "人民医院街道", ""),      # begins a longer keyword
    ("110106005", "红花岗街道", ""),        # lies inside a county's name
    ("110106006", "东新村街道", ""),        # ends in a designator character
    ("110106007", "重新镇", "chong xin zhen"),  # a town: left out
    ("110107", "大红花岗区", ""),
    ("110108", "渝中区", ""),
    ("110110", "后沙峪区", ""),  # a county named so: its line takes 后沙峪区 whole
    ("110109", "乡东县", ""),
    ("110109001", "重兴东街道", "chong xing dong jie dao"),  # a county's: left out
]


class Quarters(unittest.TestCase):
    def generate(self, known=(), in_use=("人民医院", "区", "村")):
        top, inner = quarter_lines.generate(
            Speller(READINGS, {}), DIVISIONS, set(in_use), {"区", "村", "街", "镇"}, known)
        return (dict(line.split("  ")[1:] for line in top.splitlines() if line[:1] == "3"),
                dict(line.split("  ")[1:] for line in inner.splitlines() if line[:1] == "3"))

    def test_subdistricts_of_districts_by_their_name_of_three_or_more(self):
        top, inner = self.generate()
        self.assertEqual(top, {"后沙峪": "Houshayu", "复兴门": "Fuxingmen"})
        self.assertEqual(inner, {})

    def test_known_quarters_of_any_length_below_a_longer_keyword_that_they_begin(self):
        top, inner = self.generate(known=[("方庄", "Fangzhuang"), ("望京", "Wangjing"),
                                          ("区庄", "Quzhuang")],
                                   in_use=("望京西路", "区", "村"))
        self.assertEqual(top["方庄"], "Fangzhuang")
        self.assertEqual(top["区庄"], "Quzhuang")  # checked by hand
        self.assertEqual(inner, {"望京": "Wangjing"})

    def test_a_name_that_has_a_line_of_its_own_is_no_quarter(self):
        top, _ = self.generate(known=[("方庄", "Fangzhuang")], in_use=("方庄", "区"))
        self.assertNotIn("方庄", top)

    def test_a_known_quarter_takes_a_word_that_a_prefix_line_spells(self):
        _, inner = quarter_lines.generate(
            Speller(READINGS, {}), DIVISIONS, {"望京", "区"}, {"区"}, [("望京", "Wangjing")],
            yielding={"望京"})
        self.assertIn("3  望京  Wangjing", inner)


class CountiesCutApart(unittest.TestCase):
    def test_a_district_whose_end_a_zone_takes_gets_a_whole_line(self):
        entries, faults = keywords.parse("1 区 District\n1 县 County\n7 中区 Zhongqu\n",
                                         include=False)
        self.assertFalse(faults)
        generator = place_lines.Generator(DIVISIONS, [], entries, Speller(READINGS, {}))
        generator.counties()
        self.assertEqual(generator.whole, {"渝中区": "Yuzhong District"})


if __name__ == "__main__":
    unittest.main()
