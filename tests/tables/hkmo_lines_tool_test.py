"""Checks the Hong Kong and Macao lines on small sources: which names are
keyed alone and which only behind their region and area, the parts a line
gives, both scripts, and the Portuguese as GBK holds it.

Usage: hkmo_lines_tool_test.py PATH_TO_data/tools
"""

import bz2
import os
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, sys.argv.pop(1))
from addrtables import hkmo_lines, keywords  # noqa: E402
from addrtables.pinyin import Speller  # noqa: E402

TWINS = {"彌": "弥", "紅": "红", "龍": "龙", "區": "区", "門": "门", "鴿": "鸽", "羅": "罗",
         "馬": "马", "廈": "厦", "灣": "湾", "連": "连", "貫": "贯"}
HAND = """\
3 香港九龙 Kowloon,Hong Kong
3 香港新界 New Territories,Hong Kong
3 香港 Hong Kong
3 澳门 Macao
"""
MAINLAND = ["育才路社区", "沙田镇", "中正街"]


def rows(header, *lines):
    names = header.split()
    return [dict(zip(names, line.split("|"))) for line in lines]


AREAS = rows("chinese english kind district",
             "九龍|Kowloon|region|",
             "油尖旺區|Yau Tsim Mong|district|",
             "尖沙咀|Tsim Sha Tsui|area|Yau Tsim Mong",
             "紅磡|Hung Hom|area|Kowloon City",
             "沙田|Sha Tin|area|Sha Tin")
STREETS = rows("chinese english district source mainland",
               "彌敦道|Nathan Road|Yau Tsim Mong|list|",
               "育才道|Yuk Choi Road|Kowloon City|list|",
               "正街|Centre Street|Central and Western|list|",
               "北京道|Peking Road|Yau Tsim Mong|list|yes",
               "美東街|Mei Tung Street|Kowloon City|list|",
               "美田路|Mei Tin Road|Sha Tin|list|yes",
               "沙田正街|Sha Tin Centre Street|Sha Tin|list|")
PLACES = rows("chinese english kind source", "太子大廈|Prince's Building|building|known")
MACAO = rows("chinese portuguese kind note",
             "澳門|Macau|territory|",
             "氹仔|Taipa|area|",
             "路氹城|Cotai|area|also=路氹",
             "嘉模前地|Largo do Carmo|square|",
             "白鴿巢前地|Praça de Luís de Camões|square|",
             "羅理基博士大馬路|Avenida do Doutor Rodrigo Rodrigues|street|"
             "also=Avenida Dr. Rodrigo Rodrigues (the signs)")


def make(streets=STREETS):
    entries, faults = keywords.parse(HAND, include=False)
    assert not faults, faults
    lines, _ = hkmo_lines.make_lines(entries, AREAS, streets, PLACES, MACAO, TWINS,
                                     hkmo_lines.Mainland(MAINLAND))
    return lines


class KeyedAloneOrBehindTheRegion(unittest.TestCase):
    def setUp(self):
        self.lines = make()

    def test_a_name_no_mainland_name_holds_stands_alone_in_both_scripts(self):
        self.assertEqual(self.lines.get("彌敦道"), "Nathan Road")
        self.assertEqual(self.lines.get("弥敦道"), "Nathan Road")
        self.assertEqual(self.lines.get("太子大厦"), "Prince's Building")
        self.assertEqual(self.lines.get("尖沙咀"), "Tsim Sha Tsui")
        # 九龙 alone is a mainland name too: the area is keyed behind it.
        self.assertEqual(self.lines.get("九龍尖沙咀"), "Tsim Sha Tsui,Kowloon")

    def test_a_name_the_mainland_could_hold_stands_only_behind_region_and_area(self):
        for held in ("育才道",   # 育才 in 育才路社区
                     "正街",     # a word of one character: 中正街
                     "北京道",   # the source says so
                     "美东街",   # 集美 East Street
                     "沙田",     # 沙田镇
                     "油尖旺区"):  # districts are generic (中西区 is Tainan's too)
            self.assertNotIn(held, self.lines, held)
        self.assertEqual(self.lines["红磡育才道"], "Yuk Choi Road,Hung Hom")
        self.assertEqual(self.lines["紅磡育才道"], "Yuk Choi Road,Hung Hom")
        self.assertEqual(self.lines["香港九龙育才道"], "Yuk Choi Road,Kowloon,Hong Kong")
        # Behind an area that is itself keyed only behind its region.
        self.assertEqual(self.lines["香港新界沙田美田路"],
                         "Mei Tin Road,Sha Tin,New Territories,Hong Kong")
        # 九龙 or 新界 without 香港 is keyed in front of an area, not of a
        # street.
        self.assertEqual(self.lines["新界沙田"], "Sha Tin,New Territories")
        self.assertNotIn("九龙育才道", self.lines)
        self.assertEqual(self.lines["红磡"], "Hung Hom")
        self.assertEqual(self.lines["香港九龍油尖旺區"], "Yau Tsim Mong District,Kowloon,Hong Kong")
        # No area of another district in front.
        self.assertNotIn("尖沙咀育才道", self.lines)

    def test_a_name_beginning_with_an_area_keeps_its_line_behind_the_region(self):
        # 香港新界沙田 is a line (沙田 stands only behind its region), so
        # 香港新界沙田正街 would be cut there without a line of its own.
        self.assertEqual(self.lines["沙田正街"], "Sha Tin Centre Street")
        self.assertEqual(self.lines["香港新界沙田"], "Sha Tin,New Territories,Hong Kong")
        self.assertEqual(self.lines["香港新界沙田正街"],
                         "Sha Tin Centre Street,New Territories,Hong Kong")


class OrdinaryWords(unittest.TestCase):
    def test_a_street_of_two_ordinary_characters_stands_only_behind_region_and_area(self):
        # 天秀 and 安麗 could name a mainland street that no list here holds:
        # both characters are common in the division names. 砵蘭 is a
        # transliteration: 砵 names no mainland place.
        streets = rows("chinese english district source mainland",
                       "天秀路|Tin Sau Road|Sha Tin|list|",
                       "安麗街|On Lai Street|Sha Tin|list|",
                       "砵蘭街|Portland Street|Sha Tin|list|")
        divisions = ["天河区", "秀峰区", "安宁区", "丽江市"] * hkmo_lines.COMMON_IN_NAMES
        entries, _ = keywords.parse(HAND, include=False)
        lines, _ = hkmo_lines.make_lines(entries, AREAS, streets, PLACES, MACAO,
                                         dict(TWINS, 麗="丽", 蘭="兰"),
                                         hkmo_lines.Mainland(MAINLAND, divisions))
        for held in ("天秀路", "安丽街", "安麗街"):
            self.assertNotIn(held, lines, held)
        self.assertEqual(lines["香港新界天秀路"], "Tin Sau Road,New Territories,Hong Kong")
        self.assertEqual(lines["香港新界沙田安丽街"], "On Lai Street,Sha Tin,New Territories,Hong Kong")
        self.assertEqual(lines["砵兰街"], "Portland Street")

    def test_a_character_fewer_division_names_hold_is_no_ordinary_one(self):
        divisions = ["天河区", "秀峰区"] * (hkmo_lines.COMMON_IN_NAMES - 1) + ["天台县"]
        mainland = hkmo_lines.Mainland(MAINLAND, divisions)
        self.assertTrue(mainland.could_name("天天"))
        self.assertFalse(mainland.could_name("天秀"))
        self.assertFalse(mainland.could_name("天"))


class Localities(unittest.TestCase):
    def test_a_locality_stands_behind_its_region_and_its_area_only(self):
        areas = AREAS + rows("chinese english kind district area",
                             "屯門|Tuen Mun|area|Tuen Mun|",
                             "元朗|Yuen Long|area|Yuen Long|",
                             "藍地|Lam Tei|locality|Tuen Mun|屯門")
        entries, _ = keywords.parse(HAND, include=False)
        lines, _ = hkmo_lines.make_lines(entries, areas, STREETS, PLACES, MACAO,
                                         dict(TWINS, 藍="蓝"), hkmo_lines.Mainland(MAINLAND))
        # 蓝地 names mainland villages too: never alone.
        self.assertNotIn("蓝地", lines)
        self.assertEqual(lines["屯门蓝地"], "Lam Tei,Tuen Mun")
        self.assertEqual(lines["香港新界蓝地"], "Lam Tei,New Territories,Hong Kong")
        self.assertNotIn("元朗蓝地", lines)

    def test_a_locality_in_an_area_of_another_district_is_refused(self):
        areas = AREAS + rows("chinese english kind district area",
                             "藍地|Lam Tei|locality|Tuen Mun|沙田")
        entries, _ = keywords.parse(HAND, include=False)
        with self.assertRaises(SystemExit):
            hkmo_lines.make_lines(entries, areas, STREETS, PLACES, MACAO, TWINS,
                                  hkmo_lines.Mainland(MAINLAND))


class HandWrittenLines(unittest.TestCase):
    def test_a_hong_kong_line_is_no_mainland_name(self):
        # 漆咸道 Chatham Road is Hong Kong's: its English begins the source's.
        # 育才街 Yucai Street is the mainland's.
        entries, _ = keywords.parse(HAND + "3 漆咸道 Chatham Road\n3 育才街 Yucai Street\n",
                                    include=False)
        own = {"Chatham Road South", "Yuk Choi Road"}
        names = hkmo_lines.mainland_names(entries, own, generated=Path(os.devnull))
        self.assertNotIn("漆咸道", names)
        self.assertIn("育才街", names)
        self.assertNotIn("香港九龙", names)


class Guards(unittest.TestCase):
    def test_a_name_alone_keeps_out_of_the_mainland_names_made_from_it(self):
        # 正德街 is Hong Kong's; 正德街道 is a subdistrict, 乐富乡 a township.
        streets = STREETS + rows("chinese english district source mainland",
                                 "正德街|Ching Tak Street|Wong Tai Sin|list|")
        areas = AREAS + rows("chinese english kind district", "樂富|Lok Fu|area|Wong Tai Sin")
        entries, _ = keywords.parse(HAND, include=False)
        speller = Speller({"正": ["zheng"], "德": ["de"], "乐": ["le"], "富": ["fu"]}, {})
        lines, _ = hkmo_lines.make_lines(entries, areas, streets, PLACES, MACAO,
                                         dict(TWINS, 樂="乐"), hkmo_lines.Mainland(MAINLAND), speller)
        self.assertEqual(lines["正德街"], "Ching Tak Street")
        self.assertEqual(lines["正德街道"], "Zhengde Subdistrict")
        self.assertEqual(lines["乐富"], "Lok Fu")
        self.assertEqual(lines["乐富乡"], "Lefu Township")
        self.assertEqual(lines["乐富街道"], "Lefu Subdistrict")
        # Only the simplified forms: the mainland types those.
        self.assertNotIn("樂富鄉", lines)


class Macao(unittest.TestCase):
    def setUp(self):
        self.lines = make()

    def test_portuguese_as_gbk_holds_it_and_as_the_signs_abbreviate(self):
        self.assertEqual(self.lines["嘉模前地"], "Largo do Carmo")
        self.assertEqual(self.lines["白鸽巢前地"], "Praca de Luis de Camoes")
        self.assertEqual(self.lines["罗理基博士大马路"], "Avenida Dr. Rodrigo Rodrigues")

    def test_the_territory_and_its_areas(self):
        self.assertEqual(self.lines["澳門"], "Macao")
        self.assertEqual(self.lines["氹仔"], "Taipa")
        # Another Chinese name of an area, from the note.
        self.assertEqual(self.lines["路氹城"], "Cotai")
        self.assertEqual(self.lines["路氹"], "Cotai")

    def test_a_quarter_stands_behind_the_territory_and_an_area_and_no_street_behind_it(self):
        macao = MACAO + rows("chinese portuguese kind note",
                             "望廈|Mong-Há|quarter|",
                             "北安|Pac On|quarter|Taipa",
                             "北京街|Rua de Pequim|street|")
        entries, _ = keywords.parse(HAND, include=False)
        lines, _ = hkmo_lines.make_lines(entries, AREAS, STREETS, PLACES, macao,
                                         dict(TWINS, 廈="厦"),
                                         hkmo_lines.Mainland(MAINLAND + ["北京路"]))
        # 望厦街道 is a mainland subdistrict's name: no line of its own.
        self.assertNotIn("望厦", lines)
        self.assertEqual(lines["澳门望厦"], "Mong-Ha,Macao")
        self.assertEqual(lines["澳門氹仔北安"], "Pac On,Taipa,Macao")
        # A street the mainland shares stands behind the areas, not the
        # quarters.
        self.assertEqual(lines["氹仔北京街"], "Rua de Pequim,Taipa")
        self.assertNotIn("望厦北京街", lines)

    def test_a_mainland_line_that_runs_from_the_region_into_a_name(self):
        # 澳门路 (a street of the mainland) would cut 澳门路氹连贯公路.
        entries, _ = keywords.parse(HAND + "3 澳门路 Aomen Road\n", include=False)
        macao = MACAO + rows("chinese portuguese kind note",
                             "路氹連貫公路|Estrada do Istmo|street|")
        lines, _ = hkmo_lines.make_lines(entries, AREAS, STREETS, PLACES, macao, TWINS,
                                         hkmo_lines.Mainland(MAINLAND))
        self.assertEqual(lines["路氹连贯公路"], "Estrada do Istmo")
        self.assertEqual(lines["澳门路氹连贯公路"], "Estrada do Istmo,Macao")


class Order(unittest.TestCase):
    def test_a_keyword_stands_below_every_longer_one_it_begins_and_else_by_its_end(self):
        keywords = ["红磡育才道", "香港育才道", "红磡", "红磡道", "香港", "弥敦道", "香港九龙育才道"]
        order = hkmo_lines.ordered(set(keywords))
        self.assertEqual(sorted(order), sorted(keywords))
        for keyword in keywords:
            for longer in keywords:
                if longer != keyword and longer.startswith(keyword):
                    self.assertLess(order.index(longer), order.index(keyword), (longer, keyword))
        # One name behind its regions and areas: a run of lines.
        runs = [order.index(k) for k in ("红磡育才道", "香港育才道", "香港九龙育才道")]
        self.assertEqual(max(runs) - min(runs), 2)


class Simplified(unittest.TestCase):
    def test_of_several_simplified_forms_the_one_gb2312_holds(self):
        # 蘭 lists 兰 and an extension-C form: 兰 is the one typed (砵兰街).
        # 乾 lists 干 and 乾 itself: one form left. 瀋 lists two that GB2312
        # holds in this made-up line: it keeps its own.
        text = ("U+862D\tkSimplifiedVariant\tU+5170 U+2C795\n"
                "U+4E7E\tkSimplifiedVariant\tU+4E7E U+5E72\n"
                "U+700B\tkSimplifiedVariant\tU+6C88 U+6E16\n"
                "U+9F8D\tkSimplifiedVariant\tU+9F99\n")
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "variants.txt.bz2"
            with bz2.open(path, "wt", encoding="utf-8") as out:
                out.write(text)
            twins = hkmo_lines.read_simplified(path)
        self.assertEqual(twins["蘭"], "兰")
        self.assertEqual(twins["乾"], "干")
        self.assertNotIn("瀋", twins)
        self.assertEqual(hkmo_lines.simplify("砵蘭街龍", twins), "砵兰街龙")


class OwnWord(unittest.TestCase):
    def test_the_generic_end_and_a_direction_after_it_are_left_out(self):
        for name, word in (("育才道", "育才"), ("皇后大道中", "皇后"), ("亞婆井前地", "亞婆井"),
                           ("荷蘭園大馬路", "荷蘭園"), ("梅道", "梅"), ("中環", "中環")):
            self.assertEqual(hkmo_lines.own_word(name), word, name)


if __name__ == "__main__":
    unittest.main()
