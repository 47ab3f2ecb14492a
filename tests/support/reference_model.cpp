#include "reference_model.h"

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

std::string HanziToPinyin(const std::vector<std::string>& pyLines, const std::string& text) {
  const std::vector<bool> starts = Boundaries(text);
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = i + 1;
    while (!starts[next]) ++next;
    const std::string ch = text.substr(i, next - i);
    bool listed = false;
    const std::string reading = ch.size() == 2 ? Lookup(pyLines, ch, listed) : std::string();
    out += listed ? reading : ch;
    i = next;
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
  std::string acc;
  std::string rest = address;
  while (!rest.empty()) {
    const std::size_t length = rest.size();
    const std::vector<bool> starts = Boundaries(rest);
    std::size_t best = length;
    const Parsed* chosen = nullptr;
    std::vector<Parsed> parsed;
    parsed.reserve(keyLines.size());
    for (const std::string& line : keyLines) {
      parsed.push_back(Parse(line));
      const Parsed& p = parsed.back();
      std::size_t q = 0;
      for (std::size_t from = 0; !p.keyword.empty(); ++from) {
        const std::size_t at = rest.find(p.keyword, from);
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
    std::string piece;
    if (chosen == nullptr) {
      piece = spell(rest);
      rest.clear();
    } else {
      const std::string before = rest.substr(0, best - 1);
      if (chosen->kind == 0) piece = chosen->term;
      if (chosen->kind == 1) piece = spell(before) + " " + chosen->term;
      if (chosen->kind == 2) piece = chosen->term + " " + spell(before);
      rest = Trim(rest.substr(best - 1 + chosen->keyword.size()));
    }
    acc = acc.empty() ? piece : piece + "," + acc;
  }
  for (std::size_t at; (at = acc.find(",,")) != std::string::npos;) acc.erase(at + 1, 1);
  return acc;
}

}  // namespace addr2en::reference
