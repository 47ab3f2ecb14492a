/*
 * Byte-level search and capitalisation helpers; neither looks at GBK character boundaries.
 */
#include "text.h"

namespace addr2en::detail {

std::size_t PositionOf(std::string_view needle, std::string_view haystack) noexcept {
  if (needle.empty() || needle.size() > haystack.size()) return 0;
  const std::size_t at = haystack.find(needle);
  // Adding 1 makes a match at byte 0 position 1, so 0 is left to mean absent.
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string CapitalizeFirst(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] -= 'a' - 'A';
  return text;
}

}  // namespace addr2en::detail
