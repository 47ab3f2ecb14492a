#include "reading_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "text.h"

namespace addr2en::detail {
namespace {

// The runs indexed: every run of 1, 2, 4, 8, 16 and 32 bytes; a needle is
// tested by its runs of the longest of these lengths it has, so that a long
// reading is told apart by its long runs (readings made of common parts
// share all their short runs with the collection).
constexpr std::size_t kRunLengths[] = {1, 2, 4, 8, 16, 32};
constexpr std::size_t kLongestRun = 32;
constexpr std::size_t kRunsPerByte = std::size(kRunLengths);
// Eight bits of filter for each run, but never more than 64 MB of them (a
// number of 64-bit words that is a power of two): past that the filter says
// "maybe" more often, and the search answers.
constexpr std::size_t kBitsPerRun = 8;
constexpr std::size_t kMostBits = std::size_t{1} << 29;

std::uint64_t Mix(std::uint64_t key) noexcept {
  key ^= key >> 33;
  key *= 0xFF51AFD7ED558CCDull;
  key ^= key >> 33;
  key *= 0xC4CEB9FE1A85EC53ull;
  key ^= key >> 33;
  return key;
}

// The hash of a run of one to 32 bytes: its bytes and its length, one
// multiplication for every eight bytes.
std::uint64_t RunHash(const char* run, std::size_t length) noexcept {
  std::uint64_t hash = length * 0x9E3779B97F4A7C15ull;
  for (std::size_t at = 0; at < length; at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, run + at, std::min<std::size_t>(8, length - at));
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 31;
  }
  return hash;
}

// A run's two bits, both in the one word of the filter its hash picks, so
// that adding or testing a run reads one word.
std::uint64_t BitsOf(std::uint64_t hash) noexcept {
  return (std::uint64_t{1} << (hash & 63)) | (std::uint64_t{1} << ((hash >> 6) & 63));
}

// The length of the runs a needle of `size` bytes is tested by.
std::size_t RunLengthFor(std::size_t size) noexcept {
  std::size_t length = 1;
  for (const std::size_t candidate : kRunLengths) {
    if (candidate <= size) length = candidate;
  }
  return length;
}

std::uint64_t TextHash(std::string_view text) noexcept {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return Mix(hash ^ text.size());
}

}  // namespace

void ReadingIndex::Reset(std::string_view collection) {
  // Room for twice the runs it holds now, so that it is made anew only when
  // the collection has doubled.
  const std::size_t bits = std::bit_ceil(2 * collection.size() * kRunsPerByte * kBitsPerRun + 64);
  bits_.assign(std::min(bits, kMostBits) / 64, 0);
  runs_ = 0;
  segments_.clear();
  AddRuns(collection, 0);
  AddSegment(collection, 0);
}

void ReadingIndex::Extend(std::string_view collection, std::size_t oldSize) {
  // Sized for twice what it holds at most; made anew when it has filled.
  const std::size_t room = bits_.size() * 64;
  if ((runs_ + (collection.size() - oldSize) * kRunsPerByte) * kBitsPerRun > room &&
      room < kMostBits) {
    std::unordered_map<std::uint64_t, std::size_t> segments = std::move(segments_);
    Reset(collection);
    segments_ = std::move(segments);
    // The reading just appended follows the blank at oldSize.
    AddSegment(collection, oldSize + 1);
    return;
  }
  AddRuns(collection, oldSize);
  AddSegment(collection, oldSize + 1);
}

void ReadingIndex::AddRuns(std::string_view collection, std::size_t from) {
  std::uint64_t* const words = bits_.data();
  const std::uint64_t lastWord = bits_.size() - 1;
  std::size_t added = 0;
  // Every run that ends past `from`, so runs across the old end count too.
  const std::size_t first = from >= kLongestRun ? from - (kLongestRun - 1) : 0;
  for (std::size_t begin = first; begin < collection.size(); ++begin) {
    for (const std::size_t length : kRunLengths) {
      if (begin + length > collection.size()) break;
      if (begin + length <= from) continue;
      const std::uint64_t hash = RunHash(collection.data() + begin, length);
      words[(hash >> 12) & lastWord] |= BitsOf(hash);
      ++added;
    }
  }
  runs_ += added;
}

void ReadingIndex::AddSegment(std::string_view collection, std::size_t begin) {
  if (begin >= collection.size()) return;
  segments_.emplace(TextHash(collection.substr(begin)), begin);
}

bool ReadingIndex::MayHaveRun(std::string_view run) const noexcept {
  const std::uint64_t hash = RunHash(run.data(), run.size());
  const std::uint64_t bits = BitsOf(hash);
  return (bits_[(hash >> 12) & (bits_.size() - 1)] & bits) == bits;
}

bool ReadingIndex::Contains(std::string_view collection, std::string_view needle) const {
  if (needle.size() > collection.size()) return false;
  // A reading appended before, again.
  if (const auto found = segments_.find(TextHash(needle)); found != segments_.end()) {
    if (collection.substr(found->second, needle.size()) == needle) return true;
  }
  // Every run of the needle must be one of the collection's.
  const std::size_t length = RunLengthFor(needle.size());
  for (std::size_t at = 0; at + length <= needle.size(); ++at) {
    if (!MayHaveRun(needle.substr(at, length))) return false;
  }
  return collection.find(needle) != std::string_view::npos;
}

void MergeReadingIndexed(std::string& collected, std::string_view reading, ReadingIndex& index) {
  // The same decisions as MergeReading, with the index asked for the search
  // in the collection.
  if (collected.empty()) {
    collected.assign(reading);
    index.Reset(collected);
    return;
  }
  const bool readingInside = !reading.empty() && index.Contains(collected, reading);
  const bool collectedInside = reading.size() >= collected.size() && Contains(reading, collected);
  if (!readingInside && !collectedInside) {
    const std::size_t oldSize = collected.size();
    collected += ' ';
    collected += reading;
    index.Extend(collected, oldSize);
  } else if (collectedInside) {
    collected.assign(reading);
    index.Reset(collected);
  }
}

}  // namespace addr2en::detail
