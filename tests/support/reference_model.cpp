#include "reference_model.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "addr2en/errors.h"

namespace addr2en::reference {
namespace {

bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsDigit(unsigned char b) { return b >= 0x30 && b <= 0x39; }
bool IsTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

// starts[i] is true when byte i begins a character; starts[size] is true.
std::vector<bool> Boundaries(const std::string& t) {
  std::vector<bool> starts(t.size() + 1, false);
  std::size_t i = 0;
  while (i < t.size()) {
    starts[i] = true;
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    if (i + 3 < t.size() && IsLead(b(i)) && IsDigit(b(i + 1)) && IsLead(b(i + 2)) &&
        IsDigit(b(i + 3))) {
      i += 4;
    } else if (i + 1 < t.size() && IsLead(b(i)) && IsTrail(b(i + 1))) {
      i += 2;
    } else {
      i += 1;
    }
  }
  starts[t.size()] = true;
  return starts;
}

// 1-based position, 0 for none; an empty needle is found nowhere.
std::size_t Pos(const std::string& x, const std::string& y) {
  if (x.empty() || y.empty() || x.size() > y.size()) return 0;
  for (std::size_t i = 0; i + x.size() <= y.size(); ++i) {
    if (y.compare(i, x.size(), x) == 0) return i + 1;
  }
  return 0;
}

std::string Trim(const std::string& t) {
  std::size_t b = 0;
  std::size_t e = t.size();
  while (b < e && static_cast<unsigned char>(t[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(t[e - 1]) <= 0x20) --e;
  return t.substr(b, e - b);
}

// A kind-1 term with the name put in: at the term's "*" or "%", else in
// front with a blank.
std::string AroundName(const std::string& term, const std::string& name) {
  const std::size_t star = term.find_first_of("*%");
  if (star == std::string::npos) return name + " " + term;
  return term.substr(0, star) + name + term.substr(star + 1);
}

// A term standing with no name: the words around its "*", less an "of" or
// a "to" that would end it.
std::string WithoutName(const std::string& term) {
  const std::size_t star = term.find_first_of("*%");
  if (star == std::string::npos) return term;
  std::string front = Trim(term.substr(0, star));
  const std::string back = Trim(term.substr(star + 1));
  if (back.empty() && front.size() > 3 &&
      (front.compare(front.size() - 3, 3, " of") == 0 ||
       front.compare(front.size() - 3, 3, " to") == 0)) {
    front = Trim(front.substr(0, front.size() - 3));
  }
  return front.empty() || back.empty() ? front + back : front + " " + back;
}

std::string Lookup(const std::vector<std::string>& lines, const std::string& ch, bool& listed) {
  std::string collected;
  listed = false;
  for (const std::string& line : lines) {
    if (line.size() < 2 || line.compare(0, 2, ch) != 0) continue;
    listed = true;
    const std::string r = Trim(line.substr(2));
    if (collected.empty()) {
      collected = r;
    } else if (Pos(r, collected) == 0 && Pos(collected, r) == 0) {
      collected = collected + " " + r;
    } else if (Pos(collected, r) > 0) {
      collected = r;
    }
  }
  if (collected.find(' ') != std::string::npos) collected = "(" + collected + ")";
  return collected;
}

struct Parsed {
  int kind;
  std::string keyword;
  std::string term;
};

Parsed Parse(const std::string& line) {
  const std::size_t s = Pos(" ", line);
  const std::string head = s == 0 ? std::string() : line.substr(0, s - 1);
  const std::string kindText = head.substr(0, 1);
  if (kindText.size() != 1 || kindText[0] < '0' || kindText[0] > '9') throw EConvertError(kindText);
  return Parsed{kindText[0] - '0', head.substr(1), Trim(line.substr(s))};
}

bool IsAsciiDigit(const std::string& ch) { return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9'; }
bool IsWideDigit(const std::string& ch) {
  return ch.size() == 2 && ch[0] == '\xA3' && ch[1] >= '\xB0' && ch[1] <= '\xB9';
}
bool IsWideDigitOrLetter(const std::string& ch) {
  if (ch.size() != 2 || ch[0] != '\xA3') return false;
  const auto t = static_cast<unsigned char>(ch[1]);
  return (t >= 0xB0 && t <= 0xB9) || (t >= 0xC1 && t <= 0xDA) || (t >= 0xE1 && t <= 0xFA);
}
bool IsBlankChar(const std::string& ch) {
  return (ch.size() == 1 && static_cast<unsigned char>(ch[0]) <= 0x20) || ch == "\xA1\xA1";
}
bool IsSeparatorChar(const std::string& ch) {
  return IsBlankChar(ch) || ch == "," || ch == "\xA3\xAC";
}

// Whether `t` holds only blanks: bytes up to 0x20 and ideographic blanks.
bool BlankOnly(const std::string& t);

// The characters of `t`, each with the byte where it starts.
std::vector<std::pair<std::size_t, std::string>> Characters(const std::string& t) {
  const std::vector<bool> starts = Boundaries(t);
  std::vector<std::pair<std::size_t, std::string>> chars;
  for (std::size_t i = 0; i < t.size();) {
    std::size_t next = i + 1;
    while (!starts[next]) ++next;
    chars.emplace_back(i, t.substr(i, next - i));
    i = next;
  }
  return chars;
}

bool BlankOnly(const std::string& t) {
  for (const auto& [at, ch] : Characters(t)) {
    if (!IsBlankChar(ch)) return false;
  }
  return true;
}

// Bytes before a trailing postcode and its label or separators, and the
// postcode in ASCII digits; nullopt when the address ends in none.
std::optional<std::pair<std::size_t, std::string>> TrailingPostcode(const std::string& address) {
  auto chars = Characters(address);
  while (!chars.empty() && chars.back().second.size() == 1 &&
         static_cast<unsigned char>(chars.back().second[0]) <= 0x20) {
    chars.pop_back();
  }
  std::size_t k = chars.size();
  std::string digits;
  while (k > 0 && (IsAsciiDigit(chars[k - 1].second) || IsWideDigit(chars[k - 1].second))) {
    const std::string& ch = chars[k - 1].second;
    digits.insert(digits.begin(), ch.size() == 1 ? ch[0] : static_cast<char>('0' + ch[1] - '\xB0'));
    --k;
  }
  if (digits.size() != 6 || k == 0) return std::nullopt;
  const auto startOf = [&](std::size_t index) { return chars[index].first; };
  std::size_t j = k;
  while (j > 0 && (chars[j - 1].second == ":" || chars[j - 1].second == "\xA3\xBA" ||
                   IsBlankChar(chars[j - 1].second))) {
    --j;
  }
  std::size_t label = j;
  if (j >= 2 && chars[j - 2].second + chars[j - 1].second == "\xD3\xCA\xB1\xE0") {
    label = j - 2;
  } else if (j >= 4 && chars[j - 4].second + chars[j - 3].second + chars[j - 2].second +
                               chars[j - 1].second ==
                           "\xD3\xCA\xD5\xFE\xB1\xE0\xC2\xEB") {
    label = j - 4;
  }
  std::size_t cut = 0;
  const std::string& previous = chars[k - 1].second;
  if (label < j) {
    while (label > 0 && IsSeparatorChar(chars[label - 1].second)) --label;
    cut = startOf(label);
  } else if (IsSeparatorChar(previous)) {
    std::size_t m = k;
    while (m > 0 && IsSeparatorChar(chars[m - 1].second)) --m;
    cut = startOf(m);
  } else {
    const bool wideLetterOrHyphen =
        previous.size() == 2 && previous[0] == '\xA3' &&
        (previous[1] == '\xAD' || (previous[1] >= '\xC1' && previous[1] <= '\xDA') ||
         (previous[1] >= '\xE1' && previous[1] <= '\xFA'));
    const bool continues =
        previous == "-" || IsWideDigit(previous) || wideLetterOrHyphen ||
        (previous.size() == 1 && std::isalnum(static_cast<unsigned char>(previous[0])));
    if (continues) return std::nullopt;
    cut = startOf(k);
  }
  if (Trim(address.substr(0, cut)).empty()) return std::nullopt;
  return std::make_pair(cut, digits);
}

// The number that ends `b`, blanks after it aside: letters and digits
// (ASCII or full-width, hyphens inside), or Chinese numerals (with 第 in
// front) that read as a number. Its start and end in `b`, and its ASCII
// digits when written in numerals.
struct Number {
  std::size_t start;
  std::size_t end;
  std::string digits;
};
std::optional<Number> TrailingNumber(const std::string& b) {
  auto chars = Characters(b);
  std::size_t end = b.size();
  while (!chars.empty() && IsBlankChar(chars.back().second)) {
    end = chars.back().first;
    chars.pop_back();
  }
  const auto isNumberChar = [](const std::string& ch) {
    if (ch.size() == 1) return std::isalnum(static_cast<unsigned char>(ch[0])) != 0;
    if (ch.size() != 2 || ch[0] != '\xA3') return false;
    const auto t = static_cast<unsigned char>(ch[1]);
    return (t >= 0xB0 && t <= 0xB9) || (t >= 0xC1 && t <= 0xDA) || (t >= 0xE1 && t <= 0xFA);
  };
  if (chars.empty()) return std::nullopt;
  const auto isHyphen = [](const std::string& ch) { return ch == "-" || ch == "\xA3\xAD"; };
  if (!isHyphen(chars.back().second)) {
    std::size_t k = chars.size();
    while (k > 0 && (isNumberChar(chars[k - 1].second) || isHyphen(chars[k - 1].second))) --k;
    while (k < chars.size() && isHyphen(chars[k].second)) ++k;
    if (k < chars.size()) return Number{chars[k].first, end, {}};
  }
  // 〇 零 一 二 三 四 五 六 七 八 九 十 百 千
  static const std::vector<std::string> numerals = {
      "\xA9\x96", "\xC1\xE3", "\xD2\xBB", "\xB6\xFE", "\xC8\xFD", "\xCB\xC4", "\xCE\xE5",
      "\xC1\xF9", "\xC6\xDF", "\xB0\xCB", "\xBE\xC5", "\xCA\xAE", "\xB0\xD9", "\xC7\xA7"};
  const int values[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 1000};
  const auto valueOf = [&](const std::string& ch) {
    for (std::size_t n = 0; n < numerals.size(); ++n) {
      if (numerals[n] == ch) return values[n];
    }
    return -1;
  };
  std::size_t k = chars.size();
  while (k > 0 && valueOf(chars[k - 1].second) >= 0) --k;
  const std::size_t count = chars.size() - k;
  if (count == 0 || count > 8) return std::nullopt;
  std::vector<int> run;
  for (std::size_t j = k; j < chars.size(); ++j) run.push_back(valueOf(chars[j].second));
  std::string digits;
  if (std::all_of(run.begin(), run.end(), [](int v) { return v < 10; })) {
    for (const int v : run) digits += static_cast<char>('0' + v);
  } else {
    // Units fall from left to right; each takes the digit before it (十
    // alone is ten); a zero only fills a gap.
    long total = 0;
    int digit = -1;
    int unit = 10000;
    for (const int v : run) {
      if (v < 10) {
        if (digit >= 0 && v != 0) return std::nullopt;
        digit = v == 0 ? -1 : v;
      } else {
        if (v >= unit || (digit < 0 && v != 10)) return std::nullopt;
        total += (digit < 0 ? 1 : digit) * v;
        unit = v;
        digit = -1;
      }
    }
    if (digit >= 0) total += digit;
    digits = std::to_string(total);
  }
  if (k > 0 && chars[k - 1].second == "\xB5\xDA" /* 第 */) --k;
  return Number{chars[k].first, end, digits};
}

// The last word of a term's first part: the designator of its smallest unit.
std::string LastWord(const std::string& term) {
  const std::string first = term.substr(0, term.find(','));
  const std::size_t blank = first.rfind(' ');
  return blank == std::string::npos ? first : first.substr(blank + 1);
}

// The size of the division a term names, by the last word of its first
// part: 1 Province or Region, 2 City, Prefecture or League, 3 District,
// County, Banner or New Area, 4 Town, Township, Subdistrict or Sumu.
int DivisionLevel(const std::string& term) {
  std::string first = term.substr(0, term.find(','));
  if (first == "New Area" ||
      (first.size() >= 9 && first.compare(first.size() - 9, 9, " New Area") == 0)) {
    return 3;
  }
  const std::string last = LastWord(term);
  static const std::vector<std::pair<std::string, int>> words = {
      {"Province", 1}, {"Region", 1},   {"City", 2},        {"Prefecture", 2},
      {"League", 2},   {"District", 3}, {"County", 3},      {"Banner", 3},
      {"Town", 4},     {"Township", 4}, {"Subdistrict", 4}, {"Sumu", 4}};
  for (const auto& [word, level] : words) {
    if (last == word) return level;
  }
  return 0;
}

bool StreetWord(const std::string& word) {
  return word == "Road" || word == "Street" || word == "Avenue" || word == "Lane" ||
         word == "Alley" || word == "Hutong";
}

}  // namespace

std::vector<std::string> SplitLines(std::string text) {
  if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  std::vector<std::string> lines;
  std::string current;
  bool pending = false;  // text (or a break) since the last break
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(current);
      current.clear();
      pending = false;
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += text[i];
      pending = true;
    }
  }
  if (pending) lines.push_back(current);
  return lines;
}

// Spells one character after another; `readings` holds for each character
// its reading (or collection), whether the table lists it and whether it is
// a Chinese character. An apostrophe goes between two single readings of
// Chinese characters where the second begins with a, o or e.
struct Spelled {
  std::string ch;
  std::string reading;
  bool listed = false;
  bool chinese = false;
  bool Several() const { return listed && reading.find(' ') != std::string::npos; }
};

std::string SpellRun(const std::vector<Spelled>& run) {
  std::string out;
  const Spelled* previous = nullptr;
  for (const Spelled& c : run) {
    const bool endsInLetter = previous != nullptr && !previous->reading.empty() &&
                              (std::isalpha(static_cast<unsigned char>(previous->reading.back())) ||
                               previous->reading.ends_with("\xA8\xB9"));  // ü
    if (c.chinese && c.listed && previous != nullptr && previous->chinese && previous->listed &&
        !previous->Several() && !c.Several() && endsInLetter && !c.reading.empty() &&
        (c.reading[0] == 'a' || c.reading[0] == 'o' || c.reading[0] == 'e')) {
      out += "'";
    }
    out += c.listed ? c.reading : c.ch;
    previous = &c;
  }
  return out;
}

std::string HanziToPinyin(const std::vector<std::string>& pyLines, const std::string& text) {
  const std::vector<bool> starts = Boundaries(text);
  std::vector<Spelled> chars;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = i + 1;
    while (!starts[next]) ++next;
    Spelled c;
    c.ch = text.substr(i, next - i);
    c.reading = c.ch.size() == 2 ? Lookup(pyLines, c.ch, c.listed) : std::string();
    // Only Chinese characters: rows A1-A9 hold marks, full-width letters and
    // digits, and 〇.
    c.chinese =
        c.ch.size() == 2 && (static_cast<unsigned char>(c.ch[0]) < 0xA1 ||
                             static_cast<unsigned char>(c.ch[0]) > 0xA9 || c.ch == "\xA9\x96");
    chars.push_back(c);
    i = next;
  }
  std::string out;
  for (std::size_t i = 0; i < chars.size();) {
    std::size_t end = i + 1;
    const bool word = chars[i].chinese && chars[i].listed;
    while (end < chars.size() && (chars[end].chinese && chars[end].listed) == word) ++end;
    const std::vector<Spelled> run(chars.begin() + static_cast<std::ptrdiff_t>(i),
                                   chars.begin() + static_cast<std::ptrdiff_t>(end));
    std::size_t count = 1;
    for (const Spelled& c : run) {
      if (c.Several())
        count *= static_cast<std::size_t>(std::count(c.reading.begin(), c.reading.end(), ' ') + 1);
    }
    // A word after a blank (or the text's start) begins with a capital.
    const bool capital =
        word &&
        (i == 0 || chars[i - 1].ch == " " ||
         (chars[i - 1].ch.size() == 1 && chars[i - 1].ch[0] >= '\t' && chars[i - 1].ch[0] <= '\r'));
    if (!word || count == 1 || count > 4) {
      std::string spelled = SpellRun(run);
      if (capital && !spelled.empty() && spelled[0] >= 'a' && spelled[0] <= 'z')
        spelled[0] = static_cast<char>(spelled[0] - 32);
      out += spelled;
    } else {
      // The word once for each way of reading it.
      std::vector<std::string> words{""};
      std::vector<std::vector<Spelled>> ways{{}};
      for (const Spelled& c : run) {
        std::vector<std::string> options{c.reading};
        if (c.Several()) {
          options.clear();
          const std::string inner = c.reading.substr(1, c.reading.size() - 2);
          std::size_t from = 0;
          for (std::size_t blank; (blank = inner.find(' ', from)) != std::string::npos;
               from = blank + 1) {
            options.push_back(inner.substr(from, blank - from));
          }
          options.push_back(inner.substr(from));
        }
        std::vector<std::vector<Spelled>> grown;
        for (const std::string& option : options) {
          for (const std::vector<Spelled>& way : ways) {
            grown.push_back(way);
            Spelled one = c;
            one.reading = option;
            grown.back().push_back(one);
          }
        }
        ways = grown;
      }
      out += "(";
      for (std::size_t k = 0; k < ways.size(); ++k) {
        std::string spelled = SpellRun(ways[k]);
        if (capital && !spelled.empty() && spelled[0] >= 'a' && spelled[0] <= 'z')
          spelled[0] = static_cast<char>(spelled[0] - 32);
        out += (k > 0 ? " " : "") + spelled;
      }
      out += ")";
    }
    i = end;
  }
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
  return out;
}

std::string AddressToEnglish(const std::optional<std::vector<std::string>>& pyLines,
                             const std::vector<std::string>& keyLines, const std::string& address) {
  const auto spell = [&](const std::string& text) {
    if (!pyLines) throw EFOpenError("py");
    return HanziToPinyin(*pyLines, text);
  };
  // Every part in the order of the English, each marked as a pass's term
  // part (the postcode goes after the first pass's one) and as the country.
  struct Part {
    std::string text;
    bool term = false;
    bool country = false;
  };
  std::vector<Part> english;
  std::string rest = address;
  const auto postcode = rest.empty() ? std::nullopt : TrailingPostcode(rest);
  if (postcode) rest = rest.substr(0, postcode->first);
  // The winning line of a pass over `text` and its 1-based position.
  const auto firstMatch = [](const std::string& text, const std::vector<Parsed>& parsed) {
    const std::vector<bool> starts = Boundaries(text);
    std::size_t best = text.size();
    const Parsed* chosen = nullptr;
    for (const Parsed& p : parsed) {
      std::size_t q = 0;
      for (std::size_t from = 0; !p.keyword.empty(); ++from) {
        const std::size_t at = text.find(p.keyword, from);
        if (at == std::string::npos) break;
        if (starts[at] && starts[at + p.keyword.size()]) {
          q = at + 1;
          break;
        }
      }
      if (q > 0 && q < best) {
        best = q;
        chosen = &p;
      }
    }
    return std::make_pair(best, chosen);
  };
  // What is left for the next pass after a cut: the text after the keyword
  // without blanks at either end, nor commas at its end.
  const auto leftAfter = [](const std::string& after) {
    std::string left = Trim(after);
    while (!left.empty() && (left.back() == ',' || static_cast<unsigned char>(left.back()) <= 0x20))
      left.pop_back();
    return left;
  };
  // A name (kind 3) with nothing before it and a kind-7 keyword glued after
  // it, or after a number's designator (kind 4) text glued after it that a
  // kind-1 or kind-7 line ends, begins that longer name: its line is carried into the next
  // pass, which writes it as a word of its own (its term when that is one word, else its keyword
  // spelled), then the text it had before its keyword. The keyword is the one
  // that wins the next pass, over what is left for it.
  bool afterNumber = false;
  int smallestDivision = 0;        // the smallest division named so far
  bool gluedToName = false;        // the last pass a name with the rest glued to it
  std::vector<std::string> named;  // the first divisions named, as typed
  std::optional<Parsed> carried;
  // The pass before made an institution's name of one part (a kind-1 term
  // with a "*", or a name line ending in the keyword of one; a term without
  // a comma), carried nothing on and ended with no blank after its keyword.
  bool afterInstitution = false;
  // The part a pass whose keyword ends in 市 made, counted from the end of
  // the English, for a term's "%" (its text when the "%" is reached, less
  // " City").
  std::optional<std::size_t> cityFromEnd;
  while (!rest.empty()) {
    std::vector<Parsed> parsed;
    parsed.reserve(keyLines.size());
    for (const std::string& line : keyLines) parsed.push_back(Parse(line));
    const auto lineOf = [&](const std::string& keyword) -> const Parsed* {
      for (const Parsed& p : parsed) {
        if (p.keyword == keyword) return &p;  // the earliest line decides
      }
      return nullptr;
    };
    // A name's designator, whose English ends the name's term of several
    // words, and the keyword after it make a kind-1 line of their own
    // (广州市 and 第一人民医院: 市第一人民医院; 定西街 and 道: 街道).
    // The ending tried first is the name's last character, then the longer
    // ones (宁夏回族自治区 and 人民医院: 自治区人民医院); the name's term must
    // end in the ending's English after a blank. `unitTerm` gets that English.
    const auto longerDesignator = [&](const Parsed& name, const std::string& keyword,
                                      std::string* unitTerm = nullptr) -> const Parsed* {
      const std::string& full = name.term;
      if (full.find(' ') == std::string::npos || full.find(',') != std::string::npos) {
        return nullptr;
      }
      const auto chars = Characters(name.keyword);
      if (chars.empty() || chars.back().second.size() != 2) return nullptr;
      for (std::size_t k = chars.size() - 1; k >= 1 && chars.size() - k <= 16; --k) {
        const std::string unit = name.keyword.substr(chars[k].first);
        const Parsed* designator = lineOf(unit);
        if (designator == nullptr || designator->kind != 1) continue;
        const std::string& english = designator->term;
        if (english.size() + 1 >= full.size() ||
            full.compare(full.size() - english.size(), english.size(), english) != 0 ||
            full[full.size() - english.size() - 1] != ' ') {
          continue;
        }
        const Parsed* institution = lineOf(unit + keyword);
        if (institution != nullptr && institution->kind == 1) {
          if (unitTerm != nullptr) *unitTerm = english;
          return institution;
        }
      }
      return nullptr;
    };
    // A kind-9 keyword counts only after a number with a digit (or
    // numerals), and a one-word designator (kinds 1, 2, 4, 7) only with
    // text before it, unless a carried name waits for it. One that does not
    // count gives way to the earliest line beginning at the same byte that
    // does; without one, the scan goes on from the next character.
    const auto counts = [&](const Parsed& p, std::size_t at, const std::string& text,
                            bool carrying) {
      const std::string before = text.substr(0, at);
      // Streets stand inside no street or village: a street's designator
      // glued to the designator of a unit named after it (any but a section
      // of it or an institution) is a character of that unit's name
      // (中山路社区); any other designator but a division's is part of a
      // street's name glued after it (天心区书院路: Shuyuan Road).
      const bool street = StreetWord(LastWord(p.term));
      if ((p.kind == 1 || p.kind == 7) && !carrying && (street || DivisionLevel(p.term) == 0)) {
        const auto [nextAt, next] = firstMatch(text.substr(at + p.keyword.size()), parsed);
        if (next != nullptr && nextAt == 1 &&
            (next->kind == 1 || next->kind == 7 || next->kind == 8)) {
          if (street && next->term.find_first_of("*%") == std::string::npos &&
              !LastWord(next->term).empty() && LastWord(next->term) != "Section") {
            return false;
          }
          if (!street && StreetWord(LastWord(next->term))) return false;
        }
      }
      // A larger unit than one named before, or a district after a
      // district, is a character of a name (菜市口大街 after 西城区).
      const int level = DivisionLevel(p.term);
      if ((p.kind == 1 || p.kind == 7 || p.kind == 8) && !carrying && level > 0 &&
          smallestDivision > 0 &&
          (level < smallestDivision || (level == smallestDivision && level == 3)) &&
          std::find(named.begin(), named.end(), Trim(text.substr(0, at + p.keyword.size()))) ==
              named.end()) {
        return false;
      }
      // After a city or smaller, a name of one word is a quarter only where
      // it begins what follows, set apart from the text or name before, and
      // not with one character alone between it and the next keyword, a
      // number or the end.
      if (p.kind == 3 && smallestDivision >= 2 && !p.term.empty() &&
          p.term.find_first_of(" ,") == std::string::npos) {
        if (at == 0 && gluedToName) return false;
        const auto chars = Characters(before);
        if (!chars.empty() && !IsSeparatorChar(chars.back().second)) return false;
        const std::string after = text.substr(at + p.keyword.size());
        const auto [nextAt, next] = firstMatch(after, parsed);
        // After a house number it begins a building's name, carried into a
        // designator that ends it.
        if (afterNumber) {
          // Other names of one word in between belong to that name too.
          std::size_t from = 0;
          const Parsed* ending = next;
          std::size_t endingAt = nextAt;
          while (ending != nullptr && ending->kind == 3 && !ending->term.empty() &&
                 ending->term.find_first_of(" ,") == std::string::npos) {
            from += endingAt - 1 + ending->keyword.size();
            std::tie(endingAt, ending) = firstMatch(after.substr(from), parsed);
          }
          if (ending == nullptr || (ending->kind != 1 && ending->kind != 7)) return false;
        }
        const std::size_t end = next != nullptr ? nextAt - 1 : after.size();
        std::size_t count = 0;
        for (const auto& [start, ch] : Characters(after)) {
          const bool numberChar =
              (ch.size() == 1 && std::isalnum(static_cast<unsigned char>(ch[0]))) ||
              (ch.size() == 2 && ch[0] == '\xA3' &&
               ((ch[1] >= '\xB0' && ch[1] <= '\xB9') || (ch[1] >= '\xC1' && ch[1] <= '\xDA') ||
                (ch[1] >= '\xE1' && ch[1] <= '\xFA')));
          // 甲 乙 丙 丁 before a number begin it (乙44号).
          const bool series =
              ch == "\xBC\xD7" || ch == "\xD2\xD2" || ch == "\xB1\xFB" || ch == "\xB6\xA1";
          const std::string nextChar = after.substr(start + ch.size(), 1);
          const bool seriesNumber = series && !nextChar.empty() &&
                                    (std::isalnum(static_cast<unsigned char>(nextChar[0])) != 0 ||
                                     (after.size() > start + ch.size() + 1 &&
                                      IsWideDigitOrLetter(after.substr(start + ch.size(), 2))));
          if (start >= end || IsSeparatorChar(ch) || numberChar || seriesNumber || count == 2) {
            break;
          }
          ++count;
        }
        if (count == 1) return false;
      }
      // After a division, the country with text after it begins a name.
      if (p.kind == 6 && smallestDivision > 0 && !BlankOnly(text.substr(at + p.keyword.size()))) {
        return false;
      }
      if (p.kind == 1 || p.kind == 2 || p.kind == 4 || p.kind == 7) {
        const bool placeholder = p.term.rfind("* ", 0) == 0 || p.term.rfind("% ", 0) == 0;
        const std::string word = placeholder ? p.term.substr(2) : p.term;
        return carrying || !BlankOnly(before) || word.find_first_of(" ,") != std::string::npos;
      }
      if (p.kind != 9) return true;
      const auto n = TrailingNumber(before);
      bool hasDigit = n && !n->digits.empty();
      if (n && !hasDigit) {
        for (const auto& [unused, ch] : Characters(before.substr(n->start, n->end - n->start))) {
          hasDigit = hasDigit || IsAsciiDigit(ch) || IsWideDigit(ch);
        }
      }
      return hasDigit;
    };
    // The line that wins a pass over `text` and its 1-based position.
    // The first keyword, at the start of what is left, is an institution's
    // term glued to the institution's name the pass before made: it wins.
    const auto takesName = [&](const Parsed& p, std::size_t at) {
      return at == 0 && afterInstitution && p.kind == 1 &&
             p.term.find_first_of("*%") != std::string::npos && DivisionLevel(p.term) == 0;
    };
    const auto choose = [&](const std::string& text, bool carrying) {
      std::size_t at = 0;
      const Parsed* line = nullptr;
      const std::vector<bool> starts = Boundaries(text);
      // A quarter's name passed over is spelled in the longer name: a keyword
      // that ends inside it does not cut it (新街口外大街); one that ends with
      // it (楚柳巷), or begins inside it and ends beyond (沙河西路), still may.
      std::size_t quarterEnd = 0;
      const auto insideQuarter = [&](const Parsed& p, std::size_t at0) {
        return at0 + p.keyword.size() < quarterEnd;
      };
      for (std::size_t from = 0;;) {
        std::tie(at, line) = firstMatch(text.substr(from), parsed);
        at += from;
        if (line == nullptr || takesName(*line, at - 1) ||
            (!insideQuarter(*line, at - 1) && counts(*line, at - 1, text, carrying))) {
          break;
        }
        if (line->kind == 3 && !insideQuarter(*line, at - 1)) {
          quarterEnd = at - 1 + line->keyword.size();
        }
        const Parsed* other = nullptr;
        for (const Parsed& p : parsed) {
          const auto earliest = std::find_if(parsed.begin(), parsed.end(), [&](const Parsed& q) {
            return q.keyword == p.keyword;
          });
          if (other == nullptr && &*earliest == &p && !p.keyword.empty() &&
              at - 1 + p.keyword.size() < text.size() + 1 &&
              text.compare(at - 1, p.keyword.size(), p.keyword) == 0 &&
              starts[at - 1 + p.keyword.size()] && !insideQuarter(p, at - 1) &&
              counts(p, at - 1, text, carrying)) {
            other = &p;
          }
        }
        if (other != nullptr) {
          line = other;
          break;
        }
        from = at;  // 1-based: the byte after the keyword's first
        while (!starts[from]) ++from;
      }
      return std::make_pair(at, line);
    };
    const auto [best, chosen] = choose(rest, carried.has_value());
    if (chosen != nullptr) {
      // What the next pass's scan goes by.
      smallestDivision = std::max(smallestDivision, DivisionLevel(chosen->term));
      // A division named again (南山区南山区) is no name's character.
      if (DivisionLevel(chosen->term) > 0 && named.size() < 8) {
        named.push_back(Trim(rest.substr(0, best - 1 + chosen->keyword.size())));
      }
      const auto following = Characters(rest.substr(best - 1 + chosen->keyword.size()));
      gluedToName = (chosen->kind == 3 || chosen->kind == 6) && !chosen->term.empty() &&
                    chosen->term.find_first_of(" ,") == std::string::npos && !following.empty() &&
                    !IsSeparatorChar(following.front().second);
    }
    bool namesCity = false;   // the pass's keyword ends in 市 and it made a part
    std::vector<Part> parts;  // this pass's, in the order of the English
    const auto ownPart = [&](const std::string& text) {
      if (!Trim(text).empty()) parts.push_back({spell(Trim(text))});
    };
    const auto holdsDigit = [](const std::string& text) {
      for (const auto& [unused, ch] : Characters(text)) {
        if (IsAsciiDigit(ch) || IsWideDigit(ch)) return true;
      }
      return false;
    };
    if (chosen == nullptr) {
      // A number of digits glued to the end of a name is a part of its own.
      const auto n = TrailingNumber(rest);
      const auto chars = Characters(rest.substr(0, n ? n->start : 0));
      const std::string last = chars.empty() ? std::string() : chars.back().second;
      const bool afterChinese =
          last.size() == 2 && (static_cast<unsigned char>(last[0]) < 0xA1 ||
                               static_cast<unsigned char>(last[0]) > 0xA9 || last == "\xA9\x96");
      if (n && n->digits.empty() && afterChinese &&
          holdsDigit(rest.substr(n->start, n->end - n->start))) {
        parts.push_back({spell(rest.substr(n->start)), true});
        parts.push_back({spell(Trim(rest.substr(0, n->start))), true});
      } else {
        parts.push_back({spell(rest), true});
      }
      rest.clear();
    } else {
      const std::string own = rest.substr(0, best - 1);
      const std::string before = carried ? carried->keyword + own : own;
      std::string name;  // the carried name and the text before, as words
      if (carried) {
        const bool oneWord =
            !carried->term.empty() && carried->term.find_first_of(" ,") == std::string::npos;
        name = oneWord ? carried->term : spell(carried->keyword);
        if (!own.empty()) {
          name += ' ';
          name += spell(own);
        }
      }
      const bool hasCarried = carried.has_value();
      const std::optional<Parsed> carriedLine = carried;
      const bool followsName = afterInstitution && !hasCarried && own.empty();
      carried.reset();
      // With nothing in front (a designator of one word there was passed
      // over), a term stands alone.
      const bool bare = !hasCarried && BlankOnly(before);
      const auto named = [&](const std::string& designator) {
        return bare ? designator : (hasCarried ? name : spell(Trim(before))) + " " + designator;
      };
      // A term standing with no name: a "%" takes the city named before.
      std::string city;
      if (cityFromEnd) {
        city = english[english.size() - 1 - *cityFromEnd].text;
        if (city.size() >= 5 && city.compare(city.size() - 5, 5, " City") == 0) {
          city.resize(city.size() - 5);
        }
      }
      const auto alone = [&](const std::string& designator) {
        return designator.find('%') != std::string::npos && !city.empty()
                   ? AroundName(designator, city)
                   : WithoutName(designator);
      };
      // A kind-1 term with a placeholder takes the name there.
      const auto namedAround = [&](const std::string& designator) {
        return bare ? alone(designator)
                    : AroundName(designator, hasCarried ? name : spell(Trim(before)));
      };
      const auto numbered = [&](const std::string& designator) {
        return bare ? alone(designator) : designator + " " + spell(Trim(before));
      };
      const std::string after = rest.substr(best - 1 + chosen->keyword.size());
      const std::string& term = chosen->term;
      switch (chosen->kind) {
        case 0:
          parts.push_back({term, true});
          break;
        case 7: {
          if (const std::size_t comma = term.rfind(','); comma != std::string::npos) {
            // The term's last part designates the name in front; the parts
            // before it are smaller units.
            parts.push_back({Trim(term.substr(0, comma))});
            parts.push_back({named(Trim(term.substr(comma + 1))), true});
            break;
          }
          // A name of one Chinese character (after leading blanks) takes
          // the keyword up to the last designator line that ends it.
          std::size_t blanks = 0;
          while (blanks < before.size() && static_cast<unsigned char>(before[blanks]) <= 0x20) {
            ++blanks;
          }
          const std::string single = before.substr(blanks);
          const auto lead = single.empty() ? 0 : static_cast<unsigned char>(single[0]);
          const std::string& keyword = chosen->keyword;
          const std::vector<bool> inside = Boundaries(keyword);
          std::size_t joined = keyword.size();
          std::string designator = term;
          for (std::size_t at = 1; at < keyword.size() && joined == keyword.size(); ++at) {
            if (!inside[at]) continue;
            for (const Parsed& other : parsed) {
              if (other.keyword == keyword.substr(at)) {
                if (other.kind == 1) {
                  joined = at;
                  designator = other.term;
                }
                break;  // the earliest line of that keyword decides
              }
            }
          }
          // With nothing in front, a modifier of one character is the name (东街).
          const bool namedByModifier = bare && joined < keyword.size() && inside[joined] &&
                                       Characters(keyword.substr(0, joined)).size() == 1;
          if (!hasCarried &&
              (namedByModifier || (single.size() == 2 && Boundaries(single)[2] &&
                                   !Boundaries(single)[1] && (lead < 0xA1 || lead > 0xA9)))) {
            parts.push_back({spell((bare ? std::string() : before) + keyword.substr(0, joined)) +
                                 " " + designator,
                             true});
            break;
          }
          [[fallthrough]];
        }
        case 1: {
          std::string unitTerm;
          if (const Parsed* institution =
                  hasCarried && own.empty()
                      ? longerDesignator(*carriedLine, chosen->keyword, &unitTerm)
                      : nullptr) {
            const std::string& full = carriedLine->term;
            parts.push_back(
                {AroundName(institution->term, full.substr(0, full.size() - unitTerm.size() - 1)),
                 true});
            break;
          }
          if (bare && followsName && term.find_first_of("*%") != std::string::npos) {
            // The name part the pass before made goes into the term.
            english.front().text = AroundName(term, english.front().text);
            break;
          }
          parts.push_back({namedAround(term), true});
          break;
        }
        case 8: {
          // The keyword's characters in front of its longest ending that has
          // a kind-1 or kind-7 line end the name.
          const std::string& keyword = chosen->keyword;
          const std::vector<bool> inside = Boundaries(keyword);
          std::size_t joined = keyword.size();
          for (std::size_t at = 1; at < keyword.size() && joined == keyword.size(); ++at) {
            if (!inside[at]) continue;
            for (const Parsed& other : parsed) {
              if (other.keyword == keyword.substr(at)) {
                if (other.kind == 1 || other.kind == 7) joined = at;
                break;  // the earliest line of that keyword decides
              }
            }
          }
          parts.push_back({spell(before + keyword.substr(0, joined)) + " " + term, true});
          break;
        }
        case 2:
          parts.push_back({numbered(term), true});
          break;
        case 3:
          if (before.empty() && !after.empty() && static_cast<unsigned char>(after[0]) > 0x20 &&
              after[0] != ',' && after.compare(0, 2, "\xA1\xA1") != 0 &&
              after.compare(0, 2, "\xA3\xAC") != 0) {
            const auto [nextAt, next] = choose(leftAfter(after), true);
            if (next != nullptr && (next->kind == 1 || next->kind == 7) &&
                ((afterNumber && (next->term.find_first_of("*%") == std::string::npos ||
                                  (!chosen->term.empty() &&
                                   chosen->term.find_first_of(" ,") == std::string::npos))) ||
                 (nextAt == 1 && ((next->kind == 7 && DivisionLevel(chosen->term) == 0) ||
                                  (!chosen->term.empty() &&
                                   chosen->term.find_first_of(" ,") == std::string::npos) ||
                                  longerDesignator(*chosen, next->keyword) != nullptr)))) {
              carried = *chosen;
              break;
            }
          }
          [[fallthrough]];
        case 6:
          if (!term.empty()) parts.push_back({term, true, chosen->kind == 6});
          ownPart(before);
          // Text glued in front of a name is a larger unit (广东深圳市): the
          // postcode goes after it.
          if (chosen->kind == 3 && !term.empty() && parts.size() == 2) {
            const auto chars = Characters(before);
            const std::string last = chars.empty() ? std::string() : chars.back().second;
            parts.back().term = !last.empty() && !IsSeparatorChar(last);
          }
          break;
        case 4:
        case 9:
          if (const auto n = TrailingNumber(before)) {
            // A house of a series: 甲 乙 丙 丁 right before the number.
            std::string head = before.substr(0, n->start);
            std::string series;
            for (const char* s : {"\xBC\xD7", "\xD2\xD2", "\xB1\xFB", "\xB6\xA1"}) {
              if (head.size() >= 2 && head.ends_with(s)) series = spell(s) + " ";
            }
            if (!series.empty()) head.resize(head.size() - 2);
            parts.push_back(
                {term + " " + series +
                     (n->digits.empty() ? spell(before.substr(n->start, n->end - n->start))
                                        : n->digits),
                 true});
            ownPart(head);
          } else {
            parts.push_back({numbered(term), true});
          }
          break;
        case 5:
          ownPart(before);
          break;
        default:
          parts.push_back({std::string()});
          break;
      }
      if (chosen->kind == 4 || chosen->kind == 9) afterNumber = true;
      // An institution: a kind-1 term with a placeholder, or a name whose
      // keyword ends in the keyword of one.
      const auto institution = [&](const Parsed& p) {
        return p.kind == 1 && p.term.find_first_of("*%") != std::string::npos;
      };
      bool endsInInstitution = false;
      if (chosen->kind == 3) {
        const auto chars = Characters(chosen->keyword);
        for (std::size_t k = 1; k < chars.size() && !endsInInstitution; ++k) {
          const Parsed* ending = lineOf(chosen->keyword.substr(chars[k].first));
          endsInInstitution = ending != nullptr && institution(*ending);
        }
      }
      afterInstitution = (institution(*chosen) || endsInInstitution) && !carried.has_value() &&
                         !term.empty() && term.find(',') == std::string::npos && !after.empty() &&
                         static_cast<unsigned char>(after[0]) > 0x20;
      const std::string& keyword = chosen->keyword;
      namesCity = !parts.empty() && keyword.size() >= 2 &&
                  keyword.compare(keyword.size() - 2, 2, "\xCA\xD0") == 0;
      rest = leftAfter(after);
    }
    english.insert(english.begin(), parts.begin(), parts.end());
    // Its first part in the English, counted from the end, which stays put.
    if (namesCity) cityFromEnd = english.size() - 1;
  }
  if (postcode) {
    // After the term part of the earliest pass that made one (the last such
    // part in the English), the country's aside; else before the first
    // country; else at the end.
    std::size_t at = english.size();
    bool placed = false;
    for (std::size_t k = english.size(); k > 0 && !placed; --k) {
      const Part& part = english[k - 1];
      if (part.term && !part.country && !part.text.empty()) {
        at = k;
        placed = true;
      }
    }
    for (std::size_t k = 0; k < english.size() && !placed; ++k) {
      if (english[k].country) {
        at = k;
        placed = true;
      }
    }
    english.insert(english.begin() + static_cast<std::ptrdiff_t>(at), Part{postcode->second});
  }
  std::string acc;
  for (std::size_t k = english.size(); k > 0; --k) {
    const std::string& piece = english[k - 1].text;
    acc = acc.empty() ? piece : piece + "," + acc;
  }
  for (std::size_t at; (at = acc.find(",,")) != std::string::npos;) acc.erase(at + 1, 1);
  return acc;
}

}  // namespace addr2en::reference
