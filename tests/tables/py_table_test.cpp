// Checks of the shipped pinyin table data/tables/py.txt: what every user's address
// is spelled with. The engine's merge rule is tested elsewhere; here the
// table must give it nothing to swallow.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "line_list.h"
#include "pinyin_table.h"
#include "support/test_support.h"
#include "text.h"

namespace addr2en {
namespace {

using namespace detail;  // the engine's internals under test

using test::Gbk;

// Ideographs of GBK that Unihan gives no Mandarin reading: Japanese-only forms
// the table leaves out, so that they are copied unchanged.
constexpr const char* kUnreadIdeographs = "桛烪﨎﨏﨓﨔﨟﨡﨣﨤﨧﨨﨩";

// The code point of a two-byte GBK character, or 0 when it has none.
std::uint32_t CodePointOf(unsigned char lead, unsigned char trail) {
  iconv_t cd = iconv_open("UTF-32LE", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GB18030 converter");
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[4] = {};
  char* src = in;
  char* dst = reinterpret_cast<char*>(out);
  std::size_t srcLeft = 2;
  std::size_t dstLeft = 4;
  const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1) || dstLeft != 0) return 0;
  return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<std::uint32_t>(out[3]) << 24);
}

bool IsIdeograph(std::uint32_t cp) {
  return (cp >= 0x4E00 && cp <= 0x9FA5) || (cp >= 0xF900 && cp <= 0xFAFF) || cp == 0x3007;
}

// Lower-case ASCII letters and ü, at least one.
bool IsSyllable(std::string_view reading) {
  const std::string uUmlaut = Gbk("ü");
  if (reading.empty()) return false;
  for (std::size_t i = 0; i < reading.size();) {
    if (reading.substr(i, 2) == uUmlaut) {
      i += 2;
    } else if (reading[i] >= 'a' && reading[i] <= 'z') {
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// The readings of every character of the shipped table, in file order.
class ShippedPyTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const LineList lines = LineList::Load(ADDR2EN_PY_TABLE);
    for (std::size_t i = 0; i < lines.Count(); ++i) {
      const std::string_view line = lines[i];
      ASSERT_GE(line.size(), 2u) << "line " << i + 1;
      const auto lead = static_cast<unsigned char>(line[0]);
      const auto trail = static_cast<unsigned char>(line[1]);
      ASSERT_TRUE(lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F)
          << "line " << i + 1 << " does not begin with a two-byte character";
      ASSERT_EQ(Trimmed(line.substr(2)), line.substr(2)) << "line " << i + 1 << " has blanks";
      readings_[(lead << 8) | trail].emplace_back(line.substr(2));
    }
  }
  static std::map<unsigned, std::vector<std::string>> readings_;
};

std::map<unsigned, std::vector<std::string>> ShippedPyTable::readings_;

TEST_F(ShippedPyTable, ListsEveryIdeographOfGbkWithSyllablesOnly) {
  const std::string unread = Gbk(kUnreadIdeographs);
  int missing = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F || !IsIdeograph(CodePointOf(lead, trail))) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      const auto found = readings_.find((lead << 8) | trail);
      bool left_out = false;
      for (std::size_t i = 0; i + 1 < unread.size(); i += 2)
        left_out |= unread.substr(i, 2) == code;
      if (left_out) {
        EXPECT_EQ(found, readings_.end()) << "now has a reading; drop it from the exceptions";
        continue;
      }
      if (found == readings_.end()) {
        ++missing;
        ADD_FAILURE() << "no line for " << std::hex << lead << trail;
        continue;
      }
      for (const std::string& reading : found->second) {
        EXPECT_TRUE(IsSyllable(reading)) << std::hex << lead << trail << ": '" << reading << "'";
      }
    }
  }
  EXPECT_EQ(missing, 0);
}

TEST_F(ShippedPyTable, NoReadingLiesInsideAnotherOfItsCharacter) {
  // The merge keeps only the longer of two such readings: da and dai would
  // spell every 大 as dai. An empty reading beside others shows as a blank.
  for (const auto& [code, readings] : readings_) {
    for (std::size_t i = 0; i < readings.size(); ++i) {
      if (readings.size() > 1) {
        EXPECT_FALSE(readings[i].empty()) << std::hex << code;
      }
      for (std::size_t j = 0; j < readings.size(); ++j) {
        if (i == j) continue;
        EXPECT_FALSE(readings[i] == readings[j] || Contains(readings[i], readings[j]))
            << std::hex << code << ": '" << readings[j] << "' inside '" << readings[i] << "'";
      }
    }
  }
}

TEST_F(ShippedPyTable, SymbolsReadAsOneAsciiMarkOrNothing) {
  for (const auto& [code, readings] : readings_) {
    if (IsIdeograph(CodePointOf(code >> 8, code & 0xFF))) continue;
    ASSERT_EQ(readings.size(), 1u) << std::hex << code;
    for (const char byte : readings.front()) {
      EXPECT_TRUE(byte > 0x20 && byte < 0x7F) << std::hex << code << ": " << readings.front();
    }
  }
}

TEST(ShippedPyTableSpelling, TellingNamesAndForms) {
  const PinyinTable table = PinyinTable::Load(ADDR2EN_PY_TABLE);
  struct Case {
    std::string text;  // UTF-8, converted to GBK on both sides
    std::string result;
  };
  const std::vector<Case> cases = {
      {"大连", "Dalian"},  // da, never swallowed by dai
      {"和平", "Heping"},  // no literary huo beside he
      {"重", "(Zhong Chong)"},
      {"行", "(Xing Hang)"},
      {"重崖镇", "(Zhongyazhen Chongyazhen)"},  // the word to choose, never "(zhong chong)ya"
      {"长沙", "Changsha"},                     // the reading names take
      {"成都", "Chengdu"},                      // not the adverb dou
      {"地区", "Diqu"},                         // not the suffix de
      {"塘厦", "Tangxia"},                      // xia as in names; 大厦 and 商厦 are keywords
      {"朝阳", "Chaoyang"},
      {"库尔勒", "Ku'erle"},
      {"绿", "Lü"},
      {"長樂", "Changle"},  // traditional forms read as their simplified twins
      {"１２号", "12hao"},  // full-width digits keep the number
      {"Ａ座", "Azuo"},
      {"二〇一", "Erlingyi"},
      {"北京，东城", "Beijingdongcheng"},  // dividing marks vanish
      {"（东门）", "(dongmen)"},
      {"1～3号", "1-3hao"},
      {"№5", "No.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(table.Transliterate(Gbk(c.text)), Gbk(c.result)) << c.text;
}

}  // namespace
}  // namespace addr2en
