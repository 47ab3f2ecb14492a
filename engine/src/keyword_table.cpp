#include "keyword_table.h"

#include <algorithm>
#include <bit>

#include "addr2en/errors.h"
#include "addr2en/gbk.h"
#include "division.h"
#include "table_lines.h"
#include "text.h"

namespace addr2en::detail {
namespace {

// No edge has the key 0 (the root and the character NUL): a table ends at its
// first NUL, so no keyword holds one. A fresh edge hash is thus all zero
// bytes, and a NUL of an address finds the empty slot's child 0, "none".
constexpr std::uint64_t kEmptyEdge = 0;
// Tables with fewer keyword lines, and those of one conversion (which keep
// only the lines its text can meet), do without the direct root index.
constexpr std::size_t kDirectRootLines = 64;

// One multiplication: the slot comes from the top bits, the filter bit from
// bits below them.
std::uint64_t Mix(std::uint64_t key) noexcept { return key * 0x9E3779B97F4A7C15ull; }

// The code of the character of `length` bytes at `at`: its bytes, big-endian.
std::uint32_t CodeAt(std::string_view text, std::size_t at, std::size_t length) noexcept {
  std::uint32_t code = 0;
  for (std::size_t k = 0; k < length; ++k)
    code = (code << 8) | static_cast<unsigned char>(text[at + k]);
  return code;
}

// CharLengthAt and CodeAt in one, for the scan.
inline std::size_t NextChar(const unsigned char* text, std::size_t at, std::size_t size,
                            std::uint32_t& code) noexcept {
  const unsigned first = text[at];
  code = first;
  if (first < 0x81 || first == 0xFF || at + 1 >= size) return 1;
  const unsigned second = text[at + 1];
  if (second >= 0x40 && second != 0x7F && second != 0xFF) {
    code = (first << 8) | second;
    return 2;
  }
  if (second >= 0x30 && second <= 0x39 && at + 3 < size && text[at + 2] >= 0x81 &&
      text[at + 2] <= 0xFE && text[at + 3] >= 0x30 && text[at + 3] <= 0x39) {
    code =
        (first << 24) | (second << 16) | (static_cast<unsigned>(text[at + 2]) << 8) | text[at + 3];
    return 4;
  }
  return 1;
}

}  // namespace

KeywordTable KeywordTable::Load(const std::string& path) {
  return FromText(ReadTableFile(path), nullptr);
}

KeywordTable KeywordTable::Load(const std::string& path, const BytePairSet& occurring,
                                std::string_view within) {
  return FromText(ReadTableFile(path), &occurring, within);
}

KeywordTable KeywordTable::FromLines(const LineList& lines) {
  // Lines hold no CR, LF or NUL, so joined by LF they split back the same;
  // a last empty line needs the one break more that keeps it.
  std::string text;
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    text += lines[i];
    text += '\n';
  }
  if (lines.Count() > 0 && lines[lines.Count() - 1].empty()) text += '\n';
  return FromText(std::move(text), nullptr);
}

KeywordTable KeywordTable::FromText(std::string text, const BytePairSet* occurring,
                                    std::string_view within) {
  KeywordTable table;
  // Room after the last term for the converter's sixteen-byte copies; the
  // text ends at its first NUL, so the lines stay as they are.
  text.append(kTermSlack, '\0');
  table.text_ = std::make_unique<std::string>(std::move(text));
  table.Parse(occurring, within);
  table.BuildTrie(occurring == nullptr);
  return table;
}

void KeywordTable::Parse(const BytePairSet* occurring, std::string_view within) {
  // Searching a long text for every candidate would cost more than it saves.
  constexpr std::size_t kSearchedTextSize = 4096;
  const bool search = !within.empty() && within.size() <= kSearchedTextSize;
  // A whole table keeps every line: one allocation for them.
  if (occurring == nullptr) lines_.reserve(std::count(text_->begin(), text_->end(), '\n') + 1);
  ForEachLine(*text_, [&](std::string_view line) {
    // Every line is checked, kept or not: a malformed line anywhere fails
    // the conversion. No blank, or a blank first, leaves the kind empty.
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank == 0 || line[0] < '0' || line[0] > '9') {
      if (!firstMalformedKindText_) {
        firstMalformedKindText_ = std::string(
            blank == std::string_view::npos || blank == 0 ? std::string_view() : line.substr(0, 1));
      }
      if (occurring == nullptr) lines_.push_back({0, {}, {}, line});
      return;
    }
    const std::string_view keyword = line.substr(1, blank - 1);
    if (occurring != nullptr) {
      if (keyword.empty()) return;  // never matches
      // A keyword can only match a text that holds its first byte pair (or
      // its one byte).
      const auto first = static_cast<unsigned char>(keyword[0]);
      const bool canOccur = keyword.size() == 1
                                ? occurring->HasByte(first)
                                : occurring->HasPair(first, static_cast<unsigned char>(keyword[1]));
      if (!canOccur) return;
      if (search && within.find(keyword) == std::string_view::npos) return;
    }
    const std::string_view term = Trimmed(line.substr(blank + 1));
    const bool placeholder =
        term.find('*') != std::string_view::npos || term.find('%') != std::string_view::npos;
    lines_.push_back({line[0] - '0', keyword, term, line, DivisionLevel(term), IsOneWordName(term),
                      placeholder, IsOneWordTerm(term)});
  });
}

void KeywordTable::BuildTrie(bool directRoot) {
  std::size_t bytes = 0;
  for (const KeywordLine& line : lines_) bytes += line.keyword.size();
  // Tables of mostly two-byte characters, whose keywords often share their
  // beginnings, make about one node and one edge per four keyword bytes.
  // Sizing for that up front spares a large table the copies of growing;
  // the edge hash still grows (Insert) for a table that makes more.
  const std::size_t expectedEdges = bytes / 4;
  nodes_.reserve(std::max(lines_.size() * 2, expectedEdges) + 1);
  nodes_.emplace_back();
  edgeBits_ = std::max(10u, static_cast<unsigned>(std::bit_width(expectedEdges * 3 / 2)));
  edgeKeys_.assign(std::size_t{1} << edgeBits_, kEmptyEdge);
  edgeChild_.assign(edgeKeys_.size(), 0);
  // About four bits per keyword byte: small enough to stay in the first-level cache.
  edgeFilter_.assign(std::max<std::size_t>(8, std::bit_ceil(bytes * 4) / 64), 0);
  filterMask_ = edgeFilter_.size() * 64 - 1;
  // Node numbers share the root entries with two flags.
  if (directRoot && lines_.size() >= kDirectRootLines && bytes < kNodeMask) {
    rootChild_.assign(0x10000, 0);
  }

  for (std::size_t index = 0; index < lines_.size(); ++index) {
    const std::string_view keyword = lines_[index].keyword;
    if (keyword.empty()) continue;  // never matches
    std::uint32_t node = 0;
    for (std::size_t at = 0; at < keyword.size();) {
      const std::size_t length = CharLengthAt(keyword, at);
      node = Insert(node, CodeAt(keyword, at, length));
      at += length;
    }
    // Lines come in file order, so the first to end here is the earliest.
    if (nodes_[node].line == kNoLine) nodes_[node].line = static_cast<std::uint32_t>(index);
  }
  for (std::uint32_t& entry : rootChild_) {
    if (entry == 0) continue;
    const Node& child = nodes_[entry];
    entry |= (child.children != 0 ? kHasChildren : 0) | (child.line != kNoLine ? kEndsHere : 0);
  }
}

std::uint32_t KeywordTable::Insert(std::uint32_t node, std::uint32_t code) {
  const auto newNode = [&] {
    ++nodes_[node].children;
    nodes_.emplace_back();
    return static_cast<std::uint32_t>(nodes_.size() - 1);
  };
  if (node == 0 && code < rootChild_.size()) {
    if (rootChild_[code] == 0) rootChild_[code] = newNode();
    return rootChild_[code];
  }
  const std::uint64_t key = (std::uint64_t{node} << 32) | code;
  const std::uint64_t hash = Mix(key);
  std::uint64_t slot = EdgeSlot(hash, key);
  if (edgeKeys_[slot] == kEmptyEdge) {
    // At most two thirds of the slots fill.
    if ((edgeCount_ + 1) * 3 > edgeKeys_.size() * 2) {
      GrowEdges();
      slot = EdgeSlot(hash, key);
    }
    edgeKeys_[slot] = key;
    edgeChild_[slot] = newNode();
    ++edgeCount_;
    const std::uint64_t bit = (hash >> 24) & filterMask_;
    edgeFilter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
  }
  return edgeChild_[slot];
}

std::uint64_t KeywordTable::EdgeSlot(std::uint64_t hash, std::uint64_t key) const noexcept {
  const std::uint64_t mask = edgeKeys_.size() - 1;
  std::uint64_t slot = (hash >> (64 - edgeBits_)) & mask;
  while (edgeKeys_[slot] != kEmptyEdge && edgeKeys_[slot] != key) slot = (slot + 1) & mask;
  return slot;
}

void KeywordTable::GrowEdges() {
  std::vector<std::uint64_t> keys = std::move(edgeKeys_);
  std::vector<std::uint32_t> children = std::move(edgeChild_);
  ++edgeBits_;
  edgeKeys_.assign(std::size_t{1} << edgeBits_, kEmptyEdge);
  edgeChild_.assign(edgeKeys_.size(), 0);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (keys[k] == kEmptyEdge) continue;
    const std::uint64_t slot = EdgeSlot(Mix(keys[k]), keys[k]);
    edgeKeys_[slot] = keys[k];
    edgeChild_[slot] = children[k];
  }
}

inline std::uint32_t KeywordTable::Child(std::uint32_t node, std::uint32_t code) const noexcept {
  const std::uint64_t key = (std::uint64_t{node} << 32) | code;
  const std::uint64_t hash = Mix(key);
  const std::uint64_t bit = (hash >> 24) & filterMask_;
  if (((edgeFilter_[bit >> 6] >> (bit & 63)) & 1) == 0) return 0;
  const std::uint64_t mask = edgeKeys_.size() - 1;
  for (std::uint64_t slot = (hash >> (64 - edgeBits_)) & mask;; slot = (slot + 1) & mask) {
    if (edgeKeys_[slot] == key) return edgeChild_[slot];
    if (edgeKeys_[slot] == kEmptyEdge) return 0;
  }
}

std::uint32_t KeywordTable::Step(std::uint32_t node, std::uint32_t code) const noexcept {
  if (node == 0 && code < rootChild_.size()) return rootChild_[code] & kNodeMask;
  return Child(node, code);
}

void KeywordTable::LinesAt(std::string_view rest, std::size_t at,
                           std::vector<std::size_t>& lines) const {
  lines.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(rest.data());
  const std::size_t size = rest.size();
  if (at + 1 >= size) return;
  std::uint32_t node = 0;
  for (std::size_t end = at; end < size;) {
    std::uint32_t code;
    const std::size_t length = NextChar(bytes, end, size, code);
    node = Step(node, code);
    if (node == 0) break;
    end += length;
    if (nodes_[node].line != kNoLine) lines.push_back(nodes_[node].line);
    if (nodes_[node].children == 0) break;
  }
}

bool KeywordTable::NamesInstitution(const KeywordLine& line) const {
  if (line.term.empty() || line.term.find(',') != std::string_view::npos) return false;
  const auto isInstitution = [](const KeywordLine& l) {
    return l.kind == kkTermAfter && l.placeholder;
  };
  if (isInstitution(line)) return true;
  if (line.kind != kkName) return false;
  const std::string_view keyword = line.keyword;
  for (std::size_t at = CharLengthAt(keyword, 0); at < keyword.size();
       at += CharLengthAt(keyword, at)) {
    const auto ending = LineOf(keyword.substr(at));
    if (ending && isInstitution(lines_[*ending])) return true;
  }
  return false;
}

std::optional<std::size_t> KeywordTable::LineOf(std::string_view keyword) const {
  if (keyword.empty()) return std::nullopt;
  std::uint32_t node = 0;
  for (std::size_t at = 0; at < keyword.size();) {
    const std::size_t length = CharLengthAt(keyword, at);
    node = Step(node, CodeAt(keyword, at, length));
    if (node == 0) return std::nullopt;
    at += length;
  }
  if (nodes_[node].line == kNoLine) return std::nullopt;
  return nodes_[node].line;
}

void KeywordTable::CheckWellFormed() const {
  if (firstMalformedKindText_) throw EConvertError(*firstMalformedKindText_);
}

std::optional<KeywordTable::Match> KeywordTable::FindFirst(std::string_view rest) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(rest.data());
  const std::size_t size = rest.size();
  const std::uint32_t* const direct = rootChild_.data();
  const std::size_t directSize = rootChild_.size();
  // Only occurrences that begin before the last byte count.
  for (std::size_t i = 0; i + 1 < size;) {
    std::uint32_t code;
    const std::size_t charLength = NextChar(bytes, i, size, code);
    std::uint32_t node;
    std::uint32_t best = kNoLine;
    if (code < directSize) {
      // Most characters begin no keyword, or one that ends with them: the
      // root entry alone says so.
      const std::uint32_t entry = direct[code];
      if (entry == 0) {
        i += charLength;
        continue;
      }
      node = entry & kNodeMask;
      // kNoLine where no keyword ends: one load, no branch.
      best = nodes_[node].line;
      if ((entry & kHasChildren) == 0) return Match{i, best};
    } else {
      node = Child(0, code);
      if (node == 0) {
        i += charLength;
        continue;
      }
      best = nodes_[node].line;
      if (nodes_[node].children == 0) return Match{i, best};
    }
    for (std::size_t end = i + charLength; end < size;) {
      std::uint32_t nextCode;
      const std::size_t length = NextChar(bytes, end, size, nextCode);
      node = Child(node, nextCode);
      if (node == 0) break;
      end += length;
      if (nodes_[node].line < best) best = nodes_[node].line;
      if (nodes_[node].children == 0) break;
    }
    if (best != kNoLine) return Match{i, best};
    i += charLength;
  }
  return std::nullopt;
}

}  // namespace addr2en::detail
