#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "cut.h"
#include "division.h"
#include "keyword_table.h"
#include "part_writer.h"
#include "text.h"

namespace addr2en::detail {

inline constexpr std::size_t kNoCityPart = static_cast<std::size_t>(-1);

// A pass as the rules that compose it see it: its neighbour and what the
// passes before it left.
struct PassContext {
  const KeywordTable& keywords;
  const Pass& pass;
  // The pass after it as it is cut when this one carries its name into it
  // (Cutter::Peek), when a rule needs it and there is one.
  const Pass* next;
  const KeywordLine* carriedName;  // the name the pass before carried into this one, if any
  bool afterNumber;                // a pass before was won by a number's designator (kind 4 or 9)
  bool carriesName = false;        // CarriesName: this pass's name begins the next pass's
  const Pass* previous = nullptr;  // the pass before, for FollowsName
  // The part naming the city the address named before this pass (the last
  // part of the last pass whose keyword ends in 市), for a term's
  // kCityPlaceholder; kNoCityPart when none did.
  std::size_t cityPart = kNoCityPart;
};

// In the term of a kind-1 line, where the name goes: "People's Government of
// * Province", "The First Affiliated Hospital of *". A term without one
// has the name in front.
inline constexpr char kNamePlaceholder = '*';
// As kNamePlaceholder; with no name for it, the city the address named
// before: "Shangri-La %" (a brand's hotel names itself by its city).
inline constexpr char kCityPlaceholder = '%';

// Where a term's placeholder stands, either one; npos when it has none.
constexpr std::size_t PlaceholderAt(std::string_view term) noexcept {
  for (std::size_t at = 0; at < term.size(); ++at) {
    if (term[at] == kNamePlaceholder || term[at] == kCityPlaceholder) return at;
  }
  return std::string_view::npos;
}

// The rule that puts the part the pass before made into a term's
// placeholder; --explain shows that part as this pass's.
inline constexpr std::string_view kComposeAroundPart = "ComposeAroundPart";

// Whether `pass` is a kind-1 line whose term has a placeholder, beginning
// right where `previous` ended, with nothing between, and `previous` won
// with the name of an institution in one part: a kind-1 line whose term has
// a placeholder itself (医科大学, not 区 or 路), or a kind-3 line whose
// keyword ends in such a line's keyword (中山大学, not 番禺区), with a term
// and no comma in it. That part is then the name at the placeholder
// (ComposeAroundPart), unless `previous` carried its name on and made no
// part.
inline bool FollowsName(const KeywordTable& keywords, const Pass& previous, const Pass& pass) {
  return pass.line != nullptr && pass.line->placeholder && previous.line != nullptr &&
         previous.keyword.data() + previous.keyword.size() == pass.keyword.data() &&
         pass.before.empty() && pass.line->kind == kkTermAfter &&
         keywords.NamesInstitution(*previous.line);
}

// A rule that writes the parts of one pass (in the order they are written,
// the reverse of the English) and returns its own name, which --explain
// shows.
using ComposeFunction = std::string_view (*)(const PassContext& at, PartWriter& parts);

// The rules by the kind digit of the winning line, 0-9 (TKeywordKind says
// what each makes): ComposeReplace, ComposeTermAfter, ComposeTermBefore,
// ComposeName, ComposeNumbered, ComposeLabel, ComposeCountry,
// ComposeJoining, ComposeNameEnding, ComposeAfterNumber.
extern const std::array<ComposeFunction, 10> kComposeByKind;

// The rule for a pass with no keyword: all that was left, spelled, with a
// number glued to its end a part of its own (SplitGluedNumber).
std::string_view SpellRest(const PassContext& at, PartWriter& parts);

// Writes the parts of `at` by the rule for it; returns the rule's name.
inline std::string_view Compose(const PassContext& at, PartWriter& parts) {
  if (at.pass.line == nullptr) return SpellRest(at, parts);
  return kComposeByKind[static_cast<std::size_t>(at.pass.line->kind)](at, parts);
}

// Whether `pass` is a name (kind 3) with nothing before it: only such a
// name may carry into the next pass (CarriesName), so only it needs the
// next pass cut before it is composed.
inline bool MayCarryName(const Pass& pass) noexcept {
  return pass.line != nullptr && pass.line->kind == kkName && pass.before.empty();
}

// The line that a name's own designator and the keyword right after it
// make together, when the name (a city, a county, a street) has a term of
// several words that ends in that designator's English: 广州市 and
// 第一人民医院 make 市第一人民医院 (First People's Hospital), 定西街 and 道
// make 街道 (Subdistrict). The name is then the unit that names what
// follows, not a place of its own. None for a term of one word, which is
// the name's own spelling.
std::optional<std::size_t> LongerDesignatorLine(const KeywordTable& keywords,
                                                const KeywordLine& name, const Pass& next);

// Whether the name that won `at` carries into the next pass instead of being
// a part of its own; the next pass then writes it before its own text.
// Decided once a pass, before it is composed, into at.carriesName.
inline bool CarriesName(const PassContext& at) noexcept {
  // A name with nothing before it that runs on into a longer name is no
  // place of its own: it begins that name, which the next pass makes. So is
  // one with a numbered or direction street glued to it (kind 7: 青岛二路 is
  // Qingdao 2nd Road), one whose term is its own spelling (a word:
  // Guangzhou) with a designator glued to it (广州巷 Guangzhou Lane), and,
  // after a number's designator (号, 层), where no place comes any more, one
  // glued to text that a designator ends (上海环球金融中心, 香港新世界大厦).
  if (!MayCarryName(at.pass) || at.next == nullptr || at.next->line == nullptr) return false;
  // Glued: the next pass begins right after the name, with no blank or
  // comma between, ASCII or full-width (cutting skips ASCII blanks, so one
  // leaves a gap). A keyword begins before the last byte of what is left,
  // so two bytes are there to look at.
  const char* const nameEnd = at.pass.keyword.data() + at.pass.keyword.size();
  if (at.next->before.data() != nameEnd || *nameEnd == ',') return false;
  const std::string_view glued(nameEnd, 2);
  if (glued == kIdeographicBlank || glued == kFullWidthComma) return false;
  const int kind = at.next->line->kind;
  if (kind != kkTermAfter && kind != kkJoining) return false;
  // A name of several words keeps its English before an institution's term
  // with a placeholder (The First Affiliated Hospital of Sun Yat-sen
  // University: see FollowsName; Shanghai Jiao Tong University,Minhang
  // Campus), instead of being spelled into it.
  if (at.afterNumber && !(at.next->line->placeholder && !at.pass.line->oneWord)) return true;
  if (!at.next->before.empty()) return false;
  if (LongerDesignatorLine(at.keywords, *at.pass.line, *at.next)) return true;
  // A division (鼓楼区) is no name a direction street continues: 东街 after
  // it is a street of its own.
  return (kind == kkJoining && at.pass.line->division == 0) || at.pass.line->oneWord;
}

}  // namespace addr2en::detail
