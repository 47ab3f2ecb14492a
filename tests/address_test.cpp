#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addr2en/converter.h"
#include "addr2en/errors.h"
#include "support/test_support.h"

namespace addr2en {
namespace {

using test::Gbk;

const std::vector<std::string> kExampleKeys = {
    "0中国 China", "0北京市 Beijing", "1区 District", "1路 Road", "1园 Garden", "2号 No.", "0, ",
};
const std::vector<std::string> kExamplePinyin = {
    "海hai",    "淀dian", "青qing", "松song",  "丽li",   "景jing",
    "庄zhuang", "和he",   "平ping", "中zhong", "朝chao", "阳yang",
};

// Table files written from UTF-8 lines as GBK with CR LF.
class Tables {
 public:
  explicit Tables(const std::vector<std::string>& keys = kExampleKeys,
                  const std::vector<std::string>& pinyin = kExamplePinyin) {
    key = dir.Write("key.txt", Join(keys));
    py = dir.Write("py.txt", Join(pinyin));
  }
  static std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += Gbk(line) + "\r\n";
    return text;
  }
  std::string Convert(const std::string& utf8Address) const {
    return AddressToEnglish(py, key, Gbk(utf8Address));
  }

  test::TempDir dir;
  std::string key;
  std::string py;
};

TEST(AddressToEnglish, TheSampleAddress) {
  const Tables tables;
  EXPECT_EQ(tables.Convert("中国北京市海淀区青松路丽景庄园,2号12B08\r\n"),
            "12B08,No. 2,Lijingzhuang Garden,Qingsong Road,Haidian District,Beijing,China");
}

TEST(AddressToEnglish, CutsJoinsAndCommas) {
  struct Case {
    std::string address;
    std::string english;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"abc def ", "Abc def "},  // no keyword: spelled whole, untrimmed
      {" \r\n ", " \r\n "},
      {"abc中国", "China"},  // text before a kind-0 keyword is dropped
      // A designator of one word with nothing in front stands for no unit:
      // it is passed over and spelled with what follows, never left bare.
      {"区", "区"},
      {"号", "号"},
      // A one-byte keyword at the last byte is not found, but a comma at the
      // end goes with the trimming after a cut...
      {"中国,", "China"},
      {"中国, ,\r\n", "China"},
      {"北京市海淀,", "Haidian,Beijing"},
      {"北京市,海淀区,,", "Haidian District,Beijing"},
      {"abc,", "Abc,"},  // ...and without a cut the address is spelled whole
      {"北京市,,,海淀区", "Haidian District,Beijing"},
      {"中国\r\n北京市\r\n", "Beijing,China"},
      {"海淀\r\n区", "Haidian District"},  // blanks and breaks before a designator go
      {"\r\n海淀区", "Haidian District"},
  };
  const Tables tables;
  for (const Case& c : cases) EXPECT_EQ(tables.Convert(c.address), Gbk(c.english)) << c.address;
}

TEST(AddressToEnglish, EarliestKeywordWinsAndTheEarlierLineBreaksTies) {
  const Tables tables({"0北京 Beijing", "0北京市 Beijing City", "1市 City"});
  // 北京 and 北京市 begin together: the earlier line wins; the 市 left over
  // begins the next name rather than standing bare.
  EXPECT_EQ(tables.Convert("北京市海淀"), Gbk("市") + "haidian,Beijing");
  const Tables shorterFirst({"1区 District", "0海淀区 Haidian District"});
  EXPECT_EQ(shorterFirst.Convert("海淀区"), "Haidian District");  // 海淀区 begins first
  const Tables noCommaLine({"1区 District"});
  EXPECT_EQ(noCommaLine.Convert("海,,淀区"), "Hai,dian District");  // typed commas collapse too
  const Tables digitOnly({"1 Road", "1路 Road"});
  EXPECT_EQ(digitOnly.Convert("青松路"), "Qingsong Road");  // an empty keyword never matches
}

TEST(AddressToEnglish, KeywordsMatchWholeCharactersOnly) {
  // Byte by byte, 街 (BD D6) lies across 平中 (C6 BD D6 D0).
  const Tables tables({"1街 Street", "1路 Road"});
  EXPECT_EQ(tables.Convert("和平中路"), "Hepingzhong Road");
  // A one-byte keyword inside a two-byte character does not match either.
  const Tables trailByte({"1\x40 At", "1路 Road"}, {});
  EXPECT_EQ(AddressToEnglish(trailByte.py, trailByte.key, "\x81\x40" + Gbk("路")), "\x81\x40 Road");
}

TEST(AddressToEnglish, MalformedKeywordLines) {
  struct Case {
    std::string keyFile;  // raw bytes
    std::string message;
  };
  const std::string qu = Gbk("区");
  const std::vector<Case> cases = {
      {"1" + qu + "District\r\n", "'' is not a valid integer value"},  // no blank
      {" 1" + qu + " District\r\n", "'' is not a valid integer value"},
      {"1" + qu + " District\r\n\r\n", "'' is not a valid integer value"},  // empty line
      {"A" + qu + " District\r\n", "'A' is not a valid integer value"},
      {qu + " District\r\n", "'\xC7' is not a valid integer value"},
      {"\xEF\xBB\xBF"
       "1" +
           qu + " District\r\n",
       "'\xEF' is not a valid integer value"},
      {"1" + qu + " District\r\nX a\r\nY b\r\n", "'X' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    const test::TempDir dir;
    const std::string key = dir.Write("key.txt", c.keyFile);
    const std::string missingPy = (dir.path() / "py.txt").string();
    // The malformed line is found before the pinyin table is opened.
    try {
      AddressToEnglish(missingPy, key, Gbk("海淀区"));
      ADD_FAILURE() << "no failure for " << ::testing::PrintToString(c.keyFile);
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
    EXPECT_EQ(AddressToEnglish(missingPy, key, ""), "");  // an empty address never parses
  }
}

TEST(AddressToEnglish, FailsOnTablesThatCannotBeOpenedInOrder) {
  const Tables tables;
  const std::string missing = (tables.dir.path() / "missing.txt").string();
  EXPECT_THROW(AddressToEnglish(tables.py, missing, ""), EFOpenError);
  try {
    AddressToEnglish(missing, tables.key, Gbk("海淀区"));
    ADD_FAILURE();
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.what(), "Cannot open file " + missing);
  }
  // An empty text before a kind-1 keyword is still spelled, so the table is opened.
  EXPECT_THROW(AddressToEnglish(missing, tables.key, Gbk("区")), EFOpenError);
  // Only kind-0 keywords: the pinyin table is never needed.
  EXPECT_EQ(AddressToEnglish(missing, tables.key, Gbk("中国北京市")), "Beijing,China");
}

TEST(AddressToEnglish, ReadsEditedTablesAtTheNextCall) {
  Tables tables;
  EXPECT_EQ(tables.Convert("海淀区"), "Haidian District");
  tables.dir.Write("key.txt", Tables::Join({"1区 Qu"}));
  tables.dir.Write("py.txt", Tables::Join({"海hai4", "淀dian4"}));
  EXPECT_EQ(tables.Convert("海淀区"), "Hai4dian4 Qu");
}

}  // namespace
}  // namespace addr2en
