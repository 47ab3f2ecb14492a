// The line-start walk for processors with 512-bit byte instructions. This
// file alone is compiled for them; it is called only where the processor
// has them.
#include <immintrin.h>

#include "line_starts.h"
#include "line_starts_block.h"

namespace addr2en::detail {
namespace {

struct Tables {
  __m512i firstLow, firstHigh;  // the first-byte set's rows
  __m512i pairsLow, pairsHigh;  // the pair filter's rows 0-63 and 64-127
};

// Byte k: 1 << (k & 7), to pick a bit of a row.
inline __m512i BitOf() noexcept { return _mm512_set1_epi64(0x8040201008040201ll); }

// Bit p: the pair of bytes p and p + 1 of the block at `at` may be one of
// the text's (as LineFilter::PairRow and PairBit place it); `v` holds the
// block, `room` the bytes from `at` to the end of the text, and kFull says
// that the 64 bytes after `at` lie inside it.
template <bool kFull>
inline std::uint64_t PairsOf(const char* text, std::size_t at, std::size_t room, __m512i v,
                             const Tables& tables) noexcept {
  const __m512i seven = _mm512_set1_epi8(7);
  __m512i next;
  if constexpr (kFull) {
    next = _mm512_loadu_si512(text + at + 1);
  } else {
    const std::uint64_t nextInText =
        room > 64 ? ~std::uint64_t{0} : (room > 1 ? (std::uint64_t{1} << (room - 1)) - 1 : 0);
    next = _mm512_maskz_loadu_epi8(nextInText, text + at + 1);
  }
  const __m512i row = _mm512_xor_si512(
      v, _mm512_and_si512(_mm512_slli_epi16(next, 3), _mm512_set1_epi8(static_cast<char>(0xF8))));
  const __m512i bitIndex = _mm512_xor_si512(_mm512_and_si512(_mm512_srli_epi16(next, 4), seven),
                                            _mm512_and_si512(_mm512_srli_epi16(v, 5), seven));
  return _mm512_test_epi8_mask(_mm512_permutex2var_epi8(tables.pairsLow, row, tables.pairsHigh),
                               _mm512_shuffle_epi8(BitOf(), bitIndex));
}

// The block at `at` of a text of `size` bytes: its bytes (those past the
// end of the text read as NUL, which is no break, blank or digit) and how
// many of them lie inside the text, as bits.
struct Block {
  __m512i bytes;
  std::uint64_t inText;
};
inline Block LoadBlock(const char* text, std::size_t size, std::size_t at) noexcept {
  const std::size_t room = size - at;
  const std::uint64_t inText = room >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << room) - 1;
  return {_mm512_maskz_loadu_epi8(inText, text + at), inText};
}

// Keeps of `taken`, the line starts of a block, those whose keyword may
// occur: each of its first three pairs is one of the text's, or the keyword
// ends (at a blank) before it. `pairs` and `blanks` are the block's bits,
// `nextPairs` and `nextBlanks` those of the block after it. A keyword
// starts one byte after its line.
inline std::uint64_t KeywordsMayOccur(std::uint64_t taken, std::uint64_t pairs,
                                      std::uint64_t blanks, std::uint64_t nextPairs,
                                      std::uint64_t nextBlanks) noexcept {
  // Bit s: the bit s + k of the two blocks side by side.
  const auto ahead = [](std::uint64_t bits, std::uint64_t next, int k) {
    return (bits >> k) | (next << (64 - k));
  };
  const std::uint64_t ended2 = ahead(blanks, nextBlanks, 2);
  // Most lines fail at the first pair.
  taken &= ahead(pairs, nextPairs, 1) | ended2;
  if (taken == 0) return 0;
  const std::uint64_t ended3 = ended2 | ahead(blanks, nextBlanks, 3);
  const std::uint64_t ended4 = ended3 | ahead(blanks, nextBlanks, 4);
  return taken & (ahead(pairs, nextPairs, 2) | ended3) & (ahead(pairs, nextPairs, 3) | ended4);
}

// One walk for each way of calling it, so that the loop holds no test of
// what it was asked for.
template <bool kCheck, bool kFirstByte, bool kPairs>
std::size_t Walk(const char* text, std::size_t size, std::size_t from, std::size_t to,
                 const Tables& tables, LineScanState& carried, std::uint32_t* starts) {
  // A copy the stores of the starts cannot touch, so that it stays in registers.
  LineScanState state = carried;
  // The offsets of a block's sixteen-byte quarters, to pick the starts from.
  const __m512i quarter = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  std::size_t count = 0;
  // Writes the starts in `taken` of the block at `at`: sixteen offsets at a
  // time, packed to those taken, where each quarter's go depends on the
  // bits below it only. With a filter, most blocks take none.
  const auto put = [&](std::uint64_t taken, std::size_t at) {
    if (taken == 0) return;
    const std::uint64_t below[4] = {0, taken & 0xFFFF, taken & 0xFFFFFFFF, taken & 0xFFFFFFFFFFFF};
    for (int k = 0; k < 4; ++k) {
      const auto mask = static_cast<__mmask16>(taken >> (16 * k));
      const __m512i offsets =
          _mm512_add_epi32(quarter, _mm512_set1_epi32(static_cast<int>(at) + 16 * k));
      _mm512_storeu_si512(starts + count + static_cast<std::size_t>(__builtin_popcountll(below[k])),
                          _mm512_maskz_compress_epi32(mask, offsets));
    }
    count += static_cast<std::size_t>(__builtin_popcountll(taken));
  };
  // With the pair test, a block's starts wait for the bits of the block
  // after it.
  std::uint64_t waitingTaken = 0, waitingPairs = 0, waitingBlanks = 0;
  std::size_t waitingAt = from;
  // The smallest byte of each column: a NUL leaves a 0.
  __m512i least = _mm512_set1_epi8(-1);
  // One block; kFull: the block and the byte after it lie inside the text.
  const auto step = [&]<bool kFull>(std::size_t at) {
    __m512i v;
    std::uint64_t inText;
    if constexpr (kFull) {
      v = _mm512_loadu_si512(text + at);
      inText = ~std::uint64_t{0};
      least = _mm512_min_epu8(least, v);
    } else {
      const Block block = LoadBlock(text, size, at);
      v = block.bytes;
      inText = block.inText;
      least = _mm512_mask_min_epu8(least, inText, least, v);
    }
    BlockBits found;
    found.lf = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
    found.cr = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r'));
    if constexpr (kCheck) {
      found.blank = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' '));
      found.digit =
          _mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8('0')), _mm512_set1_epi8(10));
    }
    std::uint64_t taken = StartsOfBlock(found, inText, text, size, at, kCheck, state);
    if constexpr (kFirstByte) {
      // The low four bits pick a row, of the table for bytes below 0x80 or
      // of the one for the others (a lookup with the top bit set gives 0);
      // the high four bits pick the bit.
      const __m512i rows = _mm512_or_si512(
          _mm512_shuffle_epi8(tables.firstLow, v),
          _mm512_shuffle_epi8(tables.firstHigh, _mm512_xor_si512(v, _mm512_set1_epi8(-128))));
      const __m512i bit = _mm512_shuffle_epi8(
          BitOf(), _mm512_and_si512(_mm512_srli_epi16(v, 4), _mm512_set1_epi8(15)));
      taken &= _mm512_test_epi8_mask(rows, bit);
    }
    if constexpr (kPairs) {
      const std::uint64_t pairs = PairsOf<kFull>(text, at, size - at, v, tables);
      if (waitingTaken != 0) {
        put(KeywordsMayOccur(waitingTaken, waitingPairs, waitingBlanks, pairs, found.blank),
            waitingAt);
      }
      waitingTaken = taken;
      waitingPairs = pairs;
      waitingBlanks = found.blank;
      waitingAt = at;
    } else {
      put(taken, at);
    }
  };
  std::size_t at = from;
  for (; at < to && size - at > 64; at += 64) step.template operator()<true>(at);
  for (; at < to; at += 64) step.template operator()<false>(at);
  if constexpr (kPairs) {
    if (waitingTaken != 0) {
      // The block after the stretch, or past the end of the text, where
      // every test passes.
      std::uint64_t nextPairs = ~std::uint64_t{0}, nextBlanks = ~std::uint64_t{0};
      if (to < size) {
        const Block next = LoadBlock(text, size, to);
        nextPairs = PairsOf<false>(text, to, size - to, next.bytes, tables);
        nextBlanks = _mm512_cmpeq_epi8_mask(next.bytes, _mm512_set1_epi8(' '));
      }
      put(KeywordsMayOccur(waitingTaken, waitingPairs, waitingBlanks, nextPairs, nextBlanks),
          waitingAt);
    }
  }
  if (to == size) TakeEnd(text, size, kCheck, state);
  if (_mm512_testn_epi8_mask(least, least) != 0) state.sawNul = true;
  carried = state;
  return count;
}

}  // namespace

std::size_t FindLineStartsWide(const char* text, std::size_t size, std::size_t from, std::size_t to,
                               bool checkKeywordLines, const LineFilter* filter,
                               LineScanState& state, std::uint32_t* starts) {
  const bool byFirstByte = filter != nullptr && filter->byFirstByte;
  const bool byPairs = checkKeywordLines && filter != nullptr && filter->byKeywordPairs;
  Tables tables{};
  if (byFirstByte) {
    tables.firstLow = _mm512_load_si512(filter->firstBytes.low);
    tables.firstHigh = _mm512_load_si512(filter->firstBytes.high);
  }
  if (byPairs) {
    tables.pairsLow = _mm512_load_si512(filter->pairRows);
    tables.pairsHigh = _mm512_load_si512(filter->pairRows + 64);
  }
  if (checkKeywordLines) {
    if (byPairs) return Walk<true, false, true>(text, size, from, to, tables, state, starts);
    return Walk<true, false, false>(text, size, from, to, tables, state, starts);
  }
  if (byFirstByte) return Walk<false, true, false>(text, size, from, to, tables, state, starts);
  return Walk<false, false, false>(text, size, from, to, tables, state, starts);
}

}  // namespace addr2en::detail
