#include "table_lines.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace addr2en::detail {
namespace {

constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kEach = 0x0101010101010101ull;

// The top bit of each byte of `word` that is 0; no other bit. Exact for
// every byte (no carry crosses from one byte to the next), so the first
// flagged byte is the first zero byte on either byte order.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) noexcept {
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

}  // namespace

std::size_t BreakFrom(std::string_view text, std::size_t from) noexcept {
  // Every byte of every table passes here, so eight are tested at a time,
  // in a plain word: the same code on every processor.
  const char* const data = text.data();
  const std::size_t size = text.size();
  for (; from + 8 <= size; from += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + from, sizeof word);
    const std::uint64_t breaks =
        ZeroBytes(word ^ ('\n' * kEach)) | ZeroBytes(word ^ ('\r' * kEach));
    if (breaks != 0) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(breaks)
                                                                 : std::countl_zero(breaks);
      return from + static_cast<std::size_t>(bit / 8);
    }
  }
  while (from < size && data[from] != '\n' && data[from] != '\r') ++from;
  return from;
}

}  // namespace addr2en::detail
