// The line-start walk for processors with 512-bit byte instructions
// (AVX-512 BW and VBMI). This file alone is compiled for them; it is called
// only where the processor has them.
#include <immintrin.h>

#include "line_walk.h"

namespace addr2en::detail {
namespace {

struct Isa512 {
  using Bytes = __m512i;
  static constexpr bool HasFilters() noexcept { return true; }
  using Least = __m512i;
  struct Tables {
    __m512i firstLow, firstHigh;  // the first-byte set's rows
    __m512i pairsLow, pairsHigh;  // the pair filter's rows 0-63 and 64-127
  };

  static Tables TablesOf(const LineFilter* filter) noexcept {
    Tables tables{};
    if (filter != nullptr) {
      tables.firstLow = _mm512_load_si512(filter->firstBytes.low);
      tables.firstHigh = _mm512_load_si512(filter->firstBytes.high);
      tables.pairsLow = _mm512_load_si512(filter->pairRows);
      tables.pairsHigh = _mm512_load_si512(filter->pairRows + 64);
    }
    return tables;
  }

  // Byte k: 1 << (k & 7), to pick a bit of a row.
  static __m512i BitOf() noexcept { return _mm512_set1_epi64(0x8040201008040201ll); }

  static Bytes Load(const char* p) noexcept { return _mm512_loadu_si512(p); }
  static Bytes LoadSome(const char* p, std::uint64_t inText) noexcept {
    return _mm512_maskz_loadu_epi8(inText, p);
  }
  static Least LeastStart() noexcept { return _mm512_set1_epi8(-1); }
  static Least Lower(Least least, Bytes v) noexcept { return _mm512_min_epu8(least, v); }
  static bool HasZero(Least least) noexcept { return _mm512_testn_epi8_mask(least, least) != 0; }
  static std::uint64_t ZeroBits(Bytes v) noexcept { return _mm512_testn_epi8_mask(v, v); }

  static BlockBits BitsOf(Bytes v, bool check) noexcept {
    BlockBits bits;
    bits.lf = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
    bits.cr = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r'));
    if (check) {
      bits.blank = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' '));
      bits.digit =
          _mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8('0')), _mm512_set1_epi8(10));
    }
    return bits;
  }

  // The low four bits pick a row, of the table for bytes below 0x80 or of
  // the one for the others (a lookup with the top bit set gives 0); the
  // high four bits pick the bit.
  static std::uint64_t FirstBytesOf(Bytes v, const Tables& tables) noexcept {
    const __m512i rows = _mm512_or_si512(
        _mm512_shuffle_epi8(tables.firstLow, v),
        _mm512_shuffle_epi8(tables.firstHigh, _mm512_xor_si512(v, _mm512_set1_epi8(-128))));
    const __m512i bit = _mm512_shuffle_epi8(
        BitOf(), _mm512_and_si512(_mm512_srli_epi16(v, 4), _mm512_set1_epi8(15)));
    return _mm512_test_epi8_mask(rows, bit);
  }

  // As LineFilter::AddPair places a pair in pairRows.
  static std::uint64_t PairsOf(Bytes v, Bytes next, const Tables& tables) noexcept {
    const __m512i seven = _mm512_set1_epi8(7);
    const __m512i row = _mm512_xor_si512(
        v, _mm512_and_si512(_mm512_slli_epi16(next, 3), _mm512_set1_epi8(static_cast<char>(0xF8))));
    const __m512i bitIndex = _mm512_xor_si512(_mm512_and_si512(_mm512_srli_epi16(next, 4), seven),
                                              _mm512_and_si512(_mm512_srli_epi16(v, 5), seven));
    return _mm512_test_epi8_mask(_mm512_permutex2var_epi8(tables.pairsLow, row, tables.pairsHigh),
                                 _mm512_shuffle_epi8(BitOf(), bitIndex));
  }

  // Sixteen offsets at a time, packed to those taken; where each quarter's
  // go depends on the bits below it only. With a filter, most blocks take
  // none.
  static std::size_t Put(std::uint64_t taken, std::size_t at, std::uint32_t* out) noexcept {
    if (taken == 0) return 0;
    const __m512i quarter = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const std::uint64_t below[4] = {0, taken & 0xFFFF, taken & 0xFFFFFFFF, taken & 0xFFFFFFFFFFFF};
    for (int k = 0; k < 4; ++k) {
      const auto mask = static_cast<__mmask16>(taken >> (16 * k));
      const __m512i offsets =
          _mm512_add_epi32(quarter, _mm512_set1_epi32(static_cast<int>(at) + 16 * k));
      _mm512_storeu_si512(out + __builtin_popcountll(below[k]),
                          _mm512_maskz_compress_epi32(mask, offsets));
    }
    return static_cast<std::size_t>(__builtin_popcountll(taken));
  }
};

}  // namespace

std::size_t FindLineStarts512(const char* text, std::size_t size, std::size_t from, std::size_t to,
                              bool checkKeywordLines, const LineFilter* filter,
                              LineScanState& state, std::uint32_t* starts) {
  return FindLineStartsWith<Isa512>(text, size, from, to, checkKeywordLines, filter, state, starts);
}

}  // namespace addr2en::detail
