#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "addr2en/errors.h"
#include "pinyin_table.h"
#include "support/test_support.h"
#include "text.h"

namespace addr2en {
namespace {

using namespace detail;  // the engine's internals under test

using test::Gbk;

// A pinyin table from UTF-8 lines, written in GBK with CR LF.
PinyinTable TableOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += Gbk(line) + "\r\n";
  return PinyinTable::FromLines(LineList::FromText(text));
}

TEST(PinyinTable, ReadingsOfACharacterMergeInFileOrder) {
  struct Case {
    std::vector<std::string> readings;
    std::string contribution;
  };
  const std::vector<Case> cases = {
      {{"bei"}, "bei"},
      {{"qu", "ou"}, "(qu ou)"},
      {{"zhong", "zhong"}, "zhong"},
      {{"hu", "huo"}, "huo"},  // a reading inside another is swallowed
      {{"huo", "hu"}, "huo"},
      {{"e", "he"}, "he"},
      {{"he", "huo", "hu", "hai"}, "(he huo hai)"},
      {{"hu", "he", "huo"}, "(hu he huo)"},
      {{"xing hang"}, "(xing hang)"},
      {{"a", "e", "ae"}, "(a e ae)"},
      {{"", "zhong"}, "zhong"},
      {{"zhong", ""}, "(zhong )"},
      {{"zhong", "", "chong"}, "(zhong  chong)"},
      {{" \tzhong \t"}, "zhong"},  // blanks and tabs around a reading go
      {{""}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const std::string& r : c.readings) lines.push_back("重" + r);
    const PinyinTable table = TableOf(lines);
    const std::string key = Gbk("重");
    const std::string* found =
        table.Find(static_cast<unsigned char>(key[0]), static_cast<unsigned char>(key[1]));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, c.contribution) << ::testing::PrintToString(c.readings);
  }
}

// Thousands of readings for one character (a wrong file loaded as the
// table, say) are merged with an index beside the collection once it is
// large: the result must be the one-by-one merge's, through every way a
// reading can go (appended, swallowed, taking the collection's place).
TEST(PinyinTable, ManyReadingsOfOneCharacterMergeAsOneByOne) {
  std::mt19937 random(5);
  const std::string alphabet = "abcdefgh ij";
  const auto word = [&](std::size_t longest) {
    std::string text;
    for (std::size_t n = 1 + random() % longest; n > 0; --n)
      text += alphabet[random() % alphabet.size()];
    // Readings are trimmed of blanks at either end.
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  for (int round = 0; round < 4; ++round) {
    std::string text;
    std::string expected;
    for (int line = 0; line < 5000; ++line) {
      std::string reading;
      switch (random() % 10) {
        case 0:  // a piece of what is collected so far
          if (!expected.empty()) {
            const std::size_t at = random() % expected.size();
            reading = expected.substr(at, 1 + random() % 40);
          }
          break;
        case 1:  // what is collected so far and more: it takes its place
          if (random() % 20 == 0) reading = word(3) + expected + word(3);
          break;
        case 2:  // a reading seen before
          reading = expected.substr(0, expected.find(' '));
          break;
        default:
          reading = word(round < 2 ? 12 : 60);
      }
      while (!reading.empty() && reading.front() == ' ') reading.erase(0, 1);
      while (!reading.empty() && reading.back() == ' ') reading.pop_back();
      text += "\xB1\xB1" + reading + "\r\n";
      MergeReading(expected, reading);
    }
    ASSERT_GT(expected.size(), std::size_t{16384});  // indexed, and made anew as it grew
    const PinyinTable table = PinyinTable::FromLines(LineList::FromText(text));
    const std::string* contribution = table.Find(0xB1, 0xB1);
    ASSERT_NE(contribution, nullptr);
    EXPECT_EQ(*contribution,
              expected.find(' ') == std::string::npos ? expected : "(" + expected + ")");
  }
}

TEST(PinyinTable, Transliterates) {
  const PinyinTable table =
      TableOf({"北bei", "京jing", "号 hao", "区qu", "区ou", "空", " 东dong", "西", "西xi"});
  struct Case {
    std::string text;  // UTF-8, converted to GBK
    std::string result;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"abc", "Abc"},
      {"12B08", "12B08"},
      {"北京", "Beijing"},
      {"2号", "2hao"},
      {"区京", "(Qujing Oujing)"},  // the word, once for each reading
      {"北空京", "Beijing"},        // a character whose readings are empty is dropped
      {"东", "东"},                 // a line with a blank before its character never matches
      {"西", "Xi"},
      {"北 京\r\n", "Bei Jing\r\n"},  // a word after a blank gets its capital
      {"北 abc", "Bei abc"},          // Latin letters stay as typed
      {"北，１２", "Bei，１２"},      // characters the table does not list are kept
  };
  for (const Case& c : cases) EXPECT_EQ(table.Transliterate(Gbk(c.text)), Gbk(c.result)) << c.text;
}

// A reader chooses between words, not between syllables in the middle of
// one: the word that holds a character of several readings is written once
// for each, capitalised where the text begins with it.
TEST(PinyinTable, OffersTheWholeWordForEachReading) {
  const PinyinTable table = TableOf({"重zhong", "重chong", "行xing", "行hang", "安an", "崖ya",
                                     "闵min", "多duo duo2", "三san", "Ａa", "Ａb", "东dong"});
  struct Case {
    std::string text;  // UTF-8, converted to GBK
    std::string result;
  };
  const std::vector<Case> cases = {
      {"重崖", "(Zhongya Chongya)"},
      {"闵行", "(Minxing Minhang)"},    // the choice is not only at the start
      {"重安", "(Zhong'an Chong'an)"},  // each word keeps its apostrophe
      {"东重安", "(Dongzhong'an Dongchong'an)"},
      {"A重崖", "A(zhongya chongya)"},  // no capital inside the text
      {"重崖 东", "(Zhongya Chongya) Dong"},
      {"东 重崖", "Dong (Zhongya Chongya)"},
      {"东,重崖", "Dong,(zhongya chongya)"},
      {"重行", "(Zhongxing Chongxing Zhonghang Chonghang)"},
      {"多", "(Duo Duo2)"},  // a reading with a blank inside is two
      // More than four words to read through: each character keeps its own.
      {"重行三重", "(zhong chong)(xing hang)san(zhong chong)"},
      // Only Chinese characters make a word; a full-width letter stays apart.
      {"重Ａ行", "(Zhong Chong)(a b)(xing hang)"},
      {"重崖1号", "(Zhongya Chongya)1号"},
  };
  for (const Case& c : cases) EXPECT_EQ(table.Transliterate(Gbk(c.text)), Gbk(c.result)) << c.text;
}

TEST(PinyinTable, WalksWholeCharactersAndNeverSplitsOne) {
  // A table line for every pair of bytes the walk could wrongly take.
  const PinyinTable table = TableOf({"北bei"});
  const std::string bei = Gbk("北");
  const std::string gbkOnly = "\x81\x40";           // lead byte below 0xA1
  const std::string fourByte = "\x81\x30\x81\x30";  // GB18030 four-byte character
  const std::string oddTail = "\xB1";               // lone lead byte at the end
  EXPECT_EQ(table.Transliterate(gbkOnly + bei), gbkOnly + "bei");
  EXPECT_EQ(table.Transliterate(fourByte + bei + oddTail), fourByte + "bei" + oddTail);
  // The second byte of 丂 and the first of 北 would form a pair byte by byte.
  const PinyinTable shifted = PinyinTable::FromLines(
      LineList::FromText(std::string("\x40\xB1") + "x\r\n" + "\xB1\xB1y\r\n"));
  EXPECT_EQ(shifted.Transliterate(gbkOnly + "\xB1\xB1"), gbkOnly + "y");
}

TEST(HanziToPinyin, ReadsItsTableAtEveryCall) {
  const test::TempDir dir;
  const std::string path = dir.Write("py.txt", Gbk("北bei\r\n"));
  EXPECT_EQ(HanziToPinyin(path, Gbk("北")), "Bei");
  dir.Write("py.txt", Gbk("北bai\r\n"));
  EXPECT_EQ(HanziToPinyin(path, Gbk("北")), "Bai");

  const std::string missing = (dir.path() / "none.txt").string();
  EXPECT_THROW(HanziToPinyin(missing, ""), EFOpenError);  // also for an empty text
}

TEST(CapitalizeFirst, OnlyALowercaseFirstByteChanges) {
  EXPECT_EQ(CapitalizeFirst("abc"), "Abc");
  EXPECT_EQ(CapitalizeFirst("z"), "Z");
  EXPECT_EQ(CapitalizeFirst("Abc"), "Abc");
  EXPECT_EQ(CapitalizeFirst("(qu ou)"), "(qu ou)");
  EXPECT_EQ(CapitalizeFirst("\xE1x"), "\xE1x");
  EXPECT_EQ(CapitalizeFirst(""), "");
}

}  // namespace
}  // namespace addr2en
