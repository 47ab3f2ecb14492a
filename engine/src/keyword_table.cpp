#include "addr2en/keyword_table.h"

#include <bit>

#include "addr2en/errors.h"
#include "addr2en/gbk.h"
#include "addr2en/text.h"
#include "line_scan.h"

namespace addr2en {
namespace {

constexpr std::uint64_t kEmptyEdge = ~std::uint64_t{0};

std::uint64_t EdgeSlot(std::uint64_t key, std::uint64_t mask) noexcept {
  return ((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}

}  // namespace

KeywordTable KeywordTable::Load(const std::string& path) {
  return FromText(ReadTableFile(path), nullptr);
}

KeywordTable KeywordTable::Load(const std::string& path, const BytePairSet& occurring) {
  return FromText(ReadTableFile(path), &occurring);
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
  table.text_ = std::make_unique<std::string>(std::move(text));
  table.Parse(occurring);
  table.BuildTrie();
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
      return;
    }
    const std::string_view keyword = text.substr(begin + 1, blank - begin - 1);
    if (keyword.empty()) return;  // never matches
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

void KeywordTable::BuildTrie() {
  std::size_t bytes = 0;
  for (const KeywordLine& line : lines_) bytes += line.keyword.size();
  nodes_.reserve(bytes + 1);
  nodes_.emplace_back();
  const std::size_t slots = std::bit_ceil(bytes * 2 + 16);
  edges_.assign(slots, kEmptyEdge);
  edgeMask_ = slots - 1;

  for (std::size_t index = 0; index < lines_.size(); ++index) {
    const std::string_view keyword = lines_[index].keyword;
    std::uint32_t node = 0;
    for (std::size_t k = 0; k < keyword.size(); ++k) {
      const auto byte = static_cast<unsigned char>(keyword[k]);
      std::uint32_t child = 0;
      if (k == 0) {
        child = rootChild_[byte];
        if (child == 0) {
          child = rootChild_[byte] = static_cast<std::uint32_t>(nodes_.size());
          nodes_.emplace_back();
          ++nodes_[node].children;
        }
      } else {
        const std::uint64_t key = (std::uint64_t{node} << 8) | byte;
        std::uint64_t slot = EdgeSlot(key, edgeMask_);
        while (edges_[slot] != kEmptyEdge && (edges_[slot] >> 32) != key) {
          slot = (slot + 1) & edgeMask_;
        }
        if (edges_[slot] == kEmptyEdge) {
          child = static_cast<std::uint32_t>(nodes_.size());
          edges_[slot] = (key << 32) | child;
          nodes_.emplace_back();
          ++nodes_[node].children;
        } else {
          child = static_cast<std::uint32_t>(edges_[slot]);
        }
      }
      node = child;
    }
    // Lines come in file order, so the first to end here is the earliest.
    if (nodes_[node].line == kNoLine) nodes_[node].line = static_cast<std::uint32_t>(index);
    if (keyword.size() >= 2) {
      starts_.AddPair(static_cast<unsigned char>(keyword[0]),
                      static_cast<unsigned char>(keyword[1]));
    }
  }
}

std::uint32_t KeywordTable::Child(std::uint32_t node, unsigned char byte) const noexcept {
  const std::uint64_t key = (std::uint64_t{node} << 8) | byte;
  for (std::uint64_t slot = EdgeSlot(key, edgeMask_);; slot = (slot + 1) & edgeMask_) {
    const std::uint64_t edge = edges_[slot];
    if (edge == kEmptyEdge) return 0;
    if ((edge >> 32) == key) return static_cast<std::uint32_t>(edge);
  }
}

void KeywordTable::CheckWellFormed() const {
  if (firstMalformedKindText_) throw EConvertError(*firstMalformedKindText_);
}

std::optional<KeywordTable::Match> KeywordTable::FindFirst(std::string_view rest) const {
  const std::size_t size = rest.size();
  const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(rest[k]); };
  // Only occurrences that begin before the last byte count.
  for (std::size_t i = 0; i + 1 < size;) {
    const std::size_t charLength = CharLengthAt(rest, i);
    std::uint32_t node = rootChild_[byteAt(i)];
    if (node != 0) {
      std::uint32_t best = kNoLine;
      std::size_t boundary = i + charLength;
      std::size_t end = i + 1;  // the bytes rest[i, end) lead to `node`
      for (;;) {
        if (end == boundary) {
          if (nodes_[node].line < best) best = nodes_[node].line;
          if (boundary < size) boundary += CharLengthAt(rest, boundary);
        }
        if (end == size || nodes_[node].children == 0) break;
        if (end == i + 1 && !starts_.HasPair(byteAt(i), byteAt(end))) break;
        node = Child(node, byteAt(end));
        if (node == 0) break;
        ++end;
      }
      if (best != kNoLine) return Match{i, best};
    }
    i += charLength;
  }
  return std::nullopt;
}

}  // namespace addr2en
