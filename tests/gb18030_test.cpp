// The codec against the C library's converter its table was made from, on
// every code point, every two-byte and four-byte code and random text; and
// the contract of each function where it matters: refusals and where they
// are reported, U+FFFD for malformed bytes, appending.
#include "addr2en/gb18030.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/system_gb18030.h"

namespace addr2en {
namespace {

using test::SystemGb18030;
using test::Utf8Of;

std::string Printable(std::string_view bytes) { return ::testing::PrintToString(bytes); }

TEST(Gb18030Codec, EveryCodePointAgreesWithTheSystemConverter) {
  SystemGb18030 system;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp == 0xD800) cp = 0xE000;  // surrogates are no characters; see the refusals below
    const std::string text = Utf8Of(cp);
    const auto gb = Utf8ToGb18030(text);
    ASSERT_EQ(gb, system.ToGb18030(text)) << std::hex << static_cast<std::uint32_t>(cp);
    // Each code goes back to its character.
    if (gb) {
      ASSERT_EQ(Gb18030ToUtf8(*gb), text) << std::hex << static_cast<std::uint32_t>(cp);
    }
  }
}

TEST(Gb18030Codec, EveryByteAndBytePairAgreesWithTheSystemConverter) {
  SystemGb18030 system;
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned b = 0; b < 256; ++b) {
      // Followed by nothing, by a byte that pairs with nothing, by a lead
      // byte and by a digit (which makes a four-byte code of some pairs).
      for (const char* after : {"", "x", "\x81", "\x30"}) {
        const std::string text = std::string{static_cast<char>(a), static_cast<char>(b)} + after;
        ASSERT_EQ(Gb18030ToUtf8(text), system.ToUtf8(text)) << Printable(text);
      }
    }
  }
}

TEST(Gb18030Codec, EveryFourByteCodeAgreesWithTheSystemConverter) {
  SystemGb18030 system;
  std::string code(4, '\0');
  for (unsigned a = 0x81; a <= 0xFE; ++a) {
    for (unsigned b = 0x30; b <= 0x39; ++b) {
      for (unsigned c = 0x81; c <= 0xFE; ++c) {
        for (unsigned d = 0x30; d <= 0x39; ++d) {
          code = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                  static_cast<char>(d)};
          ASSERT_EQ(Gb18030ToUtf8(code), system.ToUtf8(code)) << Printable(code);
        }
      }
    }
  }
}

// Runs of up to four bytes drawn from the values at which the division into
// characters changes: each is divided and converted as the reference does.
TEST(Gb18030Codec, MalformedRunsAreDividedAsTheEngineDividesThem) {
  SystemGb18030 system;
  const std::string edges("\x00\x2F\x30\x39\x3A\x40\x7E\x7F\x80\x81\xA0\xFE\xFF", 13);
  std::vector<std::string> runs = {""};
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::string> longer;
    for (const std::string& run : runs) {
      for (const char byte : edges) longer.push_back(run + byte);
    }
    for (const std::string& run : longer) {
      ASSERT_EQ(Gb18030ToUtf8(run), system.ToUtf8(run)) << Printable(run);
    }
    runs = std::move(longer);
  }
}

TEST(Gb18030Codec, RandomTextAgreesBothWays) {
  SystemGb18030 system;
  std::mt19937 random(7);
  const std::vector<std::string> utf8Units = {
      "a",        "\n",       "\xE4\xB8\xAD", "\xC2\xB7", "\xF0\x9F\x98\x80", "\xED\xA0\x80",
      "\xC0\xAF", "\xE4\xB8", "\xFF",         "12345678", "\xEE\x9E\x8D",     "\xF0\xA0\x82\x87"};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    std::string utf8;
    for (int n = std::uniform_int_distribution<int>(0, 40)(random); n > 0; --n) {
      bytes += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
      utf8 +=
          utf8Units[std::uniform_int_distribution<std::size_t>(0, utf8Units.size() - 1)(random)];
    }
    ASSERT_EQ(Gb18030ToUtf8(bytes), system.ToUtf8(bytes)) << Printable(bytes);
    ASSERT_EQ(Utf8ToGb18030(utf8), system.ToGb18030(utf8)) << Printable(utf8);
  }
}

// Known codes, so that the mapping is pinned down apart from the reference.
TEST(Gb18030Codec, ConvertsKnownCharactersBothWays) {
  const struct {
    std::string utf8;
    std::string gb;
  } cases[] = {
      {"", ""},
      {"a\r\n\t~", "a\r\n\t~"},
      {"\xE4\xB8\xAD\xE5\x9B\xBD", "\xD6\xD0\xB9\xFA"},  // 中国, two-byte codes
      {"\xEF\xBC\x91\xEF\xBC\x92", "\xA3\xB1\xA3\xB2"},  // full-width digits
      {"\xE2\x82\xAC", "\xA2\xE3"},                      // euro sign
      {"\xC2\x80", "\x81\x30\x81\x30"},                  // first four-byte code
      {"\xEF\xBF\xBD", "\x84\x31\xA4\x37"},              // U+FFFD
      {"\xEF\xBF\xBF", "\x84\x31\xA4\x39"},              // U+FFFF, last in the BMP
      {"\xF0\x90\x80\x80", "\x90\x30\x81\x30"},          // U+10000
      {"\xF4\x8F\xBF\xBF", "\xE3\x32\x9A\x35"},          // U+10FFFF
      {"\xF0\xA0\x82\x87", "\xFE\x51"},                  // U+20087 has a two-byte code
      {"a12345678\xE4\xB8\xAD\xF0\x9F\x98\x80", "a12345678\xD6\xD0\x94\x39\xFC\x36"},
  };
  for (const auto& c : cases) {
    std::string gb = "kept";
    std::size_t bad = 99;
    EXPECT_TRUE(AppendUtf8AsGb18030(c.utf8, gb, &bad)) << Printable(c.utf8);
    EXPECT_EQ(gb, "kept" + c.gb) << Printable(c.utf8);
    EXPECT_EQ(bad, 99u) << Printable(c.utf8);
    std::string utf8 = "kept";
    AppendGb18030AsUtf8(c.gb, utf8);
    EXPECT_EQ(utf8, "kept" + c.utf8) << Printable(c.gb);
  }
}

// Text that is not UTF-8 is refused at its first invalid byte, and text with
// a character that has no code at that character, with nothing appended.
TEST(Gb18030Codec, RefusesTextAtTheFirstFault) {
  const struct {
    std::string utf8;
    std::size_t bad;
  } cases[] = {
      {"\x80", 0},                          // continuation byte alone
      {"ab\xC0\xAF", 2},                    // overlong '/'
      {"\xE0\x80\x80", 0},                  // overlong NUL
      {"\xF0\x80\x80\x80", 0},              // overlong, four bytes
      {"x\xED\xA0\x80", 1},                 // surrogate
      {"\xF4\x90\x80\x80", 0},              // past U+10FFFF
      {"\xF5\x80\x80\x80", 0},              // no lead byte at all
      {"\xE4\xB8\xAD\xE4\xB8", 3},          // cut off by the end
      {"\xE4\xB8\xAD\xE4\xB8z", 3},         // cut off by ASCII
      {"12345678\xFF", 8},                  // after a run of ASCII
      {"a\xEE\x9E\x8D", 1},                 // U+E78D has no code
      {"\xEE\x9E\x8D\xE4\xB8\xAD\xFF", 6},  // an invalid byte comes first
  };
  SystemGb18030 system;
  for (const auto& c : cases) {
    std::string out = "kept";
    std::size_t bad = 99;
    EXPECT_FALSE(AppendUtf8AsGb18030(c.utf8, out, &bad)) << Printable(c.utf8);
    EXPECT_EQ(out, "kept") << Printable(c.utf8);
    EXPECT_EQ(bad, c.bad) << Printable(c.utf8);
    EXPECT_FALSE(system.ToGb18030(c.utf8)) << "the reference converts " << Printable(c.utf8);
  }
  for (char32_t surrogate : {0xD800, 0xDBFF, 0xDC00, 0xDFFF}) {
    EXPECT_EQ(FirstInvalidUtf8("a" + Utf8Of(surrogate)), 1u);
  }
}

TEST(Gb18030Codec, EachMalformedCharacterBecomesOneReplacementCharacter) {
  const struct {
    std::string gb;
    std::string utf8;
  } cases[] = {
      {"\x80", "\xEF\xBF\xBD"},
      {"a\xFFz", "a\xEF\xBF\xBDz"},
      {"\xD6", "\xEF\xBF\xBD"},                          // lead byte at the end
      {"\xD6 \xD6\xD0", "\xEF\xBF\xBD \xE4\xB8\xAD"},    // lead byte before a blank
      {"\x81\x7F", "\xEF\xBF\xBD\x7F"},                  // 7F is no trail
      {"\x81\x30\x81", "\xEF\xBF\xBD\x30\xEF\xBF\xBD"},  // four-byte code cut off
      {"\x84\x31\x82\x36", "\xEF\xBF\xBD"},              // a code no character has, whole
      {"\x84\x31\xA5\x30", "\xEF\xBF\xBD"},              // past U+FFFF before U+10000's
      {"\xE3\x32\x9A\x36z", "\xEF\xBF\xBDz"},            // past U+10FFFF
      {"\xFE\x39\xFE\x39", "\xEF\xBF\xBD"},              // the last four-byte code
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Gb18030ToUtf8(c.gb), c.utf8) << Printable(c.gb);
  }
}

}  // namespace
}  // namespace addr2en
