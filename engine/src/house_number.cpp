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
constexpr int NumeralValue(std::string_view ch) noexcept {
  if (ch.size() != 2) return -1;
  switch (static_cast<unsigned char>(ch[0]) << 8 | static_cast<unsigned char>(ch[1])) {
    case 0xA996:  // 〇
    case 0xC1E3:  // 零
      return 0;
    case 0xD2BB:  // 一
      return 1;
    case 0xB6FE:  // 二
      return 2;
    case 0xC8FD:  // 三
      return 3;
    case 0xCBC4:  // 四
      return 4;
    case 0xCEE5:  // 五
      return 5;
    case 0xC1F9:  // 六
      return 6;
    case 0xC6DF:  // 七
      return 7;
    case 0xB0CB:  // 八
      return 8;
    case 0xBEC5:  // 九
      return 9;
    case 0xCAAE:  // 十
      return 10;
    case 0xB0D9:  // 百
      return 100;
    case 0xC7A7:  // 千
      return 1000;
    default:
      return -1;
  }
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
  // every address, several times. Blanks typed before the designator leave
  // what the characters before them made as it was; a character after them
  // begins afresh.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t end = 0;             // after the last character that is no blank
  std::size_t firstAlnum = kNone;  // of the run of letters, digits and hyphens ending there
  bool endsWithHyphen = false;
  std::size_t numeralStart = kNone;  // of the Chinese numerals ending there
  std::size_t numerals = 0;          // how many
  std::size_t diStart = kNone;       // 第 right before those numerals
  std::size_t previousDi = kNone;    // where the character before begins, when it is 第
  bool blanksAfter = false;
  for (std::size_t i = 0; i < text.size();) {
    if (const char c = text[i]; c >= '0' && c <= '9' && !blanksAfter) {
      // A digit as typed, by far the most common character here: what the
      // walk below makes of it.
      if (firstAlnum == kNone) firstAlnum = i;
      endsWithHyphen = false;
      numerals = 0;
      previousDi = kNone;
      end = ++i;
      continue;
    }
    const std::size_t length = CharLengthAt(text, i);
    const std::string_view ch = text.substr(i, length);
    if (IsBlankCharacter(ch)) {
      blanksAfter = true;
      i += length;
      continue;
    }
    if (blanksAfter) {
      firstAlnum = kNone;
      numerals = 0;
      previousDi = kNone;
      blanksAfter = false;
    }
    endsWithHyphen = ch == "-" || ch == kFullWidthHyphen;
    if (endsWithHyphen || IsNumberCharacter(ch)) {
      if (!endsWithHyphen && firstAlnum == kNone) firstAlnum = i;
    } else {
      firstAlnum = kNone;
    }
    if (NumeralValue(ch) >= 0) {
      if (numerals == 0) {
        numeralStart = i;
        diStart = previousDi;
      }
      ++numerals;
    } else {
      numerals = 0;
    }
    previousDi = ch == kDi ? i : kNone;
    i += length;
    end = i;
  }
  if (end == 0) return std::nullopt;

  // Letters and digits as typed, hyphens inside them (3-2, 9-2, ９－２).
  if (!endsWithHyphen && firstAlnum != kNone) return HouseNumber{firstAlnum, end, {}};

  // Chinese numerals: all of them two-byte characters.
  if (numerals == 0 || numerals > kMostNumerals) return std::nullopt;
  std::array<int, kMostNumerals> values{};
  for (std::size_t n = 0; n < numerals; ++n) {
    values[n] = NumeralValue(text.substr(numeralStart + 2 * n, 2));
  }
  std::string digits = NumeralDigits(values.data(), numerals);
  if (digits.empty()) return std::nullopt;
  return HouseNumber{diStart != kNone ? diStart : numeralStart, end, std::move(digits)};
}

}  // namespace addr2en::detail
