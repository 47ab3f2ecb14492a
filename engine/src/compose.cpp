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
// pass, if any, and a blank; nothing when there is neither.
inline void AppendNameBefore(const PassContext& at, PartWriter& out) {
  if (at.carriedName != nullptr) {
    AppendCarriedName(*at.carriedName, at.pass.before, out);
  } else if (!IsBlankText(at.pass.before)) {
    out.AppendPinyin(at.pass.before);
  } else {
    return;
  }
  out.AppendBlank();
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

}  // namespace

std::optional<std::size_t> LongerDesignatorLine(const KeywordTable& keywords,
                                                const KeywordLine& name, const Pass& next) {
  const std::string_view term = name.term;
  const std::size_t blank = term.rfind(' ');
  if (next.line == nullptr || !next.before.empty() || blank == std::string_view::npos ||
      term.find(',') != std::string_view::npos || name.keyword.size() < 2) {
    return std::nullopt;
  }
  // The name's last character, when it is a whole character there.
  std::size_t last = 0;
  for (std::size_t i = 0; i < name.keyword.size(); i += CharLengthAt(name.keyword, i)) last = i;
  const std::string_view unit = name.keyword.substr(last);
  const auto designator = keywords.LineOf(unit);
  if (unit.size() != 2 || !designator) return std::nullopt;
  const KeywordLine& designatorLine = keywords.Lines()[*designator];
  if (designatorLine.kind != kkTermAfter || term.substr(blank + 1) != designatorLine.term) {
    return std::nullopt;
  }
  std::string combined(unit);
  combined += next.keyword;
  const auto institution = keywords.LineOf(combined);
  if (!institution || keywords.Lines()[*institution].kind != kkTermAfter) return std::nullopt;
  return institution;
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
// alone, no blank.
std::string_view ComposeTermAlone(const PassContext& at, PartWriter& out) {
  out.AppendBytes(at.pass.line->term);
  out.EndPart(PartRole::kTerm);
  return "ComposeTermAlone";
}

// Kind 1: the text before spelled, a blank, the term: Haidian District.
std::string_view ComposeTermAfter(const PassContext& at, PartWriter& out) {
  if (StandsAlone(at)) return ComposeTermAlone(at, out);
  if (at.carriedName != nullptr) {
    if (const auto institution = LongerDesignatorLine(at.keywords, *at.carriedName, at.pass)) {
      // The name without its designator's English, then the longer
      // designator's: Guangzhou First People's Hospital, Lai'an County
      // People's Hospital, Wuhan Municipal People's Government, Dingxi
      // Subdistrict.
      const std::string_view term = at.carriedName->term;
      out.AppendBytes(term.substr(0, term.rfind(' ')));
      out.AppendBlank();
      out.AppendBytes(at.keywords.Lines()[*institution].term);
      out.EndPart(PartRole::kTerm);
      return "ComposeLongerDesignator";
    }
  }
  AppendNameBefore(at, out);
  out.AppendBytes(at.pass.line->term);
  out.EndPart(PartRole::kTerm);
  return "ComposeTermAfter";
}

// Kind 2: the term, a blank, the text before spelled.
std::string_view ComposeTermBefore(const PassContext& at, PartWriter& out) {
  if (StandsAlone(at)) return ComposeTermAlone(at, out);
  out.AppendBytes(at.pass.line->term);
  out.AppendBlank();
  out.AppendPinyin(at.pass.before);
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
  // Most numbers stand alone between designators.
  if (number->start > 0) out.AppendPinyinPart(before.substr(0, number->start));
  out.AppendBytes(at.pass.line->term);
  out.AppendBlank();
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
// after it into itself. 上南路 is Shangnan Road, 下九路 Xiajiu Road.
std::string_view ComposeJoinedName(const PassContext& at, PartWriter& out) {
  std::string_view term;
  const std::size_t joined = JoinedLength(at.keywords, *at.pass.line, term);
  // The keyword stands right after the text before it in the address.
  out.AppendPinyin(std::string_view(at.pass.before.data(), at.pass.before.size() + joined));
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
  if (at.carriedName == nullptr && IsOneChineseCharacter(at.pass.before)) {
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
