#include "house_number.h"

#include <array>
#include <cstdint>

#include "addr2en/gbk.h"
#include "text.h"

namespace addr2en::detail {
namespace {

constexpr std::string_view kDi = "\xB5\xDA";  // 第, before an ordinal
// A longer run of numerals is a name (or a phone number typed in words),
// not a house number.
constexpr std::size_t kMostNumerals = 8;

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
std::string NumeralDigits(const int* values, std::size_t count) {
  bool hasUnit = false;
  for (std::size_t n = 0; n < count; ++n) hasUnit = hasUnit || values[n] >= 10;
  std::string digits;
  if (!hasUnit) {
    for (std::size_t n = 0; n < count; ++n) digits += static_cast<char>('0' + values[n]);
    return digits;
  }
  std::uint32_t total = 0;
  int pending = -1;      // a digit waiting for its unit
  int lastUnit = 10000;  // units must fall: 一百二十, not 十百
  for (std::size_t n = 0; n < count; ++n) {
    const int value = values[n];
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
  // One walk from the first byte (characters can only be divided from
  // there), keeping what the end of the text needs: this runs for nearly
  // every address, several times. `at` is the state after the last
  // character that is no blank, which blanks typed before the designator
  // leave as it was.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct State {
    std::size_t end = 0;             // after the last character
    std::size_t runStart = kNone;    // of the letters, digits and hyphens ending here
    std::size_t firstAlnum = kNone;  // the run's first letter or digit
    bool endsWithHyphen = false;
    std::size_t numeralStart = kNone;  // of the Chinese numerals ending here
    std::size_t numerals = 0;          // how many
    std::size_t diStart = kNone;       // 第 right before those numerals
  };
  State walk;
  State at;
  bool previousIsDi = false;
  std::size_t previousStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    const std::string_view ch = text.substr(i, length);
    const bool hyphen = ch == "-" || ch == kFullWidthHyphen;
    if (hyphen || IsNumberCharacter(ch)) {
      if (walk.runStart == kNone) walk.runStart = i;
      if (!hyphen && walk.firstAlnum == kNone) walk.firstAlnum = i;
    } else {
      walk.runStart = kNone;
      walk.firstAlnum = kNone;
    }
    walk.endsWithHyphen = hyphen;
    if (NumeralValue(ch) >= 0) {
      if (walk.numerals == 0) {
        walk.numeralStart = i;
        walk.diStart = previousIsDi ? previousStart : kNone;
      }
      ++walk.numerals;
    } else {
      walk.numerals = 0;
    }
    previousIsDi = ch == kDi;
    previousStart = i;
    i += length;
    walk.end = i;
    const bool blank = IsBlankCharacter(ch);
    if (!blank) at = walk;
  }
  if (at.end == 0) return std::nullopt;

  // Letters and digits as typed, hyphens inside them (3-2, 9-2, ９－２).
  if (!at.endsWithHyphen && at.firstAlnum != kNone) {
    return HouseNumber{at.firstAlnum, at.end, {}};
  }

  // Chinese numerals: all of them two-byte characters.
  if (at.numerals == 0 || at.numerals > kMostNumerals) return std::nullopt;
  std::array<int, kMostNumerals> values{};
  for (std::size_t n = 0; n < at.numerals; ++n) {
    values[n] = NumeralValue(text.substr(at.numeralStart + 2 * n, 2));
  }
  std::string digits = NumeralDigits(values.data(), at.numerals);
  if (digits.empty()) return std::nullopt;
  return HouseNumber{at.diStart != kNone ? at.diStart : at.numeralStart, at.end, std::move(digits)};
}

}  // namespace addr2en::detail
