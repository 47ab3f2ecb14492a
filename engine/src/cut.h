#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "addr2en/gbk.h"
#include "house_number.h"
#include "keyword_table.h"
#include "text.h"

namespace addr2en::detail {

inline constexpr std::size_t kNoPassedOver = static_cast<std::size_t>(-1);

// One pass of a conversion: the keyword line that won it and the text it cut
// off the front of what was left. Views into the address and the table.
struct Pass {
  const KeywordLine* line = nullptr;  // the winning line; nullptr: no keyword was left
  std::size_t lineIndex = 0;          // its index in the table's Lines()
  std::string_view before;   // the text before the keyword; with no winner, all that was left
  std::string_view keyword;  // the keyword where it stands in the address
  // The first line whose keyword won the scan but did not count where it
  // stands (Cutter::PassesOver); kNoPassedOver when none.
  std::size_t passedOver = kNoPassedOver;
};

// Cuts address[0, end) into passes, one at a time. Each pass takes the
// keyword that begins first in what is left (KeywordTable::FindFirst) and
// counts where it stands (PassesOver), and the text before it; what follows
// the keyword loses its blanks in front, and what is left loses its blanks
// and commas at the end, before the next pass. What is left with no keyword
// in it makes the last pass. Which keyword wins depends on nothing a pass
// makes but whether it carries a name into the next, so a rule may look at
// the pass after the one being composed (Peek). Passes are cut as they are
// asked for, each composed right after its scan while its text is in the
// cache.
class Cutter {
 public:
  Cutter(std::string_view address, std::size_t end, const KeywordTable& keywords) noexcept
      : address_(address), end_(end), keywords_(keywords) {}

  // The next pass into `pass`; false, with `pass` unchanged, when all of
  // the address is cut. `carrying`: the pass before carries its name into
  // this one, so a designator at its front counts with nothing before it.
  bool Next(Pass& pass, bool carrying) {
    if (begin_ >= end_) return false;
    const std::string_view rest(address_.data() + begin_, end_ - begin_);
    auto match = scanned_ ? scan_ : keywords_.FindFirst(rest);
    scanned_ = false;
    pass.passedOver = kNoPassedOver;
    if (match && PassesOver(rest, match->position, match->line, carrying)) {
      match = PassOver(rest, *match, carrying, pass.passedOver);
    }
    if (!match) {
      pass.line = nullptr;
      pass.lineIndex = 0;
      pass.before = rest;
      pass.keyword = rest.substr(rest.size());
      begin_ = end_;
      return true;
    }
    Cut(rest, *match, pass);
    return true;
  }

  // The next pass as it is cut when a name is carried into it: its first
  // keyword, which is then never passed over when it is a designator (kind
  // 1 or 7), the only keyword a name is carried to; nullptr when all of the
  // address is cut. The scan is kept for that Next.
  const Pass* Peek() {
    if (begin_ >= end_) return nullptr;
    const std::string_view rest(address_.data() + begin_, end_ - begin_);
    if (!scanned_) {
      scan_ = keywords_.FindFirst(rest);
      scanned_ = true;
    }
    if (scan_) {
      const KeywordLine& line = keywords_.Lines()[scan_->line];
      peekedPass_ = {&line, scan_->line, std::string_view(rest.data(), scan_->position),
                     std::string_view(rest.data() + scan_->position, line.keyword.size())};
    } else {
      peekedPass_ = {nullptr, 0, rest, rest.substr(rest.size())};
    }
    return &peekedPass_;
  }

 private:
  // Fills `pass` with what `match` cuts off `rest`, then steps past it.
  void Cut(std::string_view rest, KeywordTable::Match match, Pass& pass);

  // The winner of a pass over `rest` whose first keyword, `match`, does not
  // count where it stands (PassesOver): it gives way to the earliest other
  // line that begins there and counts, or else the scan goes on from the
  // next character. `passedOver`: set to the line of `match`. Out of line:
  // most passes never come here.
  std::optional<KeywordTable::Match> PassOver(std::string_view rest, KeywordTable::Match match,
                                              bool carrying, std::size_t& passedOver);

  // Whether line `lineIndex` does not count at `position` of `rest`: a
  // kind-9 keyword with no number before it (房山 is a name), and a
  // designator of one word with nothing but blanks before it, which begins
  // the name that follows (苑义东路, 街道口) instead of standing bare,
  // unless a name is carried to it.
  bool PassesOver(std::string_view rest, std::size_t position, std::size_t lineIndex,
                  bool carrying) const;

  std::string_view address_;
  std::size_t begin_ = 0;
  std::size_t end_;
  const KeywordTable& keywords_;
  // The scan of what is left that Peek made for the next Next.
  std::optional<KeywordTable::Match> scan_;
  bool scanned_ = false;
  Pass peekedPass_;
  std::vector<std::size_t> candidates_;  // PassOver's lines at one position
};

inline void Cutter::Cut(std::string_view rest, KeywordTable::Match match, Pass& pass) {
  const KeywordLine& line = keywords_.Lines()[match.line];
  pass.line = &line;
  pass.lineIndex = match.line;
  // A match lies inside `rest`.
  pass.before = std::string_view(rest.data(), match.position);
  pass.keyword = std::string_view(rest.data() + match.position, line.keyword.size());
  begin_ += match.position + line.keyword.size();
  while (begin_ < end_ && IsTrimByte(static_cast<unsigned char>(address_[begin_]))) ++begin_;
  // A comma typed at the end of the address goes with the trimming: no
  // keyword can begin at the last byte, so a comma left there would be
  // spelled out and open the English with a comma.
  while (end_ > begin_ && (IsTrimByte(static_cast<unsigned char>(address_[end_ - 1])) ||
                           address_[end_ - 1] == ',')) {
    --end_;
  }
}

inline bool Cutter::PassesOver(std::string_view rest, std::size_t position, std::size_t lineIndex,
                               bool carrying) const {
  const KeywordLine& line = keywords_.Lines()[lineIndex];
  const std::string_view before(rest.data(), position);  // a keyword's position lies inside `rest`
  switch (line.kind) {
    case kkTermAfter:
    case kkTermBefore:
    case kkNumbered:
    case kkJoining:
      return !carrying && IsBlankText(before) &&
             line.term.find_first_of(" ,") == std::string_view::npos;
    case kkAfterNumber:
      break;
    default:
      return false;
  }
  // A number of digits or numerals: a letter alone (A楼) names a building.
  const auto number = FindTrailingNumber(before);
  if (!number) return true;
  if (!number->digits.empty()) return false;
  return !HoldsDigit(before.substr(number->start, number->end - number->start));
}

}  // namespace addr2en::detail
