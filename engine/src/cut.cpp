#include "cut.h"

#include "text.h"

namespace addr2en::detail {

void Cut(std::string_view address, std::size_t end, const KeywordTable& keywords,
         std::vector<Pass>& passes) {
  passes.clear();
  std::size_t begin = 0;
  while (begin < end) {
    const std::string_view rest = address.substr(begin, end - begin);
    const auto match = keywords.FindFirst(rest);
    if (!match) {
      passes.push_back({nullptr, 0, rest, rest.substr(rest.size())});
      return;
    }
    const KeywordLine& line = keywords.Lines()[match->line];
    passes.push_back({&line, match->line, rest.substr(0, match->position),
                      rest.substr(match->position, line.keyword.size())});
    begin += match->position + line.keyword.size();
    while (begin < end && IsTrimByte(static_cast<unsigned char>(address[begin]))) ++begin;
    // A comma typed at the end of the address goes with the trimming: no
    // keyword can begin at the last byte, so a comma left there would be
    // spelled out and open the English with a comma.
    while (end > begin &&
           (IsTrimByte(static_cast<unsigned char>(address[end - 1])) || address[end - 1] == ',')) {
      --end;
    }
  }
}

}  // namespace addr2en::detail
