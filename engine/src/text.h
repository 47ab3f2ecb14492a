#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Byte-level text operations. A text is a run of bytes (GBK); nothing here
// knows of characters.
namespace addr2en::detail {

// True for the bytes that trimming removes: 0x00 to 0x20.
constexpr bool IsTrimByte(unsigned char byte) noexcept { return byte <= 0x20; }

// A blank, tab or line break typed between two words (a NUL or other
// control byte is a character of the word, not a gap).
constexpr bool IsWordGap(unsigned char byte) noexcept {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// True for a two-byte character that is a Chinese character: outside rows
// A1-A9, which hold marks, full-width letters and digits, with the one
// exception there of 〇 (A9 96), the zero of written numbers (二〇二).
constexpr bool IsChineseCharacter(unsigned char lead, unsigned char trail) noexcept {
  return lead < 0xA1 || lead > 0xA9 || (lead == 0xA9 && trail == 0x96);
}

// Marks that part an address as their ASCII twins do.
inline constexpr std::string_view kIdeographicBlank = "\xA1\xA1";
inline constexpr std::string_view kFullWidthComma = "\xA3\xAC";
inline constexpr std::string_view kFullWidthHyphen = "\xA3\xAD";

// True for a character `ch` (as CharLengthAt divides them) that is a blank:
// one byte 0x00-0x20, or the ideographic blank.
constexpr bool IsBlankCharacter(std::string_view ch) noexcept {
  return (ch.size() == 1 && IsTrimByte(static_cast<unsigned char>(ch[0]))) ||
         ch == kIdeographicBlank;
}

// True for a character `ch` that sets parts of an address apart: a blank or
// a comma, ASCII or full-width.
constexpr bool IsSeparatorCharacter(std::string_view ch) noexcept {
  return IsBlankCharacter(ch) || ch == "," || ch == kFullWidthComma;
}

// True for a character `ch` that is a letter or digit, ASCII or full-width:
// what house numbers and postcodes are typed with.
constexpr bool IsNumberCharacter(std::string_view ch) noexcept {
  if (ch.size() == 1) {
    const char c = ch[0];
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  if (ch.size() != 2 || ch[0] != '\xA3') return false;
  const auto trail = static_cast<unsigned char>(ch[1]);
  return (trail >= 0xB0 && trail <= 0xB9) || (trail >= 0xC1 && trail <= 0xDA) ||
         (trail >= 0xE1 && trail <= 0xFA);
}

// True when `text` holds nothing but bytes 0x00-0x20 and ideographic blanks
// (A1 A1): nothing a reader would see.
constexpr bool IsBlankText(std::string_view text) noexcept {
  // Most characters are turned away by their first byte.
  for (std::size_t i = 0; i < text.size();) {
    if (IsTrimByte(static_cast<unsigned char>(text[i]))) {
      ++i;
    } else if (text[i] == kIdeographicBlank[0] && text.substr(i, 2) == kIdeographicBlank) {
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// `text` without the bytes 0x00-0x20 at either end; bytes from 0x7F up are
// never removed.
constexpr std::string_view Trimmed(std::string_view text) noexcept {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsTrimByte(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && IsTrimByte(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// 1-based position of the first occurrence of `needle` in `haystack`, compared
// byte for byte; 0 when `needle` is empty, longer than `haystack`, or absent.
std::size_t PositionOf(std::string_view needle, std::string_view haystack) noexcept;

// `text` with its first byte capitalised when it is a-z (0x61-0x7A); no
// other byte changes.
std::string CapitalizeFirst(std::string text);

// True when `needle` occurs in `haystack` (an empty text occurs in none).
inline bool Contains(std::string_view haystack, std::string_view needle) noexcept {
  return PositionOf(needle, haystack) > 0;
}

}  // namespace addr2en::detail
