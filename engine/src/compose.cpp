#include "compose.h"

#include <array>

#include "addr2en/gbk.h"
#include "text.h"

namespace addr2en::detail {
namespace {

bool IsNumberCharacter(std::string_view ch) noexcept {
  if (ch.size() == 1) {
    const char c = ch[0];
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  // Full-width digits and letters.
  if (ch.size() != 2 || ch[0] != '\xA3') return false;
  const auto trail = static_cast<unsigned char>(ch[1]);
  return (trail >= 0xB0 && trail <= 0xB9) || (trail >= 0xC1 && trail <= 0xDA) ||
         (trail >= 0xE1 && trail <= 0xFA);
}

// Where the number that ends `text` begins (text.size() when none): the
// longest run of letters and digits, ASCII or full-width, at its end, with
// hyphens inside it (3-2) but not at either end of it.
std::size_t NumberStart(std::string_view text) noexcept {
  std::size_t runStart = text.size();    // of letters, digits and hyphens ending at i
  std::size_t firstAlnum = text.size();  // the run's first letter or digit
  bool endsWithHyphen = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    const std::string_view ch = text.substr(i, length);
    const bool hyphen = ch == "-";
    if (hyphen || IsNumberCharacter(ch)) {
      if (runStart == text.size()) {
        runStart = i;
        firstAlnum = text.size();
      }
      if (!hyphen && firstAlnum == text.size()) firstAlnum = i;
    } else {
      runStart = text.size();
      firstAlnum = text.size();
    }
    endsWithHyphen = hyphen;
    i += length;
  }
  return endsWithHyphen ? text.size() : firstAlnum;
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
// pass, if any.
void AppendNameBefore(const PassContext& at, PartWriter& out) {
  if (at.carriedName != nullptr) {
    AppendCarriedName(*at.carriedName, at.pass.before, out);
  } else {
    out.AppendPinyin(at.pass.before);
  }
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

// The rules, one per kind (ComposeFunction, compose.h).

// Kind 0: the term alone; the text before is dropped.
std::string_view ComposeReplace(const PassContext& at, PartWriter& out) {
  out.AppendBytes(at.pass.line->term);
  out.EndPart(PartRole::kTerm);
  return "ComposeReplace";
}

// Kind 1: the text before spelled, a blank, the term: Haidian District.
std::string_view ComposeTermAfter(const PassContext& at, PartWriter& out) {
  AppendNameBefore(at, out);
  out.AppendBlank();
  out.AppendBytes(at.pass.line->term);
  out.EndPart(PartRole::kTerm);
  return "ComposeTermAfter";
}

// Kind 2: the term, a blank, the text before spelled.
std::string_view ComposeTermBefore(const PassContext& at, PartWriter& out) {
  out.AppendBytes(at.pass.line->term);
  out.AppendBlank();
  out.AppendPinyin(at.pass.before);
  out.EndPart(PartRole::kTerm);
  return "ComposeTermBefore";
}

// Kinds 3 and 6: the term a part of its own, the text before another one
// that follows it in the English.
void AppendOwnTerm(const PassContext& at, PartWriter& out, PartRole role) {
  out.AppendPinyinPart(at.pass.before);
  if (at.pass.line->term.empty()) return;
  out.AppendBytes(at.pass.line->term);
  out.EndPart(role);
}

// Kind 3: a place's name (北京: Beijing), unless it begins the next pass's.
std::string_view ComposeName(const PassContext& at, PartWriter& out) {
  if (at.carriesName) return "CarriesName";  // the next pass writes it
  AppendOwnTerm(at, out, PartRole::kTerm);
  return "ComposeName";
}

// Kind 6: as kind 3, and the postcode goes before it when nothing else takes it.
std::string_view ComposeCountry(const PassContext& at, PartWriter& out) {
  AppendOwnTerm(at, out, PartRole::kCountry);
  return "ComposeCountry";
}

// Kind 4: the term, a blank, the number that ends the text before (No. 1);
// the rest of that text a part of its own. Without a number, as kind 2.
std::string_view ComposeNumbered(const PassContext& at, PartWriter& out) {
  const std::string_view before = at.pass.before;
  const std::size_t number = NumberStart(before);
  if (number == before.size()) return ComposeTermBefore(at, out);
  out.AppendPinyinPart(before.substr(0, number));
  out.AppendBytes(at.pass.line->term);
  out.AppendBlank();
  out.AppendPinyin(before.substr(number));
  out.EndPart(PartRole::kTerm);
  return "ComposeNumbered";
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
  out.AppendBlank();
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

// Kinds 8 and 9: the keyword and the text before it make an empty part
// (repeating the part before would duplicate text).
std::string_view ComposeEmptyPart(const PassContext&, PartWriter& out) {
  out.EndPart(PartRole::kText);
  return "ComposeEmptyPart";
}

}  // namespace

const std::array<ComposeFunction, 10> kComposeByKind = {
    ComposeReplace, ComposeTermAfter, ComposeTermBefore, ComposeName,      ComposeNumbered,
    ComposeLabel,   ComposeCountry,   ComposeJoining,    ComposeEmptyPart, ComposeEmptyPart,
};

// No keyword was left: all of it, spelled.
std::string_view SpellRest(const PassContext& at, PartWriter& out) {
  out.AppendPinyin(at.pass.before);
  out.EndPart(PartRole::kTerm);
  return "SpellRest";
}

}  // namespace addr2en::detail
