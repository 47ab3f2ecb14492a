#pragma once

#include <string_view>

// What a line's English says of the size of the unit it names, for the
// rules that read an address from its largest unit to its smallest: a unit
// cannot stand inside a smaller one, so a designator of a larger unit after
// a smaller one is a character of a name (菜市口大街 after 西城区), and after
// a district the name of a quarter can begin what follows it (方庄 of
// 方庄芳古园一区).
namespace addr2en::detail {

// The size of the division that a line with English `term` names, by the
// last word of its first part (the smallest unit of a term of several
// parts): 1 Province or Region, 2 City, Prefecture or League, 3 District,
// County, Banner or New Area, 4 Town, Township, Subdistrict or Sumu; 0 for any other
// term (a street, a building, a municipality written alone: Beijing).
int DivisionLevel(std::string_view term) noexcept;

// Whether a designator naming a division of `level` cannot follow a
// division of `smallest` (the smallest so far, 0 for none): it names a
// larger unit, or a district or county after one (a district holds none). A
// county-level city may follow its prefecture's city, and a subdistrict the
// town that holds it.
constexpr bool NamesNoFurtherDivision(int level, int smallest) noexcept {
  return level > 0 && smallest > 0 && (level < smallest || (level == smallest && level == 3));
}

// Whether the rules for the quarters of a city hold after a division of
// `smallest`: a city or a smaller unit has been named (a county-level city
// is a City too).
constexpr bool AfterCity(int smallest) noexcept { return smallest >= 2; }

// Whether a name line's `term` is one word: a name spelled as the place is
// (Changsha, Fangzhuang), which a quarter's line has.
constexpr bool IsOneWordName(std::string_view term) noexcept {
  for (const char c : term) {
    if (c == ' ' || c == ',') return false;
  }
  return !term.empty();
}

// Whether the character `ch` is 甲, 乙, 丙 or 丁, which begin a house number
// of a series (甲1号, 乙44号).
constexpr bool IsHouseNumberSeries(std::string_view ch) noexcept {
  return ch == "\xBC\xD7" || ch == "\xD2\xD2" || ch == "\xB1\xFB" || ch == "\xB6\xA1";
}

}  // namespace addr2en::detail
