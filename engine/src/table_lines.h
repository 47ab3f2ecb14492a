#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace addr2en::detail {

// The offset of the first CR or LF in text[from, size), or text.size().
std::size_t BreakFrom(std::string_view text, std::size_t from) noexcept;

// Calls onLine(line) for each line of a table's text, in order, with views
// into `text`. The text ends at its first NUL; a line ends at CR LF, a lone
// CR or a lone LF (LF CR is two breaks); one break at the very end adds no
// empty line. Every table is split here, whole or for one address.
template <class OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
  text = text.substr(0, text.find('\0'));
  const std::size_t size = text.size();
  // Most tables have LF line ends only: then the C library's search for one
  // byte, the quickest there is, finds every break.
  const bool lfOnly = text.find('\r') == std::string_view::npos;
  for (std::size_t begin = 0; begin < size;) {
    const std::size_t end =
        lfOnly ? std::min(text.find('\n', begin), size) : BreakFrom(text, begin);
    onLine(text.substr(begin, end - begin));
    const bool crLf = end + 1 < size && text[end] == '\r' && text[end + 1] == '\n';
    begin = end + (crLf ? 2 : 1);
  }
}

}  // namespace addr2en::detail
