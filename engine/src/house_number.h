#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace addr2en::detail {

// The number that ends the text in front of a number's designator (号, 层,
// 室, 房): 12 of 颐堤港12, 3 of 颐堤港 3 (blanks typed before the designator
// go with it), 12B and 9-2 as typed, and a number written in Chinese
// numerals, with 第 in front of it or without: 七 (7), 第四 (4), 二十六
// (26), 二〇三 (203).
struct HouseNumber {
  std::size_t start;  // where the number (第 included) begins in the text
  std::size_t end;    // where it ends: blanks after it are left out
  // The number in ASCII digits when it is written in Chinese numerals;
  // empty when the text's own characters are the number.
  std::string digits;
};

// The number that ends `text` (GBK; characters divided from its first
// byte): the longest run of ASCII or full-width letters and digits, with
// hyphens (ASCII or full-width) inside it but not at either end, or else the longest run of
// Chinese numerals that reads as a number. Blanks (0x00-0x20 and the
// ideographic blank) after it are skipped. None when neither ends the text.
std::optional<HouseNumber> FindTrailingNumber(std::string_view text);

// Whether `text` holds an ASCII or full-width digit (characters divided
// from its first byte).
bool HoldsDigit(std::string_view text) noexcept;

}  // namespace addr2en::detail
