#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "keyword_table.h"

namespace addr2en::detail {

// One pass of a conversion: the keyword line that won it and the text it cut
// off the front of what was left. Views into the address and the table.
struct Pass {
  const KeywordLine* line = nullptr;  // the winning line; nullptr: no keyword was left
  std::size_t lineIndex = 0;          // its index in the table's Lines()
  std::string_view before;   // the text before the keyword; with no winner, all that was left
  std::string_view keyword;  // the keyword where it stands in the address
};

// Cuts address[0, end) into `passes` (cleared first). Each pass takes the
// keyword that begins first in what is left (KeywordTable::FindFirst) and the
// text before it; what follows the keyword loses its blanks in front, and
// what is left loses its blanks and commas at the end, before the next pass.
// What is left with no keyword in it makes the last pass. Which keyword wins
// never depends on what a pass makes, so the whole address is cut first.
void Cut(std::string_view address, std::size_t end, const KeywordTable& keywords,
         std::vector<Pass>& passes);

}  // namespace addr2en::detail
