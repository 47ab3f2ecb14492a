#include "addr2en/keyword_table.h"

#include <algorithm>
#include <limits>

#include "addr2en/errors.h"
#include "addr2en/gbk.h"
#include "addr2en/text.h"

namespace addr2en {
namespace {

constexpr std::size_t kOneByteBuckets = 256;
constexpr std::size_t kTwoByteBuckets = 65536;

std::size_t BucketOf(std::string_view keyword) {
  const auto first = static_cast<unsigned char>(keyword[0]);
  if (keyword.size() == 1) return kTwoByteBuckets + first;
  return (static_cast<std::size_t>(first) << 8) | static_cast<unsigned char>(keyword[1]);
}

// True when the `length` bytes from `start` (a character start) end on a
// character boundary of `text`.
bool EndsOnBoundary(std::string_view text, std::size_t start, std::size_t length) {
  std::size_t at = start;
  while (at < start + length) at += CharLengthAt(text, at);
  return at == start + length;
}

}  // namespace

KeywordTable KeywordTable::Load(const std::string& path) { return FromLines(LineList::Load(path)); }

KeywordTable KeywordTable::FromLines(const LineList& lines) {
  KeywordTable table;
  table.lines_.reserve(lines.Count());
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    const std::string_view line = lines[i];
    const std::size_t blank = line.find(' ');
    const std::string_view head = blank == std::string_view::npos ? "" : line.substr(0, blank);
    KeywordLine parsed;
    if (head.empty() || head[0] < '0' || head[0] > '9') {
      if (!table.firstMalformedKindText_)
        table.firstMalformedKindText_ = std::string(head.substr(0, 1));
    } else {
      parsed.kind = head[0] - '0';
      parsed.keyword = head.substr(1);
      parsed.term = Trimmed(line.substr(blank + 1));
    }
    table.lines_.push_back(std::move(parsed));
  }

  // Counting sort of the lines into buckets, keeping file order in each.
  table.bucketStart_.assign(kTwoByteBuckets + kOneByteBuckets + 1, 0);
  for (const KeywordLine& line : table.lines_) {
    if (!line.keyword.empty()) ++table.bucketStart_[BucketOf(line.keyword) + 1];
  }
  for (std::size_t b = 1; b < table.bucketStart_.size(); ++b) {
    table.bucketStart_[b] += table.bucketStart_[b - 1];
  }
  table.bucketLines_.resize(table.bucketStart_.back());
  std::vector<std::uint32_t> fill(table.bucketStart_.begin(), table.bucketStart_.end() - 1);
  for (std::size_t i = 0; i < table.lines_.size(); ++i) {
    const std::string& keyword = table.lines_[i].keyword;
    if (!keyword.empty())
      table.bucketLines_[fill[BucketOf(keyword)]++] = static_cast<std::uint32_t>(i);
  }
  return table;
}

void KeywordTable::CheckWellFormed() const {
  if (firstMalformedKindText_) throw EConvertError(*firstMalformedKindText_);
}

std::optional<KeywordTable::Match> KeywordTable::FindFirst(std::string_view rest) const {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  // Only occurrences that begin before the last byte count.
  for (std::size_t i = 0; i + 1 < rest.size();) {
    const std::size_t charLength = CharLengthAt(rest, i);
    std::size_t best = kNone;
    if (charLength == 1) {
      const std::size_t bucket = kTwoByteBuckets + static_cast<unsigned char>(rest[i]);
      if (bucketStart_[bucket] != bucketStart_[bucket + 1])
        best = bucketLines_[bucketStart_[bucket]];
    }
    const std::size_t bucket =
        (static_cast<std::size_t>(static_cast<unsigned char>(rest[i])) << 8) |
        static_cast<unsigned char>(rest[i + 1]);
    for (std::uint32_t k = bucketStart_[bucket]; k < bucketStart_[bucket + 1]; ++k) {
      const std::uint32_t index = bucketLines_[k];
      if (index >= best) break;
      const std::string& keyword = lines_[index].keyword;
      if (rest.compare(i, keyword.size(), keyword) == 0 &&
          EndsOnBoundary(rest, i, keyword.size())) {
        best = index;
        break;
      }
    }
    if (best != kNone) return Match{i, best};
    i += charLength;
  }
  return std::nullopt;
}

}  // namespace addr2en
