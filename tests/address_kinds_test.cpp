// Keyword kinds 3-7, the trailing postcode and the apostrophes between
// syllables, each on a small table that shows the rule. Every address goes
// through both roads, the per-call conversion and a batch converter that
// keeps its tables, and through the plain model of the tests.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "addr2en/converter.h"
#include "support/reference_model.h"
#include "support/test_support.h"

namespace addr2en {
namespace {

using test::Gbk;

struct Case {
  std::string address;  // UTF-8, converted to GBK
  std::string english;  // UTF-8, converted to GBK
};

class SmallTables {
 public:
  SmallTables(const std::vector<std::string>& keys, const std::vector<std::string>& pinyin)
      : key_(dir_.Write("key.txt", Join(keys))),
        py_(dir_.Write("py.txt", Join(pinyin))),
        keyLines_(reference::SplitLines(Join(keys))),
        pyLines_(reference::SplitLines(Join(pinyin))),
        tables_(py_, key_),
        converter_(tables_) {}

  // The rule of each pass as --explain names it, ", " between, with the
  // line passed over (from 1) where there was one: "ComposeTermAfter (over 2)".
  std::string Rules(const std::string& address) {
    ConversionTrace trace;
    std::string english;
    converter_.Append(Gbk(address), english, &trace);
    std::string rules;
    for (const PassTrace& pass : trace.passes) {
      if (!rules.empty()) rules += ", ";
      rules += pass.rule;
      if (pass.passedOver != PassTrace::kNoLine) {
        rules += " (over " + std::to_string(pass.passedOver + 1) + ")";
      }
    }
    return rules;
  }

  void Expect(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const std::string address = Gbk(c.address);
      EXPECT_EQ(AddressToEnglish(py_, key_, address), Gbk(c.english)) << c.address;
      EXPECT_EQ(test::Converted(converter_, address), Gbk(c.english)) << c.address << " (batch)";
      EXPECT_EQ(reference::AddressToEnglish(pyLines_, keyLines_, address), Gbk(c.english))
          << c.address << " (model)";
    }
  }

 private:
  static std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += Gbk(line) + "\r\n";
    return text;
  }
  test::TempDir dir_;
  std::string key_;
  std::string py_;
  std::vector<std::string> keyLines_;
  std::vector<std::string> pyLines_;
  Tables tables_;
  Converter converter_;
};

const std::vector<std::string> kPinyin = {
    "天tian",  "心xin",  "黄huang", "浦pu",    "张zhang", "三san",   "颐yi",   "堤di",    "港gang",
    "静jing",  "别bie",  "墅shu",   "侨qiao",  "福fu",    "芳fang",  "草cao",  "地di",    "西xi",
    "康kang",  "海hai",  "淀dian",  "安an",    "二er",    "旗qi",    "延yan",  "长chang", "重zhong",
    "重chong", "尔er",   "京jing",  "邮you",   "编bian",  "上shang", "南nan",  "下xia",   "九jiu",
    "中zhong", "山shan", "宏hong",  "村cun",   "东dong",  "一yi",    "文wen",  "路lu",    "大da",
    "街jie",   "北bei",  "香xiang", "巷xiang", "区qu",    "市shi",   "房fang", "十shi",   "百bai",
    "吕lü",    "〇ling", "国guo",   "甲jia",   "乙yi",    "丙bing",
};

TEST(KeywordKinds, NamesNumbersLabelsAndCountries) {
  SmallTables tables({"3长沙 Changsha", "3上海市 Shanghai", "1区 District", "4层 Floor", "4号 No.",
                      "4座 Block", "4门 Entrance", "5收货地址： ", "6中国 China", "3北京 "},
                     kPinyin);
  tables.Expect({
      // A name is a part of its own; what stands before it, a part after it.
      {"长沙天心区", "Tianxin District,Changsha"},
      {"张三 13800001111 上海市黄浦区", "Huangpu District,Shanghai,Zhangsan 13800001111"},
      {"上海市", "Shanghai"},
      {"北京天心区", "Tianxin District"},  // an empty term makes no part
      {"张三北京", "Zhangsan"},
      // A designator takes the number in front of it; the rest is a part.
      {"颐堤港3层", "Floor 3,Yidigang"},
      {"颐堤港 3层", "Floor 3,Yidigang"},
      {"静安别墅86号", "No. 86,Jing'anbieshu"},
      {"侨福芳草地D座", "Block D,Qiaofufangcaodi"},
      {"3门401", "401,Entrance 3"},
      {"黄浦3-2号", "No. 3-2,Huangpu"},
      {"黄浦-3号", "No. 3,Huangpu-"},  // a leading hyphen is no part of the number
      {"１２层", "Floor １２"},        // full-width digits, spelled as the table says
      {"天心12Ｂ座", "Block 12Ｂ,Tianxin"},
      // Without a number, as kind 2: the term, a blank, the text before.
      {"天心层", "Floor Tianxin"},
      {"3-层", "Floor 3-"},  // a trailing hyphen ends no number
      {"层", "层"},          // nothing in front: no unit, spelled
      // A label vanishes; what was typed before it is kept.
      {"收货地址：黄浦区", "Huangpu District"},
      {"张三收货地址：黄浦区", "Huangpu District,Zhangsan"},
      {"黄浦区收货地址：", "Huangpu District"},
      // The country is a name too.
      {"中国上海市黄浦区", "Huangpu District,Shanghai,China"},
      {"张三 中国", "China,Zhangsan"},
      // After a division, text after the country makes it part of a name;
      // typed last, it is still the country.
      {"黄浦区中国层", "Floor Zhongguo,Huangpu District"},
      {"黄浦区 中国", "China,Huangpu District"},
      // A blank typed before a designator is not doubled in the English.
      {"黄浦 区", "Huangpu District"},
      {"天心 层", "Floor Tianxin"},
  });
}

TEST(KeywordKinds, ANumberIsTakenAsPeopleTypeIt) {
  SmallTables tables({"1路 Road", "4层 Floor", "4号 No.", "4室 Room", "9房 Room"}, kPinyin);
  tables.Expect({
      // Blanks between the number and its designator go with the designator.
      {"黄浦路 888 号", "No. 888,Huangpu Road"},
      {"颐堤港 3 层", "Floor 3,Yidigang"},
      {"颐堤港3　层", "Floor 3,Yidigang"},
      // A blank with more typed after it ends what stands before it.
      {"3 4号", "No. 4,3"},
      {"十 二号", "No. 2,Shi"},
      // Chinese numerals, counted or read digit by digit, with 第 or without.
      {"七号", "No. 7"},
      {"十号", "No. 10"},
      {"十二号", "No. 12"},
      {"二十六号", "No. 26"},
      {"一百零八号", "No. 108"},
      {"二〇三室", "Room 203"},
      {"第四层", "Floor 4"},
      {"颐堤港三层", "Floor 3,Yidigang"},
      // Numerals that read as no number stay a name.
      {"二三十号", "No. Ersanshi"},
      {"百号", "No. Bai"},
      // Kind 9 counts only right after a number of digits or numerals.
      {"黄浦路5号902房", "Room 902,No. 5,Huangpu Road"},
      {"902 房", "Room 902"},
      {"二〇二房", "Room 202"},
      {"海淀房", "Haidianfang"},    // a name's character: passed over
      {"房山路", "Fangshan Road"},  // the scan goes on after it
      {"天心D房", "TianxinDfang"},  // a letter alone is no number here
      {"天心D3房", "Room D3,Tianxin"},
      // 甲 乙 丙 丁 right before the number: a house of a series.
      {"黄浦路乙14号", "No. Yi 14,Huangpu Road"},
      {"天心甲5号", "No. Jia 5,Tianxin"},
      {"丙三室", "Room Bing 3"},
      {"乙号", "No. Yi"},  // no number: as kind 2
  });
}

// Streets stand inside no street or village: a street's designator glued
// to the designator of a unit named after the street is part of that name,
// and so is any other designator but a division's glued to a street's.
TEST(KeywordKinds, AStreetGluedToAnotherUnitNamesIt) {
  SmallTables tables({"1路 Road", "1巷 Lane", "1社区 Community", "1村 Village", "7西路 West Road",
                      "7东段 East Section", "1医院 * Hospital", "4号 No."},
                     kPinyin);
  tables.Expect({
      {"黄浦路社区", "Huangpulu Community"},
      {"黄浦巷村", "Huangpuxiang Village"},
      {"黄浦巷西路", "Huangpuxiang West Road"},
      {"黄浦路东段", "East Section,Huangpu Road"},  // a section of the road itself
      {"黄浦路5号", "No. 5,Huangpu Road"},
      {"黄浦路 村", "Cun,Huangpu Road"},  // set apart: the road ends there
      // Any other designator but a division's is part of a street's name.
      {"黄浦村路", "Huangpucun Road"},
      {"黄浦村西路", "Huangpucun West Road"},
  });
}

TEST(KeywordKinds, ADesignatorWithNothingInFrontStandsNeverBare) {
  SmallTables tables({"3上海市 Shanghai City", "3上海 Shanghai", "1中关村大街 Zhongguancun Street",
                      "1区 District", "1路 Road", "1巷 Lane", "4号 No."},
                     kPinyin);
  tables.Expect({
      // A designator of one word begins the name that follows it.
      {"区北路", "Qubei Road"},
      {"黄浦区路5号", "No. 5,Lu,Huangpu District"},
      // A term of several words stands alone, without a blank in front.
      {"黄浦区中关村大街", "Zhongguancun Street,Huangpu District"},
      // Glued to a name of one word, a designator joins it; after a name of
      // several words, or with a blank between, it begins the next name.
      {"上海巷5号", "No. 5,Shanghai Lane"},
      {"上海市巷5号", "No. 5,Xiang,Shanghai City"},
      {"上海 巷5号", "No. 5,Xiang,Shanghai"},
  });
}

TEST(KeywordKinds, APairLineEndsTheNameInFront) {
  SmallTables tables(
      {"8村镇 Town", "8村东路 East Road", "1镇 Town", "1村 Village", "7东路 East Road", "4号 No."},
      kPinyin);
  tables.Expect({
      // The keyword up to its designator (the longest ending with a kind-1 or
      // kind-7 line) is glued to the name in front.
      {"宏村镇", "Hongcun Town"},
      {"宏村东路5号", "No. 5,Hongcun East Road"},
      {"宏村", "Hong Village"},
      {"村镇", "Cun Town"},
  });
}

TEST(KeywordKinds, ANumberGluedToANameIsAPartOfItsOwn) {
  SmallTables tables({"1路 Road", "4号 No."}, kPinyin);
  tables.Expect({
      {"黄浦路2号颐堤港12B08", "12B08,Yidigang,No. 2,Huangpu Road"},
      {"颐堤港１２", "１２,Yidigang"},
      {"西康路2号12B08", "12B08,No. 2,Xikang Road"},  // no name: one part
      {"颐堤港B", "YidigangB"},                       // letters alone stay
      {"黄浦-3", "Huangpu-3"},                        // only right after a Chinese character
      {"abc 12B08", "Abc 12B08"},
  });
}

TEST(KeywordKinds, EachPassNamesTheRuleThatMadeItAndTheLinePassedOver) {
  SmallTables tables(
      {"3上海 Shanghai", "1区 District", "1路 Road", "4号 No.", "9房 Room", "8村镇 Town",
       "1镇 Town", "1中关村大街 Zhongguancun Street", "7南路 South Road", "1巷 Lane"},
      kPinyin);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"区北路", "ComposeTermAfter (over 2)"},
      {"房山区902房", "ComposeTermAfter (over 5), ComposeAfterNumber"},
      {"号", "SpellRest (over 4)"},
      {"中关村大街", "ComposeTermAlone"},
      {"上海巷", "CarriesName, ComposeTermAfter"},
      {"上海 巷5号", "ComposeName, ComposeNumbered (over 10)"},
      {"宏村镇", "ComposeNameEnding"},
      {"上南路", "ComposeJoinedName"},
      {"颐堤港12B08", "SplitGluedNumber"},
      {"颐堤港", "SpellRest"},
  };
  for (const auto& [address, rules] : cases) EXPECT_EQ(tables.Rules(address), rules) << address;
}

TEST(KeywordKinds, ANamesDesignatorAndTheKeywordAfterItMakeALongerDesignator) {
  // 市人民医院 is the term for a city's hospital: with the city's name glued
  // in front, the name without "City", then that term; 街 and 道 make 街道.
  SmallTables tables(
      {"3天心市 Tianxin City", "3天心县 Tianxin County", "3上海 Shanghai",
       "1市人民医院 People's Hospital", "1县人民医院 County People's Hospital",
       "1人民医院 People's Hospital", "1市 City", "1县 County", "1路 Road", "4号 No."},
      kPinyin);
  tables.Expect({
      {"天心市人民医院", "Tianxin People's Hospital"},
      {"天心县人民医院", "Tianxin County People's Hospital"},
      {"黄浦路1号天心市人民医院", "Tianxin People's Hospital,No. 1,Huangpu Road"},
      {"天心市 人民医院", "People's Hospital,Tianxin City"},  // set apart: two parts
      {"上海人民医院", "Shanghai People's Hospital"},         // a name of one word
  });
}

TEST(KeywordKinds, ATermPutsTheNameWhereItsPlaceholderStands) {
  // "*" in a kind-1 term is where the name goes: the text in front, a name
  // carried in, or the part that a name line or another such term made
  // right in front of the keyword (an institution affiliated to a
  // university).
  SmallTables tables(
      {"3天心大学 Tianxin University", "3海淀省 Haidian Province", "3香港 Hong Kong",
       "3天心自治区 Tianxin Autonomous Region", "1大学 * University",
       "1附属医院 * Affiliated Hospital", "1附属一院 The First Affiliated Hospital of *",
       "1省政府 People's Government of * Province", "1政府 Government",
       "1自治区医院 Hospital of * Autonomous Region", "1医院 * Hospital", "1省 Province",
       "1自治区 Autonomous Region", "1区 District", "1路 Road", "4号 No.", "1巷 Lane",
       "3天心市 Tianxin City", "1颐堤酒店 Yidi %"},
      kPinyin);
  tables.Expect({
      {"静安附属医院", "Jing'an Affiliated Hospital"},
      {"黄浦大学附属一院", "The First Affiliated Hospital of Huangpu University"},
      {"天心大学附属医院", "Tianxin University Affiliated Hospital"},
      {"黄浦路1号黄浦大学附属一院",
       "The First Affiliated Hospital of Huangpu University,No. 1,Huangpu Road"},
      // Set apart, or after a street: parts of their own.
      {"黄浦大学 附属医院", "Affiliated Hospital,Huangpu University"},
      {"黄浦巷附属一院", "The First Affiliated Hospital,Huangpu Lane"},
      {"附属一院", "The First Affiliated Hospital"},
      // A name's designator (省, 自治区) and the keyword make the longer line.
      {"海淀省政府", "People's Government of Haidian Province"},
      {"黄浦路1号海淀省政府", "People's Government of Haidian Province,No. 1,Huangpu Road"},
      {"天心自治区医院", "Hospital of Tianxin Autonomous Region"},
      // "%": the name in front, else the city the address named before.
      {"静安颐堤酒店", "Yidi Jing'an"},
      {"天心市黄浦路1号颐堤酒店", "Yidi Tianxin,No. 1,Huangpu Road,Tianxin City"},
      {"黄浦路1号颐堤酒店", "Yidi,No. 1,Huangpu Road"},
      // After a number, a name of several words is no longer carried in and
      // spelled (Xianggang): it keeps its English; a place's name is no
      // institution's and stays a part of its own.
      {"黄浦路1号香港附属医院", "Affiliated Hospital,Hong Kong,No. 1,Huangpu Road"},
      {"黄浦路1号天心大学静安附属医院",
       "Jing'an Affiliated Hospital,Tianxin University,No. 1,Huangpu Road"},
  });
  EXPECT_EQ(tables.Rules("黄浦大学附属一院"), "ComposeTermAfter, ComposeAroundPart");
  // "* University" is a term of one word: with nothing in front, passed over,
  // but not glued to an institution's name, whose part it takes.
  EXPECT_EQ(tables.Rules("大学"), "SpellRest (over 5)");
  tables.Expect({{"天心大学医院", "Tianxin University Hospital"},
                 {"黄浦大学医院", "Huangpu University Hospital"},
                 {"天心大学 医院", "医院,Tianxin University"},
                 {"黄浦巷医院", "医院,Huangpu Lane"}});
}

TEST(KeywordKinds, AOneCharacterNameTakesTheDirectionOrNumberAfterIt) {
  SmallTables tables({"1区 District", "1路 Road", "1大街 Street", "7南路 South Road",
                      "7九路 9th Road", "7二路 2nd Road", "7东一大街 East 1st Street",
                      "7村 Village", "7南街 South Street", "7大道北段 North Section,Avenue"},
                     kPinyin);
  tables.Expect({
      // A longer name keeps the direction or number in English, as kind 1.
      {"中山南路", "Zhongshan South Road"},
      {"天心区中山九路", "Zhongshan 9th Road,Tianxin District"},
      {"南路", "Nan Road"},  // nothing in front: the direction is the name
      // One character is no name of its own: the keyword's characters up to
      // its designator line (路, 大街) join it.
      {"上南路", "Shangnan Road"},
      {"天心区下九路", "Xiajiu Road,Tianxin District"},
      {"文二路", "Wen'er Road"},
      {"天东一大街", "Tiandongyi Street"},
      // Without a designator line at its end, the whole keyword joins.
      {"宏村", "Hongcun Village"},
      {"上南街", "Shangnanjie South Street"},
      // A term of several parts: the last designates the name in front, the
      // others are smaller units of their own, and nothing is joined.
      {"天心大道北段", "North Section,Tianxin Avenue"},
      {"上大道北段", "North Section,Shang Avenue"},
      // Only a Chinese character glued to the keyword.
      {"上 南路", "Shang South Road"},
      {"3南路", "3 South Road"},
      {"Ａ九路", "Ａ 9th Road"},
      {"北京九路", "Beijing 9th Road"},
  });
}

TEST(KeywordKinds, ANameBeginsTheStreetOrBuildingItRunsOnInto) {
  SmallTables tables(
      {"1路 Road", "4号 No.", "4层 Floor", "3上海 Shanghai", "3西安 Xi'an", "3香港 Hong Kong",
       "1中心 Center", "7南路 South Road", "7九路 9th Road", "5， "},
      kPinyin);
  tables.Expect({
      // After a number, a name glued to the name of a building begins it:
      // its term when that is one word, else the name spelled.
      {"黄浦路1号上海天心中心3层", "Floor 3,Shanghai Tianxin Center,No. 1,Huangpu Road"},
      {"黄浦路1号上海中心", "Shanghai Center,No. 1,Huangpu Road"},
      {"黄浦路1号西安中心", "Xi'an Center,No. 1,Huangpu Road"},
      {"黄浦路1号香港天心中心", "Xianggang Tianxin Center,No. 1,Huangpu Road"},
      {"黄浦路1号上海天心南路", "Shanghai Tianxin South Road,No. 1,Huangpu Road"},
      {"黄浦路1号上海南路", "Shanghai South Road,No. 1,Huangpu Road"},
      // Before any number it is a place of its own, and so it is when
      // something parts it from what follows, or nothing follows.
      {"上海天心中心", "Tianxin Center,Shanghai"},
      {"黄浦路1号上海 天心中心", "Tianxin Center,Shanghai,No. 1,Huangpu Road"},
      {"黄浦路1号上海，天心中心", "Tianxin Center,Shanghai,No. 1,Huangpu Road"},
      {"黄浦路1号上海", "Shanghai,No. 1,Huangpu Road"},
      {"黄浦路1号上海天心", "Tianxin,Shanghai,No. 1,Huangpu Road"},
      // A number's designator after it makes no name.
      {"黄浦路1号上海天心2层", "Floor 2,Tianxin,Shanghai,No. 1,Huangpu Road"},
      // Anywhere, a numbered or direction street (kind 7) glued to a name
      // is named after it, and so is a designator of one word glued to a
      // name of one word; other designators only after a number.
      {"上海南路", "Shanghai South Road"},
      {"西安九路5号", "No. 5,Xi'an 9th Road"},
      {"上海中心", "Shanghai Center"},
      {"上海 南路", "Nan Road,Shanghai"},  // not glued: a street of its own
  });
}

TEST(KeywordKinds, ANameIsCarriedOnlyIntoThePassThatFollowsIt) {
  // A keyword of one byte counts only before the last byte of what is left,
  // and blanks and commas typed at the end leave with the first cut: the name
  // is judged by the pass that follows it, so it is never lost.
  SmallTables tables({"3上海 Shanghai", "7E East Road"}, kPinyin);
  tables.Expect({
      {"上海E", "E,Shanghai"},
      {"上海E,", "E,Shanghai"},
      {"上海E \r\n", "E,Shanghai"},
      {"上海E1", "1,Shanghai East Road"},
      {"上海E1, ", "1,Shanghai East Road"},
  });
}

const std::vector<std::string> kDivisionPinyin = {
    "北bei", "京jing", "市shi",  "西xi",   "城cheng", "区qu",     "菜cai",  "口kou",  "大da",
    "街jie", "东dong", "花hua",  "里li",   "长chang", "沙sha",    "天tian", "心xin",  "黄huang",
    "浦pu",  "路lu",   "镇zhen", "道dao",  "方fang",  "庄zhuang", "芳fang", "古gu",   "园yuan",
    "一yi",  "号hao",  "楼lou",  "桥qiao", "二er",    "八ba",     "新xin",  "丙bing", "外wai",
};

const std::vector<std::string> kDivisionKeys = {
    "3北京市 Beijing",   "3长沙 Changsha",
    "3方庄 Fangzhuang",  "1区 District",
    "1市 City",          "1镇 Town",
    "1街道 Subdistrict", "1大街 Street",
    "1路 Road",          "1北里 Beili",
    "7一区 Yiqu",        "4号楼 Building",
    "4号 No.",           "3天心区 Tianxin District",
    "7东街 East Street", "1街 Street",
    "1新区 New Area",    "3新街口 Xinjiekou",
};

TEST(KeywordKinds, ALargerUnitAfterASmallerOneIsPartOfAName) {
  SmallTables tables(kDivisionKeys, kDivisionPinyin);
  tables.Expect({
      // A city after a district, a district after a district: characters of
      // the street's or compound's name.
      {"北京市西城区菜市口大街", "Caishikou Street,Xicheng District,Beijing"},
      {"西城区东花市北里", "Donghuashi Beili,Xicheng District"},
      {"西城区黄浦区路", "Huangpuqu Road,Xicheng District"},
      {"天心新区东花市北里", "Donghuashi Beili,Tianxin New Area"},  // a new area is a district
      // A division typed again, as shop forms put the region in front of an
      // address that names it once more, is still that division.
      {"北京市西城区西城区菜市口大街",
       "Caishikou Street,Xicheng District,Xicheng District,Beijing"},
      // Smaller units after larger ones count, and so does a county-level
      // city after its prefecture's city or a subdistrict after its town.
      {"长沙市天心区", "Tianxin District,Changsha City"},
      {"天心市黄浦市", "Huangpu City,Tianxin City"},
      {"天心镇黄浦街道", "Huangpu Subdistrict,Tianxin Town"},
      // Before any division a city's designator counts wherever it stands.
      {"菜市口大街", "Kou Street,Cai City"},
      // A division is no name that a direction street continues; the street
      // named by its direction alone is spelled.
      {"天心区东街8号", "No. 8,Dong Street,Tianxin District"},
      {"长沙东街", "Changsha East Street"},
  });
}

TEST(KeywordKinds, AQuarterOfADistrictIsAPartOfItsOwn) {
  SmallTables tables(kDivisionKeys, kDivisionPinyin);
  tables.Expect({
      // Two characters or more before the next keyword: the quarter a
      // compound or street lies in, a part after it.
      {"西城区方庄芳古园一区28号楼", "Building 28,Fangguyuan Yiqu,Fangzhuang,Xicheng District"},
      {"西城区方庄芳古园", "Fangguyuan,Fangzhuang,Xicheng District"},
      // Nothing between: the name of the street it begins.
      {"西城区方庄路8号", "No. 8,Fangzhuang Road,Xicheng District"},
      {"西城区方庄", "Fangzhuang,Xicheng District"},
      // One character between, or text glued in front: part of a longer name.
      {"西城区方庄桥", "Fangzhuangqiao,Xicheng District"},
      {"西城区方庄桥路", "Fangzhuangqiao Road,Xicheng District"},
      {"西城区方庄里8号", "No. 8,Fangzhuangli,Xicheng District"},         // a number ends it
      {"西城区方庄里丙8号", "No. Bing 8,Fangzhuangli,Xicheng District"},  // and so does 丙8
      {"西城区大方庄路", "Dafangzhuang Road,Xicheng District"},
      // Spelled in the longer name, it is not cut by a keyword that ends
      // inside it (the 街 of 新街口), as it would be without its line.
      {"西城区新街口外大街", "Xinjiekouwai Street,Xicheng District"},
      {"西城区新街口大街", "Xinjiekou Street,Xicheng District"},
      // After a house number it begins a building's name.
      {"西城区8号方庄芳古园", "Fangzhuangfangguyuan,No. 8,Xicheng District"},
      // Glued to a name, it continues that name (北京国贸中心).
      {"西城区8号长沙方庄大街", "Changsha Fangzhuang Street,No. 8,Xicheng District"},
      // A blank or comma in front sets it apart as well.
      {"西城区 方庄芳古园", "Fangguyuan,Fangzhuang,Xicheng District"},
      // A bare city's name after a district follows the same rule.
      {"西城区长沙桥路", "Changshaqiao Road,Xicheng District"},
      // Before any district a name line is a part wherever it stands.
      {"大方庄芳古园", "Fangguyuan,Fangzhuang,Da"},
  });
}

TEST(KeywordKinds, TheSampleAddressKeepsItsResult) {
  SmallTables tables({"0中国 China", "0北京市 Beijing", "1区 District", "1路 Road", "1园 Garden",
                      "2号 No.", "0, "},
                     {"海hai", "淀dian", "青qing", "松song", "丽li", "景jing", "庄zhuang"});
  tables.Expect({{"中国北京市海淀区青松路丽景庄园,2号12B08\r\n",
                  "12B08,No. 2,Lijingzhuang Garden,Qingsong Road,Haidian District,Beijing,China"}});
}

TEST(TrailingPostcode, GoesAfterTheLargestUnitBeforeTheCountry) {
  SmallTables tables(
      {"6中国 China", "0北京市 Beijing", "1区 District", "1路 Road", "4号 No.", "5收货地址： "},
      kPinyin);
  const std::string road = "No. 1,Xikang Road,Haidian District,Beijing";
  tables.Expect({
      {"北京市海淀区西康路1号 210098", road + ",210098"},
      {"北京市海淀区西康路1号\t210098\r\n", road + ",210098"},
      {"北京市海淀区西康路1号210098", road + ",210098"},  // straight after 号
      {"北京市海淀区西康路1号，210098", road + ",210098"},
      {"北京市海淀区西康路1号,210098", road + ",210098"},
      {"北京市海淀区西康路1号　210098", road + ",210098"},
      {"北京市海淀区西康路1号 邮编：210098", road + ",210098"},
      {"北京市海淀区西康路1号邮编210098", road + ",210098"},
      {"北京市海淀区西康路1号 邮编: 210098", road + ",210098"},
      {"北京市海淀区西康路1号，邮政编码 210098", road + ",210098"},
      {"北京市海淀区西康路1号 ２１００９８", road + ",210098"},
      {"中国北京市海淀区西康路1号 邮编：210098", road + ",210098,China"},
      {"中国北京市 210098", "Beijing,210098,China"},
      {"中国 210098", "210098,China"},
      {"海淀区 210098", "Haidian District,210098"},
      {"西康 210098", "Xikang,210098"},
      {"收货地址：海淀区 210098", "Haidian District,210098"},
      {"张三收货地址：210098", "Zhangsan,210098"},
      // No postcode: a room number, seven digits, a number alone, a number
      // run on by a hyphen or a letter.
      {"西康路2号12B08", "12B08,No. 2,Xikang Road"},
      {"西康路1号 2100981", "2100981,No. 1,Xikang Road"},
      {"西康路1号 21009", "21009,No. 1,Xikang Road"},
      {"210098", "210098"},
      {" 210098 ", " 210098 "},
      {"西康路12-210098", "12-210098,Xikang Road"},
      {"西康路B210098", "B210098,Xikang Road"},
      {"西康路Ｂ210098", "Ｂ210098,Xikang Road"},  // full-width as well
      {"西康路１２－210098", "１２－210098,Xikang Road"},
      {"邮编：210098", "Youbian：210098"},
  });
}

TEST(TrailingPostcode, GoesAfterAPlaceTypedInFrontOfAName) {
  // A province typed without its designator, glued to a city's name, is the
  // largest unit; a name and telephone number set apart by a blank are not.
  SmallTables tables({"3黄浦市 Huangpu City", "1区 District"}, kPinyin);
  tables.Expect({
      {"西康黄浦市天心区 210098", "Tianxin District,Huangpu City,Xikang,210098"},
      {"张三 13800001111 黄浦市天心区 210098",
       "Tianxin District,Huangpu City,210098,Zhangsan 13800001111"},
      // (the ideographic blank has no reading in this small table)
      {"西康　黄浦市天心区 210098", "Tianxin District,Huangpu City,210098,Xikang　"},
  });
}

TEST(Apostrophes, GoBeforeASyllableThatBeginsWithAVowel) {
  SmallTables tables({}, kPinyin);
  tables.Expect({
      {"西安", "Xi'an"},
      {"延安", "Yan'an"},
      {"长安", "Chang'an"},
      {"西二旗", "Xi'erqi"},
      {"安西", "Anxi"},    // not at the start
      {"西 安", "Xi An"},  // only right after a spelled character
      {"3安", "3an"},      // not after digits
      {"a安", "Aan"},
      {"重安", "(Zhong'an Chong'an)"},  // in each of the words to choose from
      {"安尔", "An'er"},
      {"吕安", "Lü'an"},        // ü ends a syllable as any letter does
      {"二〇二", "Erling'er"},  // 〇 is a character of written numbers
      {"Ａ安", "Ａan"},         // a full-width letter is no syllable
  });
}

}  // namespace
}  // namespace addr2en
