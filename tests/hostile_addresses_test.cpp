// Addresses no one would type: every byte sequence converts, and no byte of
// it is lost or split but by the rules (kind 0 drops the text before its
// keyword, cuts trim, comma runs merge).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addr2en/converter.h"
#include "support/reference_model.h"
#include "support/test_support.h"

namespace addr2en {
namespace {

using test::Gbk;

const char* const kKeyLines =
    "0中国 China\r\n0北京市 Beijing\r\n1区 District\r\n1路 Road\r\n"
    "2号 No.\r\n0, \r\n";
const char* const kPyLines = "海hai\r\n淀dian\r\n青qing\r\n松song\r\n";

class HostileAddresses : public ::testing::Test {
 protected:
  std::string Convert(const std::string& address) const {
    return AddressToEnglish(py_, key_, address);
  }

  test::TempDir dir_;
  std::string key_ = dir_.Write("key.txt", Gbk(kKeyLines));
  std::string py_ = dir_.Write("py.txt", Gbk(kPyLines));
  std::string empty_ = dir_.Write("empty.txt", "");
};

TEST_F(HostileAddresses, ShortAndOddAddresses) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string address;
    std::string english;
  };
  const std::vector<Case> cases = {
      {"empty", "", ""},
      {"one letter", "a", "A"},
      {"one comma: a keyword at the last byte is not cut", ",", ","},
      {"one lead byte", "\xB1", "\xB1"},
      {"one NUL byte", "\0"s, "\0"s},
      {"blanks and line breaks only", " \r\n\t\r\n ", " \r\n\t\r\n "},
      {"NUL bytes inside a piece stay", Gbk("海") + "\0"s + Gbk("淀区"), "Hai\0dian District"s},
      {"NUL bytes after a keyword go with the cut", Gbk("中国") + "\0\0"s, "China"},
      {"a lead byte in front shifts the characters: no keyword on a boundary, nothing lost",
       "\x81"s + Gbk("海淀区"), "\x81"s + Gbk("海淀区")},
      {"a lone lead byte at the end", Gbk("海淀区") + "\xB1", "\xB1,Haidian District"},
      {"a four-byte character stays whole", Gbk("𠀀路"), Gbk("𠀀") + " Road"},
      {"an unfinished four-byte character is three bytes", "\x81\x30\x81", "\x81\x30\x81"},
      {"a keyword straddling two characters is no keyword",  // 北京 holds the bytes B1 BE
       Gbk("北京"), Gbk("北京")},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.address), c.english) << c.what;
}

TEST_F(HostileAddresses, EveryByteValueConvertsAsThePlainModelDoes) {
  std::string ascending;
  for (int b = 0; b < 256; ++b) ascending += static_cast<char>(b);
  const std::string descending(ascending.rbegin(), ascending.rend());
  const auto keyLines = reference::SplitLines(Gbk(kKeyLines));
  const auto pyLines = reference::SplitLines(Gbk(kPyLines));
  for (const std::string& address : {ascending, descending, ascending + Gbk("海淀区")}) {
    EXPECT_EQ(Convert(address), reference::AddressToEnglish(pyLines, keyLines, address));
    // Without tables every byte comes back as it was.
    EXPECT_EQ(AddressToEnglish(empty_, empty_, address), address);
  }
}

TEST_F(HostileAddresses, TenMegabyteAddresses) {
  constexpr std::size_t kSize = 10 * 1024 * 1024;

  // One pass per district: a million and more pieces, in reverse order.
  std::string districts;
  std::string expected;
  const std::string district = Gbk("海淀区");
  while (districts.size() + district.size() <= kSize) {
    districts += district;
    expected += expected.empty() ? "Haidian District" : ",Haidian District";
  }
  EXPECT_EQ(Convert(districts), expected);

  // No keyword at all: one piece, spelled whole.
  const std::string letters(kSize, 'x');
  EXPECT_EQ(Convert(letters), "X" + letters.substr(1));

  // NUL bytes by the megabyte before a keyword of kind 0 are dropped with it.
  EXPECT_EQ(Convert(std::string(kSize, '\0') + Gbk("中国")), "China");
}

}  // namespace
}  // namespace addr2en
