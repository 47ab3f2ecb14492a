#pragma once

#include <cstddef>
#include <string_view>

namespace addr2en {

// Length (1, 2 or 4) of the GB18030 character that starts at byte `i` of
// `text`, where `i` < text.size(). Characters are divided walking from the
// first byte:
//   81-FE 30-39 81-FE 30-39  is one four-byte character;
//   81-FE then 40-7E or 80-FE is one two-byte character;
//   any other byte, a lead byte without a valid byte after it included, is
//   one one-byte character.
// Bytes 0x00-0x7F never belong to a character of more than one byte, except
// as the trail of a two-byte (40-7E) or four-byte (30-39) character.
constexpr std::size_t CharLengthAt(std::string_view text, std::size_t i) noexcept {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const auto isLead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
  const auto isDigit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
  if (!isLead(byte(i)) || i + 1 >= text.size()) return 1;
  const unsigned char second = byte(i + 1);
  if (isDigit(second)) {
    return (i + 3 < text.size() && isLead(byte(i + 2)) && isDigit(byte(i + 3))) ? 4 : 1;
  }
  if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) return 2;
  return 1;
}

}  // namespace addr2en
