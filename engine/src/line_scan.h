#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace addr2en::detail {

constexpr std::size_t kNoBlank = static_cast<std::size_t>(-1);

// Walks the lines of a table text by the line-list rules (the text ends at
// its first NUL; a line ends at CR LF, a lone CR or a lone LF; one break at
// the very end adds no line) and calls onLine(begin, end, firstBlank) for
// each, in order, with byte offsets into `text`. With kFindBlanks,
// firstBlank is the offset of the line's first 0x20, else kNoBlank.
//
// Tables are read at every conversion, so this walk is on the window's hot
// path: it visits only the bytes that matter (breaks, NUL, blanks), found
// sixteen at a time.
template <bool kFindBlanks, class OnLine>
void ScanLines(std::string_view text, OnLine&& onLine) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t lineStart = 0;
  std::size_t firstBlank = kNoBlank;
  // Returns false once the text has ended at a NUL.
  const auto event = [&](std::size_t at) {
    if (at < lineStart) return true;  // the LF of a CR LF already taken
    const char c = data[at];
    if (c == ' ') {
      if (firstBlank == kNoBlank) firstBlank = at;
      return true;
    }
    if (c == '\0') {
      if (lineStart < at) onLine(lineStart, at, firstBlank);
      lineStart = size;
      return false;
    }
    onLine(lineStart, at, firstBlank);
    firstBlank = kNoBlank;
    lineStart = (c == '\r' && at + 1 < size && data[at + 1] == '\n') ? at + 2 : at + 1;
    return true;
  };

  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  for (; i + 16 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                _mm_cmpeq_epi8(v, nul));
    if constexpr (kFindBlanks) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0; mask &= mask - 1) {
      if (!event(i + static_cast<std::size_t>(__builtin_ctz(mask)))) return;
    }
  }
#endif
  for (; i < size; ++i) {
    const char c = data[i];
    if (c == '\r' || c == '\n' || c == '\0' || (kFindBlanks && c == ' ')) {
      if (!event(i)) return;
    }
  }
  if (lineStart < size) onLine(lineStart, size, firstBlank);
}

// Counts the bits of `bits` (std::popcount may be a library call on the
// base instruction set).
inline unsigned CountBits(std::uint64_t bits) noexcept {
  bits = bits - ((bits >> 1) & 0x5555555555555555ull);
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<unsigned>((bits * 0x0101010101010101ull) >> 56);
}

// Hands the offsets of the first bytes of the lines of `text`, in order, to
// onStarts(starts, count), some thousands at a time, by the same rules as
// ScanLines, where `text` holds no NUL (the caller cuts it at its first one)
// and is shorter than 4 GiB. A caller that needs only a few lines, picked by
// their first bytes, finds each line's end itself. The pinyin table of a
// conversion is read whole but only the lines of the address's characters
// are taken, so this walk is most of a conversion's work: it looks at
// sixty-four bytes at a time and stores the starts of a block with a fixed
// run of stores, without a branch per line.
template <class OnStarts>
void ForEachLineStarts(std::string_view text, OnStarts&& onStarts) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  if (size == 0) return;
  constexpr std::size_t kBatch = 4096;
  std::uint32_t starts[kBatch + 72];
  std::size_t count = 0;
  starts[count++] = 0;
  // Stores the starts after the breaks marked in `bits` (bit k: byte at + k).
  const auto put = [&](std::uint64_t bits, std::size_t at) {
    const unsigned found = CountBits(bits);
    std::uint32_t* out = starts + count;
    const auto base = static_cast<std::uint32_t>(at + 1);
    while (bits != 0) {
      for (int k = 0; k < 8; ++k) {
        out[k] = base + static_cast<std::uint32_t>(std::countr_zero(bits));
        bits &= bits - 1;
      }
      out += 8;
    }
    count += found;
    if (count >= kBatch) {
      onStarts(static_cast<const std::uint32_t*>(starts), count);
      count = 0;
    }
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const auto maskOf = [&](std::size_t at, __m128i byte) {
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 16 * k));
      mask |= static_cast<std::uint64_t>(
                  static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, byte))))
              << (16 * k);
    }
    return mask;
  };
  for (; i + 64 <= size; i += 64) {
    const std::uint64_t lfs = maskOf(i, lf);
    std::uint64_t crs = maskOf(i, cr);
    const std::uint64_t lfNext = (i + 64 < size && data[i + 64] == '\n') ? 1 : 0;
    crs &= ~((lfs >> 1) | (lfNext << 63));  // the CR of a CR LF breaks nothing
    std::uint64_t breaks = lfs | crs;
    if (i + 64 == size) breaks &= ~(std::uint64_t{1} << 63);  // one at the very end starts none
    if (breaks != 0) put(breaks, i);
  }
#endif
  for (; i < size; ++i) {
    if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'))) {
      if (i + 1 < size) put(std::uint64_t{1}, i);
    }
  }
  if (count > 0) onStarts(static_cast<const std::uint32_t*>(starts), count);
}

}  // namespace addr2en::detail
