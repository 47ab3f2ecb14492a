#include "compose.h"

#include <array>
#include <string>

#include "addr2en/gbk.h"
#include "house_number.h"
#include "text.h"

namespace addr2en::detail {
namespace {

// Whether `text` ends in something other than a blank or a comma (ASCII or
// full-width): glued to what follows it.
bool EndsGlued(std::string_view text) noexcept {
  if (text.empty()) return false;
  const auto last = static_cast<unsigned char>(text.back());
  if (IsTrimByte(last) || last == ',') return false;
  if (text.size() < 2) return true;
  const std::string_view tail = text.substr(text.size() - 2);
  if (tail != kIdeographicBlank && tail != kFullWidthComma) return true;
  // A two-byte tail is one character only where characters end there; the
  // walk from the front tells.
  std::size_t at = 0;
  while (at + CharLengthAt(text, at) < text.size()) at += CharLengthAt(text, at);
  return at != text.size() - 2;
}

// Where a number of digits (ASCII or full-width, letters and hyphens
// inside) that ends `rest` begins, when a Chinese character stands right
// before it; 0 when not.
std::size_t GluedNumberStart(std::string_view rest) {
  const auto number = FindTrailingNumber(rest);
  if (!number || !number->digits.empty() || number->start < 2) return 0;
  std::size_t last = 0;  // the character right before the number
  for (std::size_t i = 0; i < number->start; i += CharLengthAt(rest, i)) last = i;
  if (number->start - last != 2 ||
      !IsChineseCharacter(static_cast<unsigned char>(rest[last]),
                          static_cast<unsigned char>(rest[last + 1]))) {
    return 0;
  }
  return HoldsDigit(rest.substr(number->start, number->end - number->start)) ? number->start : 0;
}

// Whether `text`, blanks and control bytes in front left out, is one Chinese
// character (not a mark, full-width letter or digit of rows A1-A9).
bool IsOneChineseCharacter(std::string_view text) noexcept {
  std::size_t at = 0;
  while (at < text.size() && IsTrimByte(static_cast<unsigned char>(text[at]))) ++at;
  if (text.size() - at != 2 || CharLengthAt(text, at) != 2) return false;
  const auto lead = static_cast<unsigned char>(text[at]);
  return lead < 0xA1 || lead > 0xA9;
}

// A name carried into this pass, then the text before the keyword:
// "Shanghai Huanqiujinrong" of 上海环球金融中心. A term of one word is the
// name's own spelling (Shanghai, Lu'an); one of several is English for a
// place (Hong Kong), and a building's name is spelled: Xianggang Xinshijie
// Building.
void AppendCarriedName(const KeywordLine& name, std::string_view before, PartWriter& out) {
  const std::string_view term = name.term;
  if (!term.empty() && term.find_first_of(" ,") == std::string_view::npos) {
    out.AppendBytes(term);
  } else {
    out.AppendPinyin(name.keyword);
  }
  if (before.empty()) return;
  out.AppendBlank();
  out.AppendPinyin(before);
}

// The text before the keyword spelled, behind the name carried into the
// pass, if any; false, with nothing written, when there is neither.
inline bool AppendName(const PassContext& at, PartWriter& out) {
  if (at.carriedName != nullptr) {
    AppendCarriedName(*at.carriedName, at.pass.before, out);
    return true;
  }
  if (IsBlankText(at.pass.before)) return false;
  // A blank typed before the designator (C 区) would double the one added.
  out.AppendPinyin(Trimmed(at.pass.before));
  return true;
}

// The same and a blank after it.
inline void AppendNameBefore(const PassContext& at, PartWriter& out) {
  if (AppendName(at, out)) out.AppendBlank();
}

// Writes `term` around a name that `appendName` writes: where the term's
// placeholder stands (People's Government of * Province), else in front of
// the term and a blank (Haidian District).
template <typename AppendName>
void AppendTermAroundName(std::string_view term, PartWriter& out, AppendName appendName) {
  const std::size_t star = PlaceholderAt(term);
  if (star == std::string_view::npos) {
    appendName();
    out.AppendBlank();
    out.AppendBytes(term);
    return;
  }
  out.AppendBytes(term.substr(0, star));
  appendName();
  out.AppendBytes(term.substr(star + 1));
}

// A term with a placeholder and no name for it: the words around the
// placeholder, and no "of" or "to" left dangling at the end (The First
// Affiliated Hospital, High School Affiliated).
void AppendTermWithoutName(std::string_view term, PartWriter& out) {
  const std::size_t star = PlaceholderAt(term);
  if (star == std::string_view::npos) {
    out.AppendBytes(term);
    return;
  }
  std::string_view front = Trimmed(term.substr(0, star));
  const std::string_view back = Trimmed(term.substr(star + 1));
  if (back.empty() && front.size() > 3 && (front.ends_with(" of") || front.ends_with(" to"))) {
    front = Trimmed(front.substr(0, front.size() - 3));
  }
  out.AppendBytes(front);
  if (!front.empty() && !back.empty()) out.AppendBlank();
  out.AppendBytes(back);
}

// Whether a designator stands with nothing in front of it: a designator of
// one word there was passed over (Cutter::PassesOver), so this one is a
// name of its own (中关村大街 Zhongguancun Street).
bool StandsAlone(const PassContext& at) noexcept {
  return at.carriedName == nullptr && IsBlankText(at.pass.before);
}

// For a kind-8 line: how many bytes of its keyword end the name in front;
// the keyword's longest ending with a designator line of its own (kind 1
// or 7) is the designator.
std::size_t NameEndingLength(const KeywordTable& keywords, const KeywordLine& line) {
  const std::string_view keyword = line.keyword;
  for (std::size_t at = CharLengthAt(keyword, 0); at < keyword.size();
       at += CharLengthAt(keyword, at)) {
    if (const auto ending = keywords.LineOf(keyword.substr(at))) {
      const int kind = keywords.Lines()[*ending].kind;
      if (kind == kkTermAfter || kind == kkJoining) return at;
    }
  }
  return keyword.size();
}

// For a kind-7 line after a one-character name: how many bytes of its
// keyword join the name, and (in `term`) the English that follows them. The
// longest ending of the keyword that is a designator line of its own (路 of
// 南路, 大街 of 东一大街) stays the designator; without one, the whole
// keyword joins the name (宏村: Hongcun Village).
std::size_t JoinedLength(const KeywordTable& keywords, const KeywordLine& line,
                         std::string_view& term) {
  const std::string_view keyword = line.keyword;
  for (std::size_t at = CharLengthAt(keyword, 0); at < keyword.size();
       at += CharLengthAt(keyword, at)) {
    const auto ending = keywords.LineOf(keyword.substr(at));
    if (ending && keywords.Lines()[*ending].kind == kkTermAfter) {
      term = keywords.Lines()[*ending].term;
      return at;
    }
  }
  term = line.term;
  return keyword.size();
}

// For a kind-7 line with nothing in front: whether its modifier is one
// character (东 of 东街, not 北四 of 北四路), which then names the street.
bool NamedByOneCharacter(const KeywordTable& keywords, const KeywordLine& line) {
  std::string_view term;
  const std::size_t joined = JoinedLength(keywords, line, term);
  return joined < line.keyword.size() && joined == CharLengthAt(line.keyword, 0);
}

}  // namespace

std::optional<std::size_t> LongerDesignatorLine(const KeywordTable& keywords,
                                                const KeywordLine& name, const Pass& next) {
  const std::string_view term = name.term;
  if (next.line == nullptr || !next.before.empty() || term.find(' ') == std::string_view::npos ||
      term.find(',') != std::string_view::npos || name.keyword.size() < 2) {
    return std::nullopt;
  }
  // The shortest ending first: the name's last character (市 of 广州市), then
  // the longer designators (自治区 of 宁夏回族自治区). Where the last
  // characters begin, kept in a ring: a designator is a few characters.
  std::array<std::size_t, 16> starts{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.keyword.size(); i += CharLengthAt(name.keyword, i)) {
    starts[count % starts.size()] = i;
    ++count;
  }
  std::string combined;
  for (std::size_t k = count; k-- > 1 && count - k <= starts.size();) {
    const std::size_t start = starts[k % starts.size()];
    const std::string_view unit = name.keyword.substr(start);
    if (k + 1 == count && unit.size() != 2) return std::nullopt;
    const auto designator = keywords.LineOf(unit);
    if (!designator) continue;
    const KeywordLine& designatorLine = keywords.Lines()[*designator];
    const std::string_view unitTerm = designatorLine.term;
    if (designatorLine.kind != kkTermAfter || unitTerm.size() + 1 >= term.size() ||
        term.substr(term.size() - unitTerm.size()) != unitTerm ||
        term[term.size() - unitTerm.size() - 1] != ' ') {
      continue;
    }
    combined.assign(unit);
    combined += next.keyword;
    const auto institution = keywords.LineOf(combined);
    if (institution && keywords.Lines()[*institution].kind == kkTermAfter) return institution;
  }
  return std::nullopt;
}

namespace {

// The rules, one per kind (ComposeFunction, compose.h).

// Kind 0: the term alone; the text before is dropped.
std::string_view ComposeReplace(const PassContext& at, PartWriter& out) {
  out.AppendBytes(at.pass.line->term);
  out.EndPart(PartRole::kTerm);
  return "ComposeReplace";
}

// Kinds 1, 2 and 7, and 4 without a number, with nothing in front: the term
// alone, no blank (and no placeholder, or the city at a city placeholder).
std::string_view ComposeTermAlone(const PassContext& at, PartWriter& out) {
  const std::string_view term = at.pass.line->term;
  if (!at.pass.line->placeholder) {
    out.AppendBytes(term);
    out.EndPart(PartRole::kTerm);
    return "ComposeTermAlone";
  }
  std::string city;  // copied: appending may move the buffer its part is in
  if (at.cityPart != kNoCityPart && term.find(kCityPlaceholder) != std::string_view::npos) {
    constexpr std::string_view kCity = " City";
    city = out.TextOf(out.Parts()[at.cityPart]);
    if (city.ends_with(kCity)) city.resize(city.size() - kCity.size());
  }
  if (city.empty()) {
    AppendTermWithoutName(term, out);
  } else {
    AppendTermAroundName(term, out, [&] { out.AppendBytes(city); });
  }
  out.EndPart(PartRole::kTerm);
  return "ComposeTermAlone";
}

// Kind 1 with a placeholder, nothing in front and glued to the part of an
// institution's name the pass before made (FollowsName): that part is the
// name. 重庆医科大学附属第一医院 is The First Affiliated Hospital of
// Chongqing Medical University, one part.
std::string_view ComposeAroundPart(const PassContext& at, PartWriter& out) {
  const std::string_view term = at.pass.line->term;
  const std::size_t star = PlaceholderAt(term);
  if (!out.WrapLastPart(term.substr(0, star), term.substr(star + 1))) {
    return ComposeTermAlone(at, out);
  }
  return kComposeAroundPart;
}

// The part a carried name and the longer designator line it makes with the
// keyword write (LongerDesignatorLine): the name without its designator's
// English, in the longer line's term: Guangzhou First People's Hospital,
// Lai'an County People's Hospital, People's Government of Zhejiang Province,
// People's Hospital of Ningxia Hui Autonomous Region, Dingxi Subdistrict.
void AppendLongerDesignator(const PassContext& at, const KeywordLine& longer, PartWriter& out) {
  const std::string_view keyword = longer.keyword;
  const std::string_view unit = keyword.substr(0, keyword.size() - at.pass.keyword.size());
  const std::string_view unitTerm = at.keywords.Lines()[*at.keywords.LineOf(unit)].term;
  const std::string_view name = at.carriedName->term;
  AppendTermAroundName(longer.term, out,
                       [&] { out.AppendBytes(name.substr(0, name.size() - unitTerm.size() - 1)); });
  out.EndPart(PartRole::kTerm);
}

// Kind 1: the text before spelled, a blank, the term: Haidian District; or
// the text before where the term's placeholder stands.
std::string_view ComposeTermAfter(const PassContext& at, PartWriter& out) {
  if (StandsAlone(at)) {
    if (at.previous != nullptr && FollowsName(at.keywords, *at.previous, at.pass)) {
      return ComposeAroundPart(at, out);
    }
    return ComposeTermAlone(at, out);
  }
  if (at.carriedName != nullptr) {
    if (const auto institution = LongerDesignatorLine(at.keywords, *at.carriedName, at.pass)) {
      AppendLongerDesignator(at, at.keywords.Lines()[*institution], out);
      return "ComposeLongerDesignator";
    }
  }
  const std::string_view term = at.pass.line->term;
  if (!at.pass.line->placeholder) {
    AppendNameBefore(at, out);
    out.AppendBytes(term);
  } else {
    AppendTermAroundName(term, out, [&] { AppendName(at, out); });
  }
  out.EndPart(PartRole::kTerm);
  return "ComposeTermAfter";
}

// Kind 2: the term, a blank, the text before spelled.
std::string_view ComposeTermBefore(const PassContext& at, PartWriter& out) {
  if (StandsAlone(at)) return ComposeTermAlone(at, out);
  out.AppendBytes(at.pass.line->term);
  out.AppendBlank();
  out.AppendPinyin(Trimmed(at.pass.before));
  out.EndPart(PartRole::kTerm);
  return "ComposeTermBefore";
}

// Kinds 3 and 6: the term a part of its own, the text before another one
// that follows it in the English, in `textRole`.
void AppendOwnTerm(const PassContext& at, PartWriter& out, PartRole role, PartRole textRole) {
  // Most names have nothing before them: no call to make no part.
  if (!at.pass.before.empty()) out.AppendPinyinPart(at.pass.before, textRole);
  if (at.pass.line->term.empty()) return;
  out.AppendBytes(at.pass.line->term);
  out.EndPart(role);
}

// Kind 3: a place's name (北京: Beijing), unless it begins the next pass's.
// A place typed glued in front of it (广东 of 广东深圳市) is the larger
// unit, a term the postcode goes after; a name and telephone number set
// apart by a blank are not.
std::string_view ComposeName(const PassContext& at, PartWriter& out) {
  if (at.carriesName) return "CarriesName";  // the next pass writes it
  const bool placeInFront = !at.pass.line->term.empty() && EndsGlued(at.pass.before);
  AppendOwnTerm(at, out, PartRole::kTerm, placeInFront ? PartRole::kTerm : PartRole::kText);
  return "ComposeName";
}

// Kind 6: as kind 3, and the postcode goes before it when nothing else takes it.
std::string_view ComposeCountry(const PassContext& at, PartWriter& out) {
  AppendOwnTerm(at, out, PartRole::kCountry, PartRole::kText);
  return "ComposeCountry";
}

// Kinds 4 and 9 with a number ending the text before (FindTrailingNumber):
// the term, a blank, the number (in digits when written in numerals): No.
// 1, Room 203; the rest of that text a part of its own. False, with
// nothing written, when there is no number.
inline bool AppendNumbered(const PassContext& at, PartWriter& out) {
  const std::string_view before = at.pass.before;
  const auto number = FindTrailingNumber(before);
  if (!number) return false;
  std::string_view rest = before.substr(0, number->start);
  // 甲, 乙, 丙 or 丁 right before the number belongs to it: the houses of a
  // series (乙14号 is No. Yi 14, not No. 14 and a part "Yi"). The last two
  // bytes of the text before a number are a character of their own when
  // they are one of these: a one-byte or four-byte character ends in a byte
  // below 0x80.
  std::string_view series;
  if (rest.size() >= 2 && IsHouseNumberSeries(rest.substr(rest.size() - 2))) {
    series = rest.substr(rest.size() - 2);
    rest.remove_suffix(2);
  }
  // Most numbers stand alone between designators.
  if (!rest.empty()) out.AppendPinyinPart(rest);
  out.AppendBytes(at.pass.line->term);
  out.AppendBlank();
  if (!series.empty()) {
    out.AppendPinyin(series);
    out.AppendBlank();
  }
  if (number->digits.empty()) {
    out.AppendPinyin(before.substr(number->start, number->end - number->start));
  } else {
    out.AppendBytes(number->digits);
  }
  out.EndPart(PartRole::kTerm);
  return true;
}

// Kind 4: as above; without a number, as kind 2.
std::string_view ComposeNumbered(const PassContext& at, PartWriter& out) {
  if (!AppendNumbered(at, out)) return ComposeTermBefore(at, out);
  return "ComposeNumbered";
}

// Kind 9: as kind 4; the cutter passes its keyword over where no number
// stands before it (房山 is a name), so one always does here.
std::string_view ComposeAfterNumber(const PassContext& at, PartWriter& out) {
  if (!AppendNumbered(at, out)) return ComposeTermBefore(at, out);
  return "ComposeAfterNumber";
}

// Kind 5: no part of its own; the text before, a part.
std::string_view ComposeLabel(const PassContext& at, PartWriter& out) {
  out.AppendPinyinPart(at.pass.before);
  return "ComposeLabel";
}

// Kind 7 with a term of several parts: the last designates the name in
// front, the ones before it are smaller units of their own. 天府大道北段
// with "North Section,Avenue" is North Section, Tianfu Avenue.
std::string_view ComposeSplitTerm(const PassContext& at, PartWriter& out, std::size_t comma) {
  const std::string_view term = at.pass.line->term;
  AppendNameBefore(at, out);
  out.AppendBytes(Trimmed(term.substr(comma + 1)));
  out.EndPart(PartRole::kTerm);
  out.AppendBytes(Trimmed(term.substr(0, comma)));
  out.EndPart(PartRole::kText);
  return "ComposeSplitTerm";
}

// Kind 7 after a one-character name: the name takes the direction or number
// after it into itself. 上南路 is Shangnan Road, 下九路 Xiajiu Road. With
// nothing in front, a modifier of one character is the name: 东街 is Dong
// Street, a street named by its direction alone.
std::string_view ComposeJoinedName(const PassContext& at, PartWriter& out) {
  std::string_view term;
  const std::size_t joined = JoinedLength(at.keywords, *at.pass.line, term);
  // The keyword stands right after the text before it in the address.
  const std::string_view before = IsBlankText(at.pass.before) ? std::string_view() : at.pass.before;
  const char* const name = before.empty() ? at.pass.keyword.data() : before.data();
  out.AppendPinyin(std::string_view(name, before.size() + joined));
  out.AppendBlank();
  out.AppendBytes(term);
  out.EndPart(PartRole::kTerm);
  return "ComposeJoinedName";
}

// Kind 7: as kind 1, but for the two cases above.
std::string_view ComposeJoining(const PassContext& at, PartWriter& out) {
  if (const std::size_t comma = at.pass.line->term.rfind(','); comma != std::string_view::npos) {
    return ComposeSplitTerm(at, out, comma);
  }
  if (at.carriedName == nullptr &&
      (IsOneChineseCharacter(at.pass.before) ||
       (IsBlankText(at.pass.before) && NamedByOneCharacter(at.keywords, *at.pass.line)))) {
    return ComposeJoinedName(at, out);
  }
  return ComposeTermAfter(at, out);
}

// Kind 8: the keyword's first characters end the name in front, spelled
// with it; its longest ending with a designator line of its own is the
// designator. 宏村镇 with 8村镇 Town is Hongcun Town.
std::string_view ComposeNameEnding(const PassContext& at, PartWriter& out) {
  const std::size_t joined = NameEndingLength(at.keywords, *at.pass.line);
  // The keyword stands right after the text before it in the address.
  out.AppendPinyin(std::string_view(at.pass.before.data(), at.pass.before.size() + joined));
  out.AppendBlank();
  out.AppendBytes(at.pass.line->term);
  out.EndPart(PartRole::kTerm);
  return "ComposeNameEnding";
}

// No keyword was left, and a number of digits glued to the end of a name
// that no designator ends: a part of its own, the smallest, and the name a
// term the postcode goes after. 丽景园12B08 is 12B08,Lijingyuan.
std::string_view SplitGluedNumber(const PassContext& at, PartWriter& out, std::size_t number) {
  const std::string_view rest = at.pass.before;
  out.AppendPinyinPart(rest.substr(0, number), PartRole::kTerm);
  out.AppendPinyin(rest.substr(number));
  out.EndPart(PartRole::kTerm);
  return "SplitGluedNumber";
}

}  // namespace

const std::array<ComposeFunction, 10> kComposeByKind = {
    ComposeReplace, ComposeTermAfter, ComposeTermBefore, ComposeName,       ComposeNumbered,
    ComposeLabel,   ComposeCountry,   ComposeJoining,    ComposeNameEnding, ComposeAfterNumber,
};

// No keyword was left: all of it, spelled.
std::string_view SpellRest(const PassContext& at, PartWriter& out) {
  if (const std::size_t number = GluedNumberStart(at.pass.before); number != 0) {
    return SplitGluedNumber(at, out, number);
  }
  out.AppendPinyin(at.pass.before);
  out.EndPart(PartRole::kTerm);
  return "SpellRest";
}

}  // namespace addr2en::detail
