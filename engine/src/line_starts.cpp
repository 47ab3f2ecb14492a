/*
 * The portable line-start walk, the byte and pair lookups the vector walks read, and the once-only
 * choice among walks. ByteSet::Add and LineFilter::AddPair fill the bit sets and the lane-repeated
 * rows that the 256- and 512-bit walks look up. IsaPortable gives FindLineStartsWith the per-block
 * steps: loading a block, its break, blank, digit and NUL masks, and filter tests that pass every
 * byte. LineStartFinder tries the 512-bit walk, then the 256-bit one, then falls back to the
 * portable one, and keeps the answer in a function-local static.
 */
#include "line_starts.h"

#include <cstring>

#include "line_walk.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace addr2en::detail {

void ByteSet::Add(unsigned char byte) noexcept {
  // `bits` is the plain set, 64 values a word. For byte 0x9A: word 2, bit 26; row 10 of `high`,
  // bit 1 << 1, written at 10, 26, 42 and 58.
  bits[byte >> 6] |= std::uint64_t{1} << (byte & 63);
  unsigned char* rows = byte < 0x80 ? low : high;
  // Every lane gets the same row, so a lookup in any 128-bit lane of a vector finds the byte.
  for (int lane = 0; lane < 4; ++lane) {
    rows[16 * lane + (byte & 15)] |= static_cast<unsigned char>(1u << ((byte >> 4) & 7));
  }
}

bool ByteSet::Has(unsigned char byte) const noexcept {
  return (bits[byte >> 6] >> (byte & 63)) & 1;
}

void LineFilter::AddPair(unsigned char first, unsigned char second) noexcept {
  // For the pair 0x41, 0x42: the bit is (4 ^ 2) & 7 = 6, so 0x40; the pairRows row is (0x41 ^
  // 0x10) & 127 = 81; the pairRows16 row is (0x03 ^ 0x04) & 15 = 7. Bits are only ever set, so a
  // pair once added always tests present.
  const auto bit = static_cast<unsigned char>(1u << (((second >> 4) ^ (first >> 5)) & 7));
  pairRows[(first ^ ((second << 3) & 0xFF)) & 127] |= bit;
  const unsigned row16 = (first ^ second ^ (second >> 4)) & 15;
  // Written at row16 and 16 + row16, one copy for each 128-bit lane of a 256-bit lookup.
  pairRows16[row16] |= bit;
  pairRows16[16 + row16] |= bit;
}

namespace {

// The base instruction set: 16-byte compares where there is SSE2, one byte
// at a time elsewhere. Without a byte-wise table lookup it has no filters:
// it hands back every line start.
struct IsaPortable {
  static constexpr bool HasFilters() noexcept { return false; }
#if defined(__SSE2__)
  struct Bytes {
    __m128i part[4];
  };
  static Bytes Load(const char* p) noexcept {
    Bytes v;
    for (int k = 0; k < 4; ++k) {
      v.part[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    }
    return v;
  }
#else
  struct Bytes {
    char bytes[64];
  };
  static Bytes Load(const char* p) noexcept {
    Bytes v;
    std::memcpy(v.bytes, p, sizeof v.bytes);
    return v;
  }
#endif
  using Least = unsigned char;
  struct Tables {};

  // With no filters there are no rows to load; the filter is ignored.
  static Tables TablesOf(const LineFilter*) noexcept { return {}; }
  // `inText` holds its bits from the lowest on: copied out, with NUL after.
  static Bytes LoadSome(const char* p, std::uint64_t inText) noexcept {
    // Copies the bytes to a zeroed buffer and loads from there, so no byte past the text is read;
    // a full 64-byte load at `p` could run past text[size].
    char bytes[64] = {};
    std::size_t count = 0;
    while (count < 64 && ((inText >> count) & 1) != 0) ++count;
    std::memcpy(bytes, p, count);
    return Load(bytes);
  }

#if defined(__SSE2__)
  static __m128i Part(const Bytes& v, int k) noexcept { return v.part[k]; }
  template <class Test>
  static std::uint64_t MaskOf(const Bytes& v, Test&& test) noexcept {
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
      mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(test(Part(v, k)))))
              << (16 * k);
    }
    return mask;
  }
  static Least LeastStart() noexcept { return 0xFF; }
  static Least Lower(Least least, const Bytes& v) noexcept {
    // The minimum of all 64 bytes is zero exactly when the block holds a NUL.
    __m128i low =
        _mm_min_epu8(_mm_min_epu8(Part(v, 0), Part(v, 1)), _mm_min_epu8(Part(v, 2), Part(v, 3)));
    const bool zero = _mm_movemask_epi8(_mm_cmpeq_epi8(low, _mm_setzero_si128())) != 0;
    // Returns 0 on a NUL, else `least` unchanged, so HasZero answers whether any block so far held
    // a NUL.
    return zero ? 0 : least;
  }
  static std::uint64_t ZeroBits(const Bytes& v) noexcept {
    return MaskOf(v, [](__m128i x) { return _mm_cmpeq_epi8(x, _mm_setzero_si128()); });
  }
  static BlockBits BitsOf(const Bytes& v, bool check) noexcept {
    BlockBits bits;
    bits.lf = MaskOf(v, [](__m128i x) { return _mm_cmpeq_epi8(x, _mm_set1_epi8('\n')); });
    bits.cr = MaskOf(v, [](__m128i x) { return _mm_cmpeq_epi8(x, _mm_set1_epi8('\r')); });
    // Blanks and digits are found only for the keyword-line check; otherwise they stay zero.
    if (check) {
      bits.blank = MaskOf(v, [](__m128i x) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(' ')); });
      bits.digit = MaskOf(v, [](__m128i x) {
        // Subtracting '0' wraps: '7' becomes 7 and min(7, 9) is 7, a digit; '/' becomes 0xFF and
        // min(0xFF, 9) is 9, no digit.
        const __m128i fromZero = _mm_sub_epi8(x, _mm_set1_epi8('0'));
        return _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
      });
    }
    return bits;
  }
#else
  template <class Test>
  static std::uint64_t MaskOf(const Bytes& v, Test&& test) noexcept {
    std::uint64_t mask = 0;
    for (int k = 0; k < 64; ++k) {
      if (test(v.bytes[k])) mask |= std::uint64_t{1} << k;
    }
    return mask;
  }
  static Least LeastStart() noexcept { return 0xFF; }
  static Least Lower(Least least, const Bytes& v) noexcept { return ZeroBits(v) != 0 ? 0 : least; }
  static std::uint64_t ZeroBits(const Bytes& v) noexcept {
    return MaskOf(v, [](char c) { return c == '\0'; });
  }
  static BlockBits BitsOf(const Bytes& v, bool check) noexcept {
    BlockBits bits;
    bits.lf = MaskOf(v, [](char c) { return c == '\n'; });
    bits.cr = MaskOf(v, [](char c) { return c == '\r'; });
    if (check) {
      bits.blank = MaskOf(v, [](char c) { return c == ' '; });
      bits.digit = MaskOf(v, [](char c) { return c >= '0' && c <= '9'; });
    }
    return bits;
  }
#endif
  static bool HasZero(Least least) noexcept { return least == 0; }
  // All bits set: every byte passes, so every line start is handed back.
  static std::uint64_t FirstBytesOf(const Bytes&, const Tables&) noexcept {
    return ~std::uint64_t{0};
  }
  static std::uint64_t PairsOf(const Bytes&, const Bytes&, const Tables&) noexcept {
    return ~std::uint64_t{0};
  }

  static std::size_t Put(std::uint64_t taken, std::size_t at, std::uint32_t* out) noexcept {
    return PutEachBit(taken, at, out);
  }
};

}  // namespace

std::size_t FindLineStartsPortable(const char* text, std::size_t size, std::size_t from,
                                   std::size_t to, bool checkKeywordLines, const LineFilter* filter,
                                   LineScanState& state, std::uint32_t* starts) {
  return FindLineStartsWith<IsaPortable>(text, size, from, to, checkKeywordLines, filter, state,
                                         starts);
}

#if defined(ADDR2EN_VECTOR_LINE_WALKS)
std::size_t FindLineStarts256(const char* text, std::size_t size, std::size_t from, std::size_t to,
                              bool checkKeywordLines, const LineFilter* filter,
                              LineScanState& state, std::uint32_t* starts);
std::size_t FindLineStarts512(const char* text, std::size_t size, std::size_t from, std::size_t to,
                              bool checkKeywordLines, const LineFilter* filter,
                              LineScanState& state, std::uint32_t* starts);

FindLineStartsFn LineStartFinder256() noexcept {
  // Sets up the processor data that __builtin_cpu_supports reads, which may not be ready if this
  // runs before static constructors.
  __builtin_cpu_init();
  const bool can = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                   __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  return can ? &FindLineStarts256 : nullptr;
}

FindLineStartsFn LineStartFinder512() noexcept {
  __builtin_cpu_init();
  // The 512-bit walk also requires every feature the 256-bit walk needs.
  const bool can = LineStartFinder256() != nullptr && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vbmi");
  return can ? &FindLineStarts512 : nullptr;
}
#else
FindLineStartsFn LineStartFinder256() noexcept { return nullptr; }
FindLineStartsFn LineStartFinder512() noexcept { return nullptr; }
#endif

FindLineStartsFn LineStartFinder() noexcept {
  // Initialized once, thread-safe by the language rules; every later call returns the same
  // pointer.
  static const FindLineStartsFn finder = [] {
    if (const FindLineStartsFn best = LineStartFinder512()) return best;
    if (const FindLineStartsFn good = LineStartFinder256()) return good;
    return &FindLineStartsPortable;
  }();
  return finder;
}

}  // namespace addr2en::detail
