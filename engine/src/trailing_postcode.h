#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace addr2en::detail {

// A postcode typed at the end of an address: six digits (ASCII or
// full-width) that end it, set apart from what stands before them by a
// blank, a comma, an ideographic blank, the label 邮编 or 邮政编码 (with an
// optional colon or blanks after it), or simply by a character that is no
// letter, digit or hyphen, such as 号. Seven digits, a room number such as
// 12B08 and an address of the digits alone are no postcode.
struct TrailingPostcode {
  std::size_t restSize;        // bytes before the postcode, its label and separators
  std::array<char, 6> digits;  // the postcode in ASCII digits
};

// The trailing postcode of `address` (GBK), if any; blanks and line breaks
// after it are ignored. Characters are divided from the first byte, as
// CharLengthAt does. The rest must hold more than blanks.
std::optional<TrailingPostcode> FindTrailingPostcode(std::string_view address) noexcept;

}  // namespace addr2en::detail
