#include "division.h"

#include <array>

namespace addr2en::detail {

namespace {

// The last word of the first part of `term`: the designator of its smallest unit.
std::string_view LastWordOfFirstPart(std::string_view term) noexcept {
  const std::string_view first = term.substr(0, term.find(','));
  const std::size_t blank = first.find_last_of(' ');
  return blank == std::string_view::npos ? first : first.substr(blank + 1);
}

}  // namespace

int DivisionLevel(std::string_view term) noexcept {
  // The divisions' English as the shipped table writes it; a table that
  // names them otherwise simply makes no use of these rules.
  struct Word {
    std::string_view word;
    int level;
  };
  static constexpr std::array<Word, 12> kWords = {{{"Province", 1},
                                                   {"Region", 1},
                                                   {"City", 2},
                                                   {"Prefecture", 2},
                                                   {"League", 2},
                                                   {"District", 3},
                                                   {"County", 3},
                                                   {"Banner", 3},
                                                   {"Town", 4},
                                                   {"Township", 4},
                                                   {"Subdistrict", 4},
                                                   {"Sumu", 4}}};
  const std::string_view first = term.substr(0, term.find(','));
  // A new area is a district of its own (浦东新区); other areas are not.
  if (first == "New Area" || first.ends_with(" New Area")) return 3;
  const std::string_view last = LastWordOfFirstPart(term);
  for (const Word& word : kWords) {
    if (last == word.word) return word.level;
  }
  return 0;
}

bool NamesStreet(std::string_view term) noexcept {
  const std::string_view last = LastWordOfFirstPart(term);
  return last == "Road" || last == "Street" || last == "Avenue" || last == "Lane" ||
         last == "Alley" || last == "Hutong";
}

bool CanBeNamedAfterStreet(std::string_view term) noexcept {
  const std::string_view last = LastWordOfFirstPart(term);
  return !last.empty() && last != "Section";
}

}  // namespace addr2en::detail
