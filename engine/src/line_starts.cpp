#include "line_starts.h"

#include <cstring>

#include "line_starts_block.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace addr2en::detail {
namespace {

BlockBits BitsOf(const char* block, bool checkKeywordLines) noexcept {
  BlockBits bits;
#if defined(__SSE2__)
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    const auto mask = [&](__m128i hits) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits))) << (16 * k);
    };
    bits.lf |= mask(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    bits.cr |= mask(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    if (checkKeywordLines) {
      bits.blank |= mask(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
      const __m128i fromZero = _mm_sub_epi8(v, _mm_set1_epi8('0'));
      bits.digit |= mask(_mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero));
    }
  }
#else
  for (int k = 0; k < 64; ++k) {
    const char c = block[k];
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (c == '\n') bits.lf |= bit;
    if (c == '\r') bits.cr |= bit;
    if (c == ' ') bits.blank |= bit;
    if (c >= '0' && c <= '9') bits.digit |= bit;
  }
#endif
  return bits;
}

// Counts the bits of `bits` (the population count may be a library call on
// the base instruction set).
unsigned BitCount(std::uint64_t bits) noexcept {
  bits = bits - ((bits >> 1) & 0x5555555555555555ull);
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<unsigned>((bits * 0x0101010101010101ull) >> 56);
}

// Writes at + the index of each set bit of `starts` to `out`, eight at a
// time without a branch each (so up to seven entries more than it counts);
// returns how many bits were set.
std::size_t PutStarts(std::uint64_t starts, std::size_t at, std::uint32_t* out) noexcept {
  const unsigned found = BitCount(starts);
  const auto base = static_cast<std::uint32_t>(at);
  while (starts != 0) {
    for (int k = 0; k < 8; ++k) {
      // The top bit keeps the index defined once the bits run out.
      out[k] =
          base + static_cast<std::uint32_t>(__builtin_ctzll(starts | (std::uint64_t{1} << 63)));
      starts &= starts - 1;
    }
    out += 8;
  }
  return found;
}

}  // namespace

// This walk hands back every line: a filter only saves work where the
// bytes of a block can be tested at once.
std::size_t FindLineStartsPortable(const char* text, std::size_t size, std::size_t from,
                                   std::size_t to, bool checkKeywordLines,
                                   const LineFilter* /*filter*/, LineScanState& carried,
                                   std::uint32_t* starts) {
  // A copy the stores of the starts cannot touch, so that it stays in registers.
  LineScanState state = carried;
  std::size_t count = 0;
  for (std::size_t at = from; at < to; at += 64) {
    const std::size_t room = size - at;
    const char* block = text + at;
    char last[64];
    if (room < 64) {
      // The end of the text, padded with a byte that is no break, blank or digit.
      std::memset(last, 'x', sizeof last);
      std::memcpy(last, block, room);
      block = last;
    }
    const BlockBits bits = BitsOf(block, checkKeywordLines);
    const std::uint64_t inText = room >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << room) - 1;
    if (std::memchr(block, '\0', room < 64 ? room : 64) != nullptr) state.sawNul = true;
    const std::uint64_t taken =
        StartsOfBlock(bits, inText, text, size, at, checkKeywordLines, state);
    count += PutStarts(taken, at, starts + count);
  }
  if (to == size) TakeEnd(text, size, checkKeywordLines, state);
  carried = state;
  return count;
}

#if defined(ADDR2EN_VECTOR_LINE_WALKS)
std::size_t FindLineStarts256(const char* text, std::size_t size, std::size_t from, std::size_t to,
                              bool checkKeywordLines, const LineFilter* filter,
                              LineScanState& state, std::uint32_t* starts);
std::size_t FindLineStarts512(const char* text, std::size_t size, std::size_t from, std::size_t to,
                              bool checkKeywordLines, const LineFilter* filter,
                              LineScanState& state, std::uint32_t* starts);

FindLineStartsFn LineStartFinder256() noexcept {
  __builtin_cpu_init();
  const bool can = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                   __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  return can ? &FindLineStarts256 : nullptr;
}

FindLineStartsFn LineStartFinder512() noexcept {
  __builtin_cpu_init();
  const bool can = LineStartFinder256() != nullptr && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vbmi");
  return can ? &FindLineStarts512 : nullptr;
}
#else
FindLineStartsFn LineStartFinder256() noexcept { return nullptr; }
FindLineStartsFn LineStartFinder512() noexcept { return nullptr; }
#endif

FindLineStartsFn LineStartFinder() noexcept {
  static const FindLineStartsFn finder = [] {
    if (const FindLineStartsFn best = LineStartFinder512()) return best;
    if (const FindLineStartsFn good = LineStartFinder256()) return good;
    return &FindLineStartsPortable;
  }();
  return finder;
}

}  // namespace addr2en::detail
