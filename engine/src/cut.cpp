#include "cut.h"

namespace addr2en::detail {

std::optional<KeywordTable::Match> Cutter::PassOver(std::string_view rest,
                                                    KeywordTable::Match match, bool carrying,
                                                    std::size_t& passedOver) {
  passedOver = match.line;
  // A quarter's name passed over is spelled in the longer name: a keyword
  // that ends inside it does not cut it (新街口外大街 is Xinjiekouwai
  // Street, not a street named Xin); one that ends with it, or begins inside
  // it and ends beyond, still counts (楚柳巷 Chuliu Lane; 沙河西路: 河西
  // passed over, 西路 cuts).
  std::size_t quarterEnd = 0;
  const auto endsInsideQuarter = [&](std::size_t position, std::size_t line) {
    return position + keywords_.Lines()[line].keyword.size() < quarterEnd;
  };
  for (;;) {
    const KeywordLine& passed = keywords_.Lines()[match.line];
    if (passed.kind == kkName && !endsInsideQuarter(match.position, match.line)) {
      quarterEnd = match.position + passed.keyword.size();
    }
    keywords_.LinesAt(rest, match.position, candidates_);
    std::size_t other = kNoPassedOver;
    for (const std::size_t line : candidates_) {
      if (line < other && !endsInsideQuarter(match.position, line) &&
          !PassesOver(rest, match.position, line, carrying)) {
        other = line;
      }
    }
    if (other != kNoPassedOver) return KeywordTable::Match{match.position, other};
    const std::size_t next = match.position + CharLengthAt(rest, match.position);
    const auto found = keywords_.FindFirst(rest.substr(next));
    if (!found) return std::nullopt;
    match = {next + found->position, found->line};
    if (!endsInsideQuarter(match.position, match.line) &&
        !PassesOver(rest, match.position, match.line, carrying)) {
      return match;
    }
  }
}

}  // namespace addr2en::detail
