#include "cut.h"

namespace addr2en::detail {

std::optional<KeywordTable::Match> Cutter::PassOver(std::string_view rest,
                                                    KeywordTable::Match match, bool carrying,
                                                    std::size_t& passedOver) {
  passedOver = match.line;
  for (;;) {
    keywords_.LinesAt(rest, match.position, candidates_);
    std::size_t other = kNoPassedOver;
    for (const std::size_t line : candidates_) {
      if (line < other && !PassesOver(rest, match.position, line, carrying)) other = line;
    }
    if (other != kNoPassedOver) return KeywordTable::Match{match.position, other};
    const std::size_t next = match.position + CharLengthAt(rest, match.position);
    const auto found = keywords_.FindFirst(rest.substr(next));
    if (!found) return std::nullopt;
    match = {next + found->position, found->line};
    if (!PassesOver(rest, match.position, match.line, carrying)) return match;
  }
}

}  // namespace addr2en::detail
