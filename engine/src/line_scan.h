#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "line_starts.h"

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

// The offset of the first CR or LF of `text` from `from` on, or its size.
inline std::size_t BreakFrom(std::string_view text, std::size_t from) noexcept {
  const char* const data = text.data();
  const std::size_t size = text.size();
#if defined(__SSE2__)
  for (; from + 16 <= size; from += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))));
    if (mask != 0) return from + static_cast<std::size_t>(std::countr_zero(mask));
  }
#endif
  while (from < size && data[from] != '\n' && data[from] != '\r') ++from;
  return from;
}

// Walks the lines of `text` by the same rules as ScanLines, where `text`
// holds whole lines (it is the rest of a table's text, or ends just after a
// break: one break at its end adds no line), and calls onLine(begin, end)
// for each line whose start `wants(begin)`, in order; with `filter`, only
// lines that pass it are asked. Returns false, perhaps after passing on
// some lines, when `text` holds a NUL (which ends a table's text, so the
// caller must read the table by the plain rules instead) or, with
// kKeyLines, when a line is no keyword line (a digit first and a blank
// later on); otherwise true.
//
// The line starts come a stretch at a time, and `wants` is asked for each
// in one flat loop, so that it can be answered without a branch.
template <bool kKeyLines, class Wants, class OnLine>
bool ScanTableLines(std::string_view text, const LineFilter* filter, Wants&& wants,
                    OnLine&& onLine) {
  const FindLineStartsFn find = LineStartFinder();
  LineScanState state;
  std::uint32_t starts[kLineStartsRoom];
  std::uint32_t wanted[kLineStartsRoom];
  const std::size_t size = text.size();
  for (std::size_t from = 0; from < size; from += kLineScanStretch) {
    const std::size_t to = std::min(size, from + kLineScanStretch);
    const std::size_t count = find(text.data(), size, from, to, kKeyLines, filter, state, starts);
    if (!state.keywordLines || state.sawNul) return false;
    std::size_t taken = 0;
    for (std::size_t k = 0; k < count; ++k) {
      wanted[taken] = starts[k];
      taken += wants(static_cast<std::size_t>(starts[k])) ? 1 : 0;
    }
    for (std::size_t k = 0; k < taken; ++k) onLine(wanted[k], BreakFrom(text, wanted[k]));
  }
  return true;
}

}  // namespace addr2en::detail
