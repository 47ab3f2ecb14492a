#pragma once

#include <cstddef>
#include <string_view>

#include "keyword_table.h"
#include "text.h"

namespace addr2en::detail {

// One pass of a conversion: the keyword line that won it and the text it cut
// off the front of what was left. Views into the address and the table.
struct Pass {
  const KeywordLine* line = nullptr;  // the winning line; nullptr: no keyword was left
  std::size_t lineIndex = 0;          // its index in the table's Lines()
  std::string_view before;   // the text before the keyword; with no winner, all that was left
  std::string_view keyword;  // the keyword where it stands in the address
};

// Cuts address[0, end) into passes, one at a time. Each pass takes the
// keyword that begins first in what is left (KeywordTable::FindFirst) and
// the text before it; what follows the keyword loses its blanks in front,
// and what is left loses its blanks and commas at the end, before the next
// pass. What is left with no keyword in it makes the last pass. Which
// keyword wins never depends on what a pass makes, so a rule may look at the
// pass after the one being composed (Peek). Passes are cut as they are asked
// for, each composed right after its scan while its text is in the cache.
class Cutter {
 public:
  Cutter(std::string_view address, std::size_t end, const KeywordTable& keywords) noexcept
      : address_(address), end_(end), keywords_(keywords) {}

  // The next pass into `pass`; false, with `pass` unchanged, when all of
  // the address is cut.
  bool Next(Pass& pass) {
    if (!peeked_) return CutNext(pass);
    peeked_ = false;
    if (hasPeeked_) pass = peekedPass_;
    return hasPeeked_;
  }

  // The pass that Next gives next, or nullptr when there is none; cut now
  // and handed over by that Next.
  const Pass* Peek() {
    if (!peeked_) {
      hasPeeked_ = CutNext(peekedPass_);
      peeked_ = true;
    }
    return hasPeeked_ ? &peekedPass_ : nullptr;
  }

 private:
  // Inline: every pass of every address comes through here.
  bool CutNext(Pass& pass);

  std::string_view address_;
  std::size_t begin_ = 0;
  std::size_t end_;
  const KeywordTable& keywords_;
  Pass peekedPass_;
  bool peeked_ = false;
  bool hasPeeked_ = false;
};

inline bool Cutter::CutNext(Pass& pass) {
  if (begin_ >= end_) return false;
  const std::string_view rest = address_.substr(begin_, end_ - begin_);
  const auto match = keywords_.FindFirst(rest);
  if (!match) {
    pass = {nullptr, 0, rest, rest.substr(rest.size())};
    begin_ = end_;
    return true;
  }
  const KeywordLine& line = keywords_.Lines()[match->line];
  pass = {&line, match->line, rest.substr(0, match->position),
          rest.substr(match->position, line.keyword.size())};
  begin_ += match->position + line.keyword.size();
  while (begin_ < end_ && IsTrimByte(static_cast<unsigned char>(address_[begin_]))) ++begin_;
  // A comma typed at the end of the address goes with the trimming: no
  // keyword can begin at the last byte, so a comma left there would be
  // spelled out and open the English with a comma.
  while (end_ > begin_ && (IsTrimByte(static_cast<unsigned char>(address_[end_ - 1])) ||
                           address_[end_ - 1] == ',')) {
    --end_;
  }
  return true;
}

}  // namespace addr2en::detail
