#include "house_number.h"

#include <array>
#include <cstdint>
#include <vector>

#include "addr2en/gbk.h"
#include "text.h"

namespace addr2en::detail {
namespace {

constexpr std::string_view kIdeographicBlank = "\xA1\xA1";
constexpr std::string_view kDi = "\xB5\xDA";  // 第, before an ordinal
constexpr std::string_view kFullWidthHyphen = "\xA3\xAD";
// A longer run of numerals is a name (or a phone number typed in words),
// not a house number.
constexpr std::size_t kMostNumerals = 8;

bool IsNumberCharacter(std::string_view ch) noexcept {
  if (ch.size() == 1) {
    const char c = ch[0];
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  // Full-width digits and letters.
  if (ch.size() != 2 || ch[0] != '\xA3') return false;
  const auto trail = static_cast<unsigned char>(ch[1]);
  return (trail >= 0xB0 && trail <= 0xB9) || (trail >= 0xC1 && trail <= 0xDA) ||
         (trail >= 0xE1 && trail <= 0xFA);
}

// The value of a Chinese numeral: 0-9 for the digits (〇 and 零 are 0),
// 10, 100, 1000 for 十, 百, 千; -1 for any other character.
int NumeralValue(std::string_view ch) noexcept {
  struct Numeral {
    std::string_view bytes;
    int value;
  };
  static constexpr std::array<Numeral, 14> kNumerals = {{
      {"\xA9\x96", 0},     // 〇
      {"\xC1\xE3", 0},     // 零
      {"\xD2\xBB", 1},     // 一
      {"\xB6\xFE", 2},     // 二
      {"\xC8\xFD", 3},     // 三
      {"\xCB\xC4", 4},     // 四
      {"\xCE\xE5", 5},     // 五
      {"\xC1\xF9", 6},     // 六
      {"\xC6\xDF", 7},     // 七
      {"\xB0\xCB", 8},     // 八
      {"\xBE\xC5", 9},     // 九
      {"\xCA\xAE", 10},    // 十
      {"\xB0\xD9", 100},   // 百
      {"\xC7\xA7", 1000},  // 千
  }};
  if (ch.size() != 2) return -1;
  for (const Numeral& numeral : kNumerals) {
    if (numeral.bytes == ch) return numeral.value;
  }
  return -1;
}

// The ASCII digits of a run of numeral values, or "" when the run reads as
// no number. With a unit (十 百 千) it is counted (二十六 26, 一百零八 108,
// 十二 12); without one, read digit by digit (二〇三 203).
std::string NumeralDigits(const std::vector<int>& values) {
  bool hasUnit = false;
  for (const int value : values) hasUnit = hasUnit || value >= 10;
  std::string digits;
  if (!hasUnit) {
    for (const int value : values) digits += static_cast<char>('0' + value);
    return digits;
  }
  std::uint32_t total = 0;
  int pending = -1;      // a digit waiting for its unit
  int lastUnit = 10000;  // units must fall: 一百二十, not 十百
  for (const int value : values) {
    if (value < 10) {
      if (pending >= 0 && value != 0) return "";  // two digits in a row: 二三十
      pending = value == 0 ? -1 : value;
      continue;
    }
    if (value >= lastUnit) return "";
    // 十 alone stands for 一十; 百 and 千 need their digit.
    if (pending < 0 && value != 10) return "";
    total += static_cast<std::uint32_t>((pending < 0 ? 1 : pending) * value);
    lastUnit = value;
    pending = -1;
  }
  if (pending >= 0) total += static_cast<std::uint32_t>(pending);
  return std::to_string(total);
}

}  // namespace

bool HoldsDigit(std::string_view text) noexcept {
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    const std::string_view ch = text.substr(i, CharLengthAt(text, i));
    if ((ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9') ||
        (ch.size() == 2 && ch[0] == '\xA3' && ch[1] >= '\xB0' && ch[1] <= '\xB9')) {
      return true;
    }
  }
  return false;
}

std::optional<HouseNumber> FindTrailingNumber(std::string_view text) {
  // The characters, walked from the first byte; only the last few matter,
  // but they can only be divided from there.
  struct Character {
    std::size_t start;
    std::string_view bytes;
  };
  std::vector<Character> characters;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    characters.push_back({i, text.substr(i, length)});
    i += length;
  }
  std::size_t k = characters.size();
  const auto isBlank = [](std::string_view ch) {
    return (ch.size() == 1 && IsTrimByte(static_cast<unsigned char>(ch[0]))) ||
           ch == kIdeographicBlank;
  };
  while (k > 0 && isBlank(characters[k - 1].bytes)) --k;
  if (k == 0) return std::nullopt;
  const std::size_t end = k < characters.size() ? characters[k].start : text.size();

  // Letters and digits as typed, hyphens inside them (3-2, 9-2, ９－２).
  const auto isHyphen = [](std::string_view ch) { return ch == "-" || ch == kFullWidthHyphen; };
  if (!isHyphen(characters[k - 1].bytes)) {
    std::size_t first = k;
    while (first > 0 && (IsNumberCharacter(characters[first - 1].bytes) ||
                         isHyphen(characters[first - 1].bytes))) {
      --first;
    }
    while (first < k && isHyphen(characters[first].bytes)) ++first;
    if (first < k) return HouseNumber{characters[first].start, end, {}};
  }

  // Chinese numerals.
  std::size_t first = k;
  while (first > 0 && k - first < kMostNumerals && NumeralValue(characters[first - 1].bytes) >= 0) {
    --first;
  }
  if (first == k || (first > 0 && NumeralValue(characters[first - 1].bytes) >= 0)) {
    return std::nullopt;
  }
  std::vector<int> values;
  for (std::size_t j = first; j < k; ++j) values.push_back(NumeralValue(characters[j].bytes));
  std::string digits = NumeralDigits(values);
  if (digits.empty()) return std::nullopt;
  if (first > 0 && characters[first - 1].bytes == kDi) --first;
  return HouseNumber{characters[first].start, end, std::move(digits)};
}

}  // namespace addr2en::detail
