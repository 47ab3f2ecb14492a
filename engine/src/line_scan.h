#pragma once

#include <cstddef>
#include <string_view>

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

}  // namespace addr2en::detail
