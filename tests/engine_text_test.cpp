#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addr2en/errors.h"
#include "addr2en/gbk.h"
#include "keyword_table.h"
#include "line_list.h"
#include "support/test_support.h"
#include "text.h"

namespace addr2en {
namespace {

using namespace detail;  // the engine's internals under test

using namespace std::string_literals;

TEST(Text, TrimmedRemovesControlBytesAndBlanksOnlyAtTheEnds) {
  EXPECT_EQ(Trimmed(" \t\r\na b\x01\x20"s), "a b");
  EXPECT_EQ(Trimmed("\x00\x7F\x00"s), "\x7F");  // 0x7F and up stay
  EXPECT_EQ(Trimmed("\xA1\xA1"s), "\xA1\xA1");  // ideographic blank stays
  EXPECT_EQ(Trimmed(" \r\n "), "");
}

TEST(Text, PositionOfIsOneBasedAndZeroForEmptyOrAbsent) {
  EXPECT_EQ(PositionOf("b", "abcb"), 2u);
  EXPECT_EQ(PositionOf("A", "abc"), 0u);  // exact bytes
  EXPECT_EQ(PositionOf("", "abc"), 0u);
  EXPECT_EQ(PositionOf("abcd", "abc"), 0u);
  EXPECT_EQ(PositionOf("x", ""), 0u);
}

TEST(Gbk, CharactersAreDividedFromTheFirstByte) {
  struct Case {
    std::string text;
    std::vector<std::size_t> lengths;
  };
  const std::vector<Case> cases = {
      {"a\xD6\xD0", {1, 2}},               // ASCII, GB2312
      {"\x81\x40\xFE\xFE", {2, 2}},        // GBK extension area, both ends
      {"\x81\x30\x81\x30z", {4, 1}},       // four-byte character
      {"\x81\x30\x81", {1, 1, 1}},         // cut-off four-byte sequence
      {"\x81\x7F\x80\xFF", {1, 1, 1, 1}},  // 0x7F is no trail; 0x80, 0xFF no lead
      {"\xD6", {1}},                       // lone lead byte at the end
      {"\xD6 \xD0\xD0", {1, 1, 2}},        // a blank is never a trail
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < c.text.size(); i += lengths.back()) {
      lengths.push_back(CharLengthAt(c.text, i));
    }
    EXPECT_EQ(lengths, c.lengths) << ::testing::PrintToString(c.text);
  }
}

TEST(Errors, MessagesAndTheClosingPeriodRule) {
  EXPECT_STREQ(EFOpenError("/t/key.txt").what(), "Cannot open file /t/key.txt");
  EXPECT_STREQ(EConvertError("A").what(), "'A' is not a valid integer value");
  EXPECT_STREQ(EConvertError("").what(), "'' is not a valid integer value");

  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Cannot open file key.txt", "Cannot open file key.txt."},
      {"ends in a digit 7", "ends in a digit 7."},
      {"ends in \xD6\xD0", "ends in \xD6\xD0."},  // double-byte character
      {"already.", "already."},
      {"bang!", "bang!"},
      {"paren)", "paren)"},
      {"hyphen-", "hyphen-"},
      {"blank ", "blank "},
      {"slash/", "slash/."},  // 0x2F is above '.'
      {"", ""},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(WithClosingPeriod(message), shown);
}

TEST(LineList, BreaksAndTheEndOfTheText) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"\0abc"s, {}},
      {"ab\0c\nd"s, {"ab"}},
      {"\xEF\xBB\xBFx \t\r\ny", {"\xEF\xBB\xBFx \t", "y"}},  // nothing trimmed or removed
      {"x\nx\n\n", {"x", "x", ""}},
  };
  for (const Case& c : cases) {
    const LineList list = LineList::FromText(c.text);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.Count(); ++i) lines.emplace_back(list[i]);
    EXPECT_EQ(lines, c.lines) << ::testing::PrintToString(c.text);
  }
}

// Lines of every length up to a few words, ended by each kind of break, so
// that breaks fall at every offset of the words the splitter reads at once;
// bytes one bit away from CR and LF (0x0B, 0x0C, 0x8A, 0x8D) are no breaks.
// A text with LF breaks only takes a road of its own.
TEST(LineList, BreaksAtEveryOffset) {
  const std::string fill =
      "\x0B\x8A\x0C\x8D\xD6\xD0"
      "ab";
  for (const std::vector<std::string>& breaks :
       {std::vector<std::string>{"\n", "\r", "\r\n"}, std::vector<std::string>{"\n"}}) {
    std::string text;
    std::vector<std::string> expected;
    for (std::size_t length = 0; length < 40; ++length) {
      std::string line;
      for (std::size_t k = 0; k < length; ++k) line += fill[k % fill.size()];
      expected.push_back(line);
      text += line + breaks[length % breaks.size()];
    }
    const LineList list = LineList::FromText(text);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.Count(); ++i) lines.emplace_back(list[i]);
    EXPECT_EQ(lines, expected) << breaks.size() << " kinds of break";
  }
}

TEST(LineList, LoadsFilesAndRefusesWhatIsNoReadableFile) {
  const test::TempDir dir;
  const std::string file = dir.Write("t.txt", "one\r\ntwo");
  const LineList list = LineList::Load(file);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[1], "two");

  for (const std::string& path : {(dir.path() / "missing.txt").string(), dir.path().string(),
                                  std::string("relative/missing.txt")}) {
    try {
      LineList::Load(path);
      ADD_FAILURE() << path;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);  // path as passed
      EXPECT_EQ(error.path(), path);
    }
  }
}

// The keyword index is sized for tables of two-byte characters with shared
// beginnings. Single-byte keywords that share little make more edges than
// it was sized for: it has to grow while they go in, and lose none of them.
TEST(KeywordTable, KeywordsBeyondTheExpectedCountAreAllFound) {
  std::string text;
  std::vector<std::string> keywords;
  for (int i = 0; i < 4000; ++i) {
    std::string keyword(1, static_cast<char>('a' + i % 26));
    for (int n = i; n > 0; n /= 26) keyword += static_cast<char>('A' + n % 26);
    keyword += '~';
    keywords.push_back(keyword);
    text += "1" + keyword + " T" + std::to_string(i) + "\n";
  }
  const KeywordTable table = KeywordTable::FromText(text);
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    EXPECT_EQ(table.LineOf(keywords[i]), i) << keywords[i];
    const auto match = table.FindFirst("#" + keywords[i] + "#");
    ASSERT_TRUE(match.has_value()) << keywords[i];
    EXPECT_EQ(match->position, 1u);
    EXPECT_EQ(match->line, i);
  }
  EXPECT_FALSE(table.LineOf("zZZZZZ~").has_value());
}

}  // namespace
}  // namespace addr2en
