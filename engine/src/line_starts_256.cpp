// The line-start walk for processors with 256-bit byte instructions (AVX2).
// This file alone is compiled for them; it is called only where the
// processor has them.
#include <immintrin.h>

#include <cstring>

#include "line_walk.h"

namespace addr2en::detail {
namespace {

struct Isa256 {
  // A block as two halves of 32 bytes.
  struct Bytes {
    __m256i low, high;
  };
  static constexpr bool HasFilters() noexcept { return true; }
  using Least = __m256i;
  struct Tables {
    __m256i firstLow, firstHigh;  // the first-byte set's rows
    __m256i pairs;                // the pair filter's 16 rows
  };

  static Tables TablesOf(const LineFilter* filter) noexcept {
    Tables tables{};
    if (filter != nullptr) {
      tables.firstLow = _mm256_load_si256(reinterpret_cast<const __m256i*>(filter->firstBytes.low));
      tables.firstHigh =
          _mm256_load_si256(reinterpret_cast<const __m256i*>(filter->firstBytes.high));
      tables.pairs = _mm256_load_si256(reinterpret_cast<const __m256i*>(filter->pairRows16));
    }
    return tables;
  }

  // Byte k: 1 << (k & 7), to pick a bit of a row.
  static __m256i BitOf() noexcept { return _mm256_set1_epi64x(0x8040201008040201ll); }

  // The 64 bits of a comparison of both halves.
  static std::uint64_t Mask(__m256i low, __m256i high) noexcept {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high)))
            << 32);
  }
  template <class Test>
  static std::uint64_t MaskOf(const Bytes& v, Test&& test) noexcept {
    return Mask(test(v.low), test(v.high));
  }

  static Bytes Load(const char* p) noexcept {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32))};
  }
  // `inText` holds its bits from the lowest on: copied out, with NUL after.
  static Bytes LoadSome(const char* p, std::uint64_t inText) noexcept {
    alignas(32) char bytes[64] = {};
    std::memcpy(bytes, p, static_cast<std::size_t>(__builtin_popcountll(inText)));
    return Load(bytes);
  }
  static Least LeastStart() noexcept { return _mm256_set1_epi8(-1); }
  static Least Lower(Least least, const Bytes& v) noexcept {
    return _mm256_min_epu8(least, _mm256_min_epu8(v.low, v.high));
  }
  static bool HasZero(Least least) noexcept {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(least, _mm256_setzero_si256())) != 0;
  }
  static std::uint64_t ZeroBits(const Bytes& v) noexcept {
    return MaskOf(v, [](__m256i x) { return _mm256_cmpeq_epi8(x, _mm256_setzero_si256()); });
  }

  static BlockBits BitsOf(const Bytes& v, bool check) noexcept {
    BlockBits bits;
    bits.lf = MaskOf(v, [](__m256i x) { return _mm256_cmpeq_epi8(x, _mm256_set1_epi8('\n')); });
    // Most tables hold no CR.
    const __m256i crLow = _mm256_cmpeq_epi8(v.low, _mm256_set1_epi8('\r'));
    const __m256i crHigh = _mm256_cmpeq_epi8(v.high, _mm256_set1_epi8('\r'));
    const __m256i crs = _mm256_or_si256(crLow, crHigh);
    if (!_mm256_testz_si256(crs, crs)) bits.cr = Mask(crLow, crHigh);
    if (check) {
      bits.blank = MaskOf(v, [](__m256i x) { return _mm256_cmpeq_epi8(x, _mm256_set1_epi8(' ')); });
      bits.digit = MaskOf(v, [](__m256i x) {
        const __m256i fromZero = _mm256_sub_epi8(x, _mm256_set1_epi8('0'));
        return _mm256_cmpeq_epi8(_mm256_min_epu8(fromZero, _mm256_set1_epi8(9)), fromZero);
      });
    }
    return bits;
  }

  // A row picked by the low four bits, of the table for bytes below 0x80 or
  // of the one for the others (a lookup with the top bit set gives 0); the
  // high four bits pick the bit.
  static std::uint64_t FirstBytesOf(const Bytes& v, const Tables& tables) noexcept {
    return MaskOf(v, [&](__m256i x) {
      const __m256i rows = _mm256_or_si256(
          _mm256_shuffle_epi8(tables.firstLow, x),
          _mm256_shuffle_epi8(tables.firstHigh, _mm256_xor_si256(x, _mm256_set1_epi8(-128))));
      const __m256i bit = _mm256_shuffle_epi8(
          BitOf(), _mm256_and_si256(_mm256_srli_epi16(x, 4), _mm256_set1_epi8(15)));
      return _mm256_cmpeq_epi8(_mm256_and_si256(rows, bit), bit);
    });
  }

  // As LineFilter::AddPair places a pair in pairRows16.
  static std::uint64_t PairsOf(const Bytes& v, const Bytes& next, const Tables& tables) noexcept {
    const auto half = [&](__m256i first, __m256i second) {
      const __m256i fifteen = _mm256_set1_epi8(15);
      const __m256i seven = _mm256_set1_epi8(7);
      const __m256i secondHigh = _mm256_and_si256(_mm256_srli_epi16(second, 4), fifteen);
      const __m256i row =
          _mm256_and_si256(_mm256_xor_si256(_mm256_xor_si256(first, second), secondHigh), fifteen);
      const __m256i bitIndex =
          _mm256_xor_si256(_mm256_and_si256(secondHigh, seven),
                           _mm256_and_si256(_mm256_srli_epi16(first, 5), seven));
      const __m256i bit = _mm256_shuffle_epi8(BitOf(), bitIndex);
      return _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(tables.pairs, row), bit), bit);
    };
    return Mask(half(v.low, next.low), half(v.high, next.high));
  }

  static std::size_t Put(std::uint64_t taken, std::size_t at, std::uint32_t* out) noexcept {
    return PutEachBit(taken, at, out);
  }
};

}  // namespace

std::size_t FindLineStarts256(const char* text, std::size_t size, std::size_t from, std::size_t to,
                              bool checkKeywordLines, const LineFilter* filter,
                              LineScanState& state, std::uint32_t* starts) {
  return FindLineStartsWith<Isa256>(text, size, from, to, checkKeywordLines, filter, state, starts);
}

}  // namespace addr2en::detail
