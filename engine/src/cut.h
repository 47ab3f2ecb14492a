#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "addr2en/gbk.h"
#include "division.h"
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
    if (match && TakesInstitutionName(match->position, match->line)) {
      Cut(rest, *match, pass);
      return true;
    }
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

  // The next pass as it is cut when a name is carried into it (a designator,
  // kind 1 or 7, the only keyword a name is carried to, is then never
  // passed over); nullptr when all of the address is cut. The scan is kept
  // for that Next.
  const Pass* Peek() {
    if (begin_ >= end_) return nullptr;
    const std::string_view rest(address_.data() + begin_, end_ - begin_);
    if (!scanned_) {
      scan_ = keywords_.FindFirst(rest);
      scanned_ = true;
    }
    std::size_t passedOver = kNoPassedOver;
    // Carried to, a designator always counts: only a kind-9 keyword or a
    // quarter's name can be passed over.
    auto match = scan_;
    if (match &&
        (keywords_.Lines()[match->line].kind == kkAfterNumber ||
         keywords_.Lines()[match->line].kind == kkName) &&
        PassesOver(rest, match->position, match->line, true)) {
      match = PassOver(rest, *match, true, passedOver);
    }
    if (match) {
      const KeywordLine& line = keywords_.Lines()[match->line];
      peekedPass_ = {&line, match->line, std::string_view(rest.data(), match->position),
                     std::string_view(rest.data() + match->position, line.keyword.size()),
                     passedOver};
    } else {
      peekedPass_ = {nullptr, 0, rest, rest.substr(rest.size())};
    }
    return &peekedPass_;
  }

 private:
  // Fills `pass` with what `match` cuts off `rest`, then steps past it.
  void Cut(std::string_view rest, KeywordTable::Match match, Pass& pass);

  // Keeps what the rules that read the passes before need of `line`, which
  // won `cut` (the text before and the keyword), begin_ right after it.
  void Note(const KeywordLine& line, std::string_view cut) noexcept {
    if (line.division > 0) {
      if (line.division > smallestDivision_) smallestDivision_ = line.division;
      if (namedCount_ < kNamedKept) named_[namedCount_++] = Trimmed(cut);
    }
    if (line.kind == kkNumbered || line.kind == kkAfterNumber) afterNumber_ = true;
    gluedToName_ = false;
    if ((line.kind == kkName || line.kind == kkCountry) && line.oneWord && begin_ < end_) {
      const std::string_view next = address_.substr(begin_, end_ - begin_);
      gluedToName_ = !IsTrimByte(static_cast<unsigned char>(next[0])) && next[0] != ',' &&
                     next.substr(0, 2) != kIdeographicBlank && next.substr(0, 2) != kFullWidthComma;
    }
  }

  // The winner of a pass over `rest` whose first keyword, `match`, does not
  // count where it stands (PassesOver): it gives way to the earliest other
  // line that begins there and counts, or else the scan goes on from the
  // next character. `passedOver`: set to the line of `match`. Out of line:
  // most passes never come here.
  std::optional<KeywordTable::Match> PassOver(std::string_view rest, KeywordTable::Match match,
                                              bool carrying, std::size_t& passedOver);

  // Whether line `lineIndex` does not count at `position` of `rest`: a
  // kind-9 keyword with no number before it (房山 is a name), the country
  // after a division with text after it (a name's 中国), and a
  // designator of one word with nothing but blanks before it, which begins
  // the name that follows (苑义东路, 街道口) instead of standing bare,
  // unless a name is carried to it.
  bool PassesOver(std::string_view rest, std::size_t position, std::size_t lineIndex,
                  bool carrying) const;

  // Whether line `lineIndex`, the first keyword at `position` of what is
  // left, is an institution's term with a placeholder glued to the
  // institution's name the last pass cut: it wins the pass although its
  // term is one word (北京大学医院: the name goes into the term, compose.h).
  bool TakesInstitutionName(std::size_t position, std::size_t lineIndex) const {
    if (position != 0 || !gluedToLast_) return false;
    const KeywordLine& line = keywords_.Lines()[lineIndex];
    return line.placeholder && line.kind == kkTermAfter && line.division == 0 &&
           keywords_.NamesInstitution(*lastLine_);
  }

  // Whether the name line of one word at `position` of `rest`, after a
  // city or a smaller division, is no quarter of its own but part of a
  // longer name: glued after other text or a name (大方庄, 北京国贸中心),
  // with one character between it and the next keyword, a number or the
  // end (望京桥, 梅林里5号), or after a house number, where it begins a
  // building's name. With
  // nothing between, a designator glued to it makes it that designator's
  // name (方庄路); with two characters or more, it is the quarter a street
  // or compound lies in (方庄芳古园一区).
  bool InsideLongerName(std::string_view rest, std::size_t position, const KeywordLine& line) const;
  // Whether the designator `line`, whose keyword ends at `end` of `rest`, is
  // a character of the name of the unit whose designator (kind 1, 7 or 8)
  // begins right there. Streets stand inside no other unit: a street's
  // designator is part of the name of a unit named after the street
  // (中山路社区 Zhongshanlu Community, 宁巷北路 Ningxiang North Road), unless
  // that unit is a section of it or an institution (解放路医院 is a hospital
  // on that road); any other designator but a division's is part of the
  // name of a street (天心区书院路: Shuyuan Road, not a district academy).
  bool GluedToAnotherUnit(std::string_view rest, std::size_t end, const KeywordLine& line) const;

  std::string_view address_;
  std::size_t begin_ = 0;
  std::size_t end_;
  const KeywordTable& keywords_;
  // Whether `name` repeats a division a pass named before: shop forms
  // often put the province, city and district in front of an address that
  // names them again (南山区南山区科技园).
  bool NamedBefore(std::string_view name) const noexcept {
    for (std::size_t k = 0; k < namedCount_; ++k) {
      if (named_[k] == name) return true;
    }
    return false;
  }

  // The smallest division a pass has named so far (DivisionLevel), 0 for none.
  int smallestDivision_ = 0;
  // The divisions named so far, their name and keyword as typed; the first
  // few are enough for a repeat of the address's own beginning.
  static constexpr std::size_t kNamedKept = 8;
  std::array<std::string_view, kNamedKept> named_{};
  std::size_t namedCount_ = 0;
  // The last pass was won by a name of one word (kind 3 or 6) with what is
  // left glued to it: a quarter's name there continues that name
  // (北京国贸中心). A name of several words (Donglu Town) ends its unit.
  bool gluedToName_ = false;
  // A pass was won by a number's designator (kind 4 or 9).
  bool afterNumber_ = false;
  // The scan of what is left that Peek made for the next Next.
  std::optional<KeywordTable::Match> scan_;
  bool scanned_ = false;
  Pass peekedPass_;
  std::vector<std::size_t> candidates_;         // PassOver's lines at one position
  mutable std::vector<std::size_t> following_;  // GluedToAnotherUnit's lines after a keyword
  const KeywordLine* lastLine_ = nullptr;       // the line that won the last pass cut
  bool gluedToLast_ = false;                    // no blank follows its keyword
};

inline void Cutter::Cut(std::string_view rest, KeywordTable::Match match, Pass& pass) {
  const KeywordLine& line = keywords_.Lines()[match.line];
  pass.line = &line;
  pass.lineIndex = match.line;
  // A match lies inside `rest`.
  pass.before = std::string_view(rest.data(), match.position);
  pass.keyword = std::string_view(rest.data() + match.position, line.keyword.size());
  begin_ += match.position + line.keyword.size();
  lastLine_ = &line;
  gluedToLast_ = begin_ < end_ && !IsTrimByte(static_cast<unsigned char>(address_[begin_]));
  Note(line, rest.substr(0, match.position + line.keyword.size()));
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
    case kkJoining:
      if (!carrying && GluedToAnotherUnit(rest, position + line.keyword.size(), line)) return true;
      [[fallthrough]];
    case kkNameEnding:
      if (!carrying && NamesNoFurtherDivision(line.division, smallestDivision_) &&
          !NamedBefore(Trimmed(rest.substr(0, position + line.keyword.size())))) {
        return true;
      }
      if (line.kind == kkNameEnding) return false;
      [[fallthrough]];
    case kkTermBefore:
    case kkNumbered:
      return !carrying && IsBlankText(before) && line.oneWordTerm;
    case kkName:
      return AfterCity(smallestDivision_) && line.oneWord && InsideLongerName(rest, position, line);
    case kkCountry:
      // Addresses run from the largest unit: after a division, the country
      // with more text after it begins a name (中国卫星通信大厦).
      return smallestDivision_ > 0 && !IsBlankText(rest.substr(position + line.keyword.size()));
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

inline bool Cutter::GluedToAnotherUnit(std::string_view rest, std::size_t end,
                                       const KeywordLine& line) const {
  if (!line.street && line.division > 0) return false;
  // The line that would win a pass right there: the earliest of those whose
  // keyword begins there (a walk from there only, not a search of the rest).
  keywords_.LinesAt(rest, end, following_);
  if (following_.empty()) return false;
  const KeywordLine& unit =
      keywords_.Lines()[*std::min_element(following_.begin(), following_.end())];
  if (unit.kind != kkTermAfter && unit.kind != kkJoining && unit.kind != kkNameEnding) return false;
  if (line.street) return !unit.placeholder && CanBeNamedAfterStreet(unit.term);
  return unit.street;
}

inline bool Cutter::InsideLongerName(std::string_view rest, std::size_t position,
                                     const KeywordLine& line) const {
  if (position == 0 && gluedToName_) return true;
  if (position > 0) {
    const auto last = static_cast<unsigned char>(rest[position - 1]);
    const bool set = IsTrimByte(last) || last == ',' ||
                     (position >= 2 && (rest.substr(position - 2, 2) == kIdeographicBlank ||
                                        rest.substr(position - 2, 2) == kFullWidthComma));
    if (!set) return true;
  }
  const std::string_view after = rest.substr(position + line.keyword.size());
  const auto next = keywords_.FindFirst(after);
  // After a house number no quarter comes any more: the name begins a
  // building's (8号梅林国际), unless a designator ends that building's name,
  // which the name is then carried into (8号北京国贸中心).
  if (afterNumber_) {
    // Other names of one word in between belong to that name too.
    auto ending = next;
    while (ending && keywords_.Lines()[ending->line].kind == kkName &&
           keywords_.Lines()[ending->line].oneWord) {
      const std::size_t from = ending->position + keywords_.Lines()[ending->line].keyword.size();
      ending = keywords_.FindFirst(after.substr(from));
      if (ending) ending->position += from;
    }
    const int kind = ending ? keywords_.Lines()[ending->line].kind : kkReplace;
    if (kind != kkTermAfter && kind != kkJoining) return true;
  }
  const std::size_t end = next ? next->position : after.size();
  std::size_t characters = 0;
  for (std::size_t at = 0; at < end && characters < 2; at += CharLengthAt(after, at)) {
    const std::string_view ch = after.substr(at, CharLengthAt(after, at));
    // The number a keyword takes (梅林里572号, 景田里乙44号) is none of the name's.
    if (IsSeparatorCharacter(ch) || IsNumberCharacter(ch) ||
        (IsHouseNumberSeries(ch) && at + 2 < after.size() &&
         IsNumberCharacter(after.substr(at + 2, CharLengthAt(after, at + 2))))) {
      break;
    }
    ++characters;
  }
  return characters == 1;
}

}  // namespace addr2en::detail
