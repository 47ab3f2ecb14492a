"""Checks the institution lines on small sources: which generic terms get a
line and with which English, the streets named after a term, and which
names of their own are written.

Usage: institution_lines_tool_test.py PATH_TO_data/tools
"""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, sys.argv.pop(1))
from addrtables import files, institution_lines  # noqa: E402
from addrtables.pinyin import Speller  # noqa: E402

READINGS = {"大": ["da"], "学": ["xue"], "院": ["yuan"], "火": ["huo"], "车": ["che"],
            "站": ["zhan"], "商": ["shang"], "城": ["cheng"], "外": ["wai"], "国": ["guo"],
            "语": ["yu"], "医": ["yi"], "东": ["dong"], "华": ["hua"], "颐": ["yi"],
            "和": ["he"], "园": ["yuan"]}
DESIGNATORS = {"路": "Road", "街": "Street", "大道": "Avenue", "大街": "Street", "巷": "Lane",
               "道": "Road", "南路": "South Road", "一路": "1st Road"}


def row(chinese, english, pattern, note):
    return {"chinese": chinese, "english": english, "pattern": pattern, "note": note}


ROWS = [
    row("大学", "University", "X University", "kind=education"),
    row("省人民政府", "People's Government of Province", "People's Government of X Province",
        "kind=government; also=X Provincial People's Government"),
    row("附属第N医院", "ORD Affiliated Hospital", "The ORD Affiliated Hospital of X",
        "kind=health; also=ORD Affiliated Hospital of X"),
    row("附属医院", "Affiliated Hospital", "X Affiliated Hospital", "kind=health"),
    row("大使馆", "Embassy", "Embassy of X", "kind=government; X a country in English"),
    row("第N中学", "No. N Middle School", "X No. N Middle School", "kind=education"),
    row("N中", "No. N Middle School", "X No. N Middle School", "kind=education"),
    row("商城", "Mall", "X Mall", "kind=commerce; also=X Shangcheng; eval=X Shangcheng|X Mall"),
    row("外国语大学", "Foreign Studies University", "X Foreign Studies University",
        "kind=education"),
    row("寺", "Temple", "X Temple", "kind=religion"),
    row("公园", "Park", "X Park", "kind=landmark"),
    row("火车站", "Railway Station", "X Railway Station", "kind=transport"),
    row("城市学院", "City College", "X City College", "kind=education"),
    row("公安局", "Public Security Bureau", "X Public Security Bureau", "kind=government"),
    row("儿童医院", "Children's Hospital", "X Children's Hospital", "kind=health"),
    row("华东", "East China", "East China Y", "kind=prefix"),
    row("中国", "China", "China Y", "kind=prefix; also=Y of China"),
]


def terms():
    speller = Speller(READINGS, {})
    lines, left_out = institution_lines.generic_terms(ROWS, speller)
    return {keyword: (term, what) for keyword, term, what in lines}, dict(left_out)


class ChoosesTheGenericTerms(unittest.TestCase):
    def test_the_english_puts_the_name_in_front(self):
        lines, left_out = terms()
        self.assertEqual(lines["大学"][0], "* University")
        # Where the pattern wraps the name, "*" marks its place.
        self.assertEqual(lines["省人民政府"][0], "People's Government of * Province")
        self.assertEqual(lines["附属第一医院"][0], "The First Affiliated Hospital of *")
        # "*" in front as well: the name may be the part an institution's
        # line made before it (青海大学附属医院).
        self.assertEqual(lines["附属医院"][0], "* Affiliated Hospital")
        # A country's English, which no spelling gives.
        self.assertIn("大使馆", left_out)

    def test_a_number_is_written_in_numerals_and_digits(self):
        lines, left_out = terms()
        self.assertEqual(lines["第二中学"], ("* No. 2 Middle School", "number"))
        self.assertEqual(lines["第12中学"], ("* No. 12 Middle School", "number"))
        self.assertEqual(lines["第二十中学"], ("* No. 20 Middle School", "number"))
        self.assertIn("N中", left_out)

    def test_pinyin_where_the_english_is_not_the_institutions_own(self):
        lines, _ = terms()
        self.assertEqual(lines["商城"][0], "Shangcheng")
        self.assertEqual(lines["外国语大学"][0], "Waiguoyudaxue")

    def test_words_of_places_and_single_characters_get_no_line(self):
        lines, _ = terms()
        self.assertNotIn("寺", lines)
        self.assertNotIn("公园", lines)
        self.assertEqual(lines["火车站"], ("* Railway Station", "numbered streets"))


class JoinsADivisionsDesignatorToATerm(unittest.TestCase):
    def test_the_designator_is_an_adjective_where_the_institutions_use_one(self):
        lines, _ = terms()
        joined = dict(institution_lines.division_terms(
            [(keyword, term, what) for keyword, (term, what) in lines.items()], ROWS))
        self.assertEqual(joined["市公安局"], "* Municipal Public Security Bureau")
        self.assertEqual(joined["区公安局"], "* District Public Security Bureau")
        # A city's hospital names the city alone: Shenzhen Children's Hospital.
        self.assertEqual(joined["市儿童医院"], "* Children's Hospital")
        self.assertEqual(joined["县儿童医院"], "* County Children's Hospital")
        # Not a university (城市学院 ends a city's name), a numbered term, or
        # a term that holds a designator already.
        self.assertNotIn("市大学", joined)
        self.assertNotIn("市第二中学", joined)
        self.assertNotIn("省省人民政府", joined)


class NamesStreetsAfterATerm(unittest.TestCase):
    def test_pair_lines_glue_the_term_to_the_name_in_front(self):
        lines, _ = terms()
        streets = dict(institution_lines.street_lines(
            [(keyword, term, what) for keyword, (term, what) in lines.items()],
            Speller(READINGS, {}), DESIGNATORS))
        self.assertEqual(streets["大学路"], "daxue Road")
        # The designator is the longest ending with a line, as the engine's.
        self.assertEqual(streets["大学南路"], "daxue South Road")
        self.assertEqual(streets["大学东路"], "daxuedong Road")
        self.assertEqual(streets["火车站一路"], "huochezhan 1st Road")
        self.assertNotIn("大学一路", streets)  # numbered only after stations
        self.assertNotIn("第二中学路", streets)
        # A division named after a term keeps its designator whole.
        self.assertEqual(dict(institution_lines.street_lines(
            [("大学", "University", "term")], Speller(READINGS, {}),
            dict(DESIGNATORS, 街道="Subdistrict")))["大学街道"], "daxue Subdistrict")

    def test_a_term_that_would_cut_a_county_apart_gets_no_line(self):
        cuts = institution_lines.cuts_a_division
        self.assertTrue(cuts("商城", ["商城县"], DESIGNATORS))
        # 凤城市学院路 is 凤城市 and 学院路.
        self.assertTrue(cuts("城市学院", ["凤城市"], {"市": "City"}))
        # A designator may begin a term (市人民医院 after 广州).
        self.assertFalse(cuts("市人民医院", ["凤城市"], {"市": "City"}))

    def test_a_region_prefix_names_universities_when_its_place_is_fixed(self):
        lines, _ = terms()
        names = dict(institution_lines.prefixed_names(
            ROWS, [(keyword, term, what) for keyword, (term, what) in lines.items()]))
        self.assertEqual(names["华东大学"], "East China University")
        self.assertNotIn("中国大学", names)  # China Y or Y of China
        self.assertNotIn("华东火车站", names)


class WritesTheNamesOfTheirOwn(unittest.TestCase):
    def setUp(self):
        folder = Path(tempfile.mkdtemp())
        self.saved = (files.GENERIC_TERMS, files.NAMED_KNOWN, files.OFFICIAL_ENGLISH,
                      files.HOTEL_BRANDS)
        files.GENERIC_TERMS = folder / "generic_terms.tsv"
        files.NAMED_KNOWN = folder / "named_known.tsv"
        files.OFFICIAL_ENGLISH = folder / "official_english_known.tsv"
        files.HOTEL_BRANDS = folder / "hotel_brands.tsv"
        files.HOTEL_BRANDS.write_text(
            "chinese\tenglish\tnote\n香格里拉\tShangri-La X\t\n喜来登\tSheraton X Hotel\t\n",
            encoding="utf-8")
        header = "chinese\tenglish\tpattern\tnote\n"
        files.GENERIC_TERMS.write_text(header + "".join(
            "\t".join(r.values()) + "\n" for r in ROWS), encoding="utf-8")
        files.NAMED_KNOWN.write_text(
            "chinese\tenglish\tkind\tin_keywords\n外滩\tThe Bund\tlandmark\tno\n"
            "华西医院\tWest China Hospital\thospital\tno\n"
            "颐和园\tSummer Palace\tlandmark\tno\n", encoding="utf-8")
        files.OFFICIAL_ENGLISH.write_text(
            "chinese\tenglish\tin_keywords\n北京大学\tPeking University\tno\n"
            "大学\tThe University\tno\n某大学（深圳）\tA University, Shenzhen\tno\n",
            encoding="utf-8")

    def tearDown(self):
        (files.GENERIC_TERMS, files.NAMED_KNOWN, files.OFFICIAL_ENGLISH,
         files.HOTEL_BRANDS) = self.saved

    def test_whole_names_and_what_they_leave_to_the_terms(self):
        names, lines = institution_lines.generate(
            Speller(READINGS, {}), places=["北外滩街道"], counties=["商城县", "凤城市"],
            designators=DESIGNATORS)
        self.assertIn("3  北京大学  Peking University\n", names)
        self.assertIn("3  华西医院  West China Hospital\n", names)
        self.assertNotIn("外滩", names)  # inside a division's name
        # The streets named after a landmark, which its line would cut.
        self.assertIn("3  颐和园路  Yiheyuan Road\n", names)
        self.assertIn("3  颐和园东路  Yiheyuan East Road\n", names)
        self.assertNotIn("华西医院路", names)  # a hospital names no streets
        self.assertNotIn("The University", names)  # a generic term
        self.assertNotIn("某大学", names)  # a comma would divide it
        self.assertIn("1  大学  * University\n", lines)
        # A brand's hotels and resorts, the city at its placeholder.
        self.assertIn("1  香格里拉大酒店  Shangri-La %\n", lines)
        self.assertIn("1  喜来登度假酒店  Sheraton % Resort\n", lines)
        self.assertNotIn("  商城  ", lines)  # inside a county's name
        self.assertNotIn("城市学院", lines)
        self.assertIn("3  华东大学  East China University\n", names)
        # Longer keywords stand above the shorter ones that begin them.
        keywords = [line.split()[1] for line in lines.splitlines() if line[:1].isdigit()]
        for index, keyword in enumerate(keywords):
            self.assertFalse(any(keyword.startswith(other) for other in keywords[:index]
                                 if other != keyword), keyword)


if __name__ == "__main__":
    unittest.main()
