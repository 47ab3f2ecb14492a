#include "addr2en/keyword_table.h"

#include <algorithm>
#include <bit>

#include "addr2en/errors.h"
#include "addr2en/gbk.h"
#include "addr2en/text.h"
#include "file_lines.h"
#include "line_scan.h"

namespace addr2en {
namespace {

constexpr std::uint64_t kEmptyEdge = ~std::uint64_t{0};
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

// The offset of the first blank, CR or LF from `from` on, or `limit` when
// there is none before it; `size` bounds what may be read.
inline std::size_t FirstBlankOrBreak(const unsigned char* bytes, std::size_t from,
                                     std::size_t limit, std::size_t size) noexcept {
#if defined(__SSE2__)
  // Sixteen at a time while they lie inside the text.
  for (; from < limit && from + 16 <= size; from += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return std::min(limit, from + static_cast<std::size_t>(__builtin_ctz(mask)));
  }
#endif
  while (from < limit && bytes[from] != ' ' && bytes[from] != '\r' && bytes[from] != '\n') ++from;
  return std::min(from, limit);
}

// The lines of a table that a text with the byte pairs `occurring` can
// meet: see detail::LineFilter.
detail::LineFilter KeywordFilter(const BytePairSet& occurring) {
  detail::LineFilter filter;
  filter.byKeywordPairs = true;
  occurring.ForEachPair(
      [&](unsigned char first, unsigned char second) { filter.AddPair(first, second); });
  return filter;
}

// Calls onLine(kind, keyword, term) for each line of `text` (whole lines)
// whose keyword is not empty and can occur in a text with the byte pairs
// `occurring` (`filter` is KeywordFilter(occurring)), in order; false, perhaps
// after some calls, when a line of `text` is malformed or `text` holds a NUL.
template <class OnLine>
bool ForEachOccurringLine(std::string_view text, const BytePairSet& occurring,
                          const detail::LineFilter& filter, OnLine&& onLine) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  return detail::ScanTableLines<true>(
      text, &filter,
      // A keyword the text can meet is one of its bytes (followed by the
      // line's blank), or its first pairs of bytes, up to three, are among
      // the text's byte pairs. Most lines fail at the first pair.
      [&](std::size_t begin) {
        const std::size_t keyword = begin + 1;
        if (keyword + 1 >= size) return false;  // no blank after it
        if (bytes[keyword + 1] == ' ') return occurring.HasByte(bytes[keyword]);
        for (std::size_t at = keyword; at < keyword + 3; ++at) {
          if (!occurring.HasPair(bytes[at], bytes[at + 1])) return false;
          if (at + 2 >= size || bytes[at + 2] == ' ') return true;
        }
        return true;
      },
      [&](std::size_t begin, std::size_t end) {
        const std::size_t blank = FirstBlankOrBreak(bytes, begin + 1, end, size);
        // A malformed line fails the whole walk; it is left out here.
        if (bytes[begin] < '0' || bytes[begin] > '9' || blank >= end) return;
        const std::size_t keywordSize = blank - begin - 1;
        if (keywordSize == 0) return;  // never matches
        onLine(bytes[begin] - '0', text.substr(begin + 1, keywordSize),
               Trimmed(text.substr(blank + 1, end - blank - 1)));
      });
}

}  // namespace

KeywordTable KeywordTable::Load(const std::string& path) {
  return FromText(ReadTableFile(path), nullptr);
}

KeywordTable KeywordTable::Load(const std::string& path, const BytePairSet& occurring,
                                std::string_view within) {
  // Searching a long text for every candidate would cost more than it saves.
  constexpr std::size_t kSearchedTextSize = 4096;
  const bool search = !within.empty() && within.size() <= kSearchedTextSize;
  // Only the lines the text can meet are kept, copied out of the block
  // being read; a malformed line or a NUL sends the table down the whole
  // road, which finds the first malformed line of the text before the NUL.
  KeywordTable table;
  table.text_ = std::make_unique<std::string>();
  std::string& kept = *table.text_;
  struct Kept {
    int kind;
    std::size_t keyword, keywordSize, term, termSize;
  };
  std::vector<Kept> keptLines;
  const detail::LineFilter filter = KeywordFilter(occurring);
  const bool wellFormed = detail::ForEachFileLines(path, [&](std::string_view text) {
    return ForEachOccurringLine(
        text, occurring, filter, [&](int kind, std::string_view keyword, std::string_view term) {
          if (search && within.find(keyword) == std::string_view::npos) return;
          keptLines.push_back(
              {kind, kept.size(), keyword.size(), kept.size() + keyword.size(), term.size()});
          kept.append(keyword);
          kept.append(term);
        });
  });
  if (!wellFormed) return FromText(ReadTableFile(path), &occurring);
  kept.append(kTermSlack, '\0');
  const std::string_view text = kept;
  table.lines_.reserve(keptLines.size());
  for (const Kept& line : keptLines) {
    table.lines_.push_back({line.kind, text.substr(line.keyword, line.keywordSize),
                            text.substr(line.term, line.termSize)});
  }
  table.BuildTrie(false);
  return table;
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

KeywordTable KeywordTable::FromText(std::string text, const BytePairSet* occurring) {
  KeywordTable table;
  // Room after the last term for the converter's sixteen-byte copies; the
  // text ends at its first NUL, so the lines stay as they are.
  text.append(kTermSlack, '\0');
  table.text_ = std::make_unique<std::string>(std::move(text));
  if (occurring == nullptr || !table.ParseWellFormed(*occurring)) {
    table.lines_.clear();
    table.Parse(occurring);
  }
  table.BuildTrie(occurring == nullptr);
  return table;
}

void KeywordTable::Parse(const BytePairSet* occurring) {
  const std::string_view text = *text_;
  detail::ScanLines<true>(text, [&](std::size_t begin, std::size_t end, std::size_t blank) {
    const std::string_view line = text.substr(begin, end - begin);
    // No blank, or a blank first, leaves the head (and so the kind) empty.
    if (blank == detail::kNoBlank || blank == begin || line[0] < '0' || line[0] > '9') {
      if (!firstMalformedKindText_) {
        firstMalformedKindText_ =
            std::string(blank == detail::kNoBlank || blank == begin ? "" : line.substr(0, 1));
      }
      if (occurring == nullptr) lines_.emplace_back();  // one entry per line of the file
      return;
    }
    const std::string_view keyword = text.substr(begin + 1, blank - begin - 1);
    if (keyword.empty() && occurring != nullptr) return;  // never matches
    if (occurring != nullptr) {
      const auto first = static_cast<unsigned char>(keyword[0]);
      const bool canOccur = keyword.size() == 1
                                ? occurring->HasByte(first)
                                : occurring->HasPair(first, static_cast<unsigned char>(keyword[1]));
      if (!canOccur) return;
    }
    lines_.push_back({line[0] - '0', keyword, Trimmed(text.substr(blank + 1, end - blank - 1))});
  });
}

bool KeywordTable::ParseWellFormed(const BytePairSet& occurring) {
  std::string_view text = *text_;
  return ForEachOccurringLine(text.substr(0, text.find('\0')), occurring, KeywordFilter(occurring),
                              [&](int kind, std::string_view keyword, std::string_view term) {
                                lines_.push_back({kind, keyword, term});
                              });
}

void KeywordTable::BuildTrie(bool directRoot) {
  std::size_t bytes = 0;
  for (const KeywordLine& line : lines_) bytes += line.keyword.size();
  nodes_.reserve(bytes + 1);
  nodes_.emplace_back();
  // A keyword has no more characters than bytes, so no more edges: at most
  // two thirds of the slots fill (a third for keywords of two-byte characters).
  edgeBits_ = static_cast<unsigned>(std::countr_zero(std::bit_ceil(bytes * 3 / 2 + 16)));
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
  const std::uint64_t mask = edgeKeys_.size() - 1;
  std::uint64_t slot = (hash >> (64 - edgeBits_)) & mask;
  while (edgeKeys_[slot] != kEmptyEdge && edgeKeys_[slot] != key) slot = (slot + 1) & mask;
  if (edgeKeys_[slot] == kEmptyEdge) {
    edgeKeys_[slot] = key;
    edgeChild_[slot] = newNode();
    const std::uint64_t bit = (hash >> 24) & filterMask_;
    edgeFilter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
  }
  return edgeChild_[slot];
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

}  // namespace addr2en
