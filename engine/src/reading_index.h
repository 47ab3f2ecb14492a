#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace addr2en::detail {

// Answers "does this reading occur in the collection?" for the readings
// merged into one character, where the collection grows at its end or
// starts over. Merging asks it once for every line of the character, so a
// table with thousands of lines for one character (a wrong file loaded as
// the pinyin table, say) would otherwise read the whole collection once a
// line. The answer is always exact: a Bloom filter of the collection's runs
// of bytes (of one to eight, 16 and 32 bytes) says most "no"s for sure, the
// readings appended whole are found by their hash, and the rest is
// searched.
class ReadingIndex {
 public:
  // Indexes `collection` anew.
  void Reset(std::string_view collection);
  // `collection` grew at its end from `oldSize` bytes.
  void Extend(std::string_view collection, std::size_t oldSize);
  // True when `needle` (not empty) occurs in `collection`, the text indexed.
  bool Contains(std::string_view collection, std::string_view needle) const;

 private:
  void AddRuns(std::string_view collection, std::size_t from);
  void AddSegment(std::string_view collection, std::size_t begin);
  bool MayHaveRun(std::string_view run) const noexcept;

  std::vector<std::uint64_t> bits_;
  std::size_t runs_ = 0;  // runs added since the filter was sized
  // The readings appended whole (after a blank), by hash: where they start.
  std::unordered_map<std::uint64_t, std::size_t> segments_;
};

// MergeReading (see pinyin_table.h) for a collection kept with `index`,
// which it keeps up to date.
void MergeReadingIndexed(std::string& collected, std::string_view reading, ReadingIndex& index);

}  // namespace addr2en::detail
