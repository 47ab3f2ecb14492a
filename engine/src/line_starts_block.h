#pragma once

// The part of the line-start walk that works on the bit masks of one block,
// shared by its implementations. Everything here has internal linkage, so
// that the wide implementation's copy, compiled for other instructions, is
// never picked for the portable one.

#include <cstddef>
#include <cstdint>

#include "line_starts.h"

namespace addr2en::detail {
namespace {

// What one block of 64 bytes holds, a bit per byte (bit k: byte k).
struct BlockBits {
  std::uint64_t lf = 0;
  std::uint64_t cr = 0;
  std::uint64_t blank = 0;  // only when keyword lines are checked
  std::uint64_t digit = 0;  // only when keyword lines are checked
};

// Takes the block at `at` of text[0, size) (`inText`: its bytes inside the
// text), updates `state` and returns the starts of the block's lines, a bit
// each.
[[gnu::always_inline]] inline std::uint64_t StartsOfBlock(const BlockBits& bits,
                                                          std::uint64_t inText, const char* text,
                                                          std::size_t size, std::size_t at,
                                                          bool checkKeywordLines,
                                                          LineScanState& state) noexcept {
  std::uint64_t breaks = bits.lf;
  if (bits.cr != 0) {
    // The CR of a CR LF breaks nothing; its LF does.
    const bool lfNext = size - at > 64 && text[at + 64] == '\n';
    breaks |= bits.cr & ~((bits.lf >> 1) | (std::uint64_t{lfNext} << 63));
  }
  std::uint64_t starts = ((breaks << 1) | std::uint64_t{state.startsLine}) & inText;
  state.startsLine = (breaks >> 63) != 0;
  if (checkKeywordLines) {
    // Ones everywhere but at the breaks, plus the blanks: a blank's carry
    // runs on to the break that ends its line, so a break whose bit stays
    // clear ends a line without a blank. The carry out says whether the
    // line running on has one.
    std::uint64_t sum;
    const bool carry1 = __builtin_add_overflow(~breaks, bits.blank, &sum);
    const bool carry2 = __builtin_add_overflow(sum, std::uint64_t{state.lineHasBlank}, &sum);
    state.lineHasBlank = carry1 || carry2;
    if ((starts & ~bits.digit) != 0 || (breaks & ~sum) != 0) state.keywordLines = false;
  }
  return starts;
}

// The judgement on the last line of the text, once the walk has reached its
// end: a line without a break needs its blank too.
[[gnu::always_inline]] inline void TakeEnd(const char* text, std::size_t size,
                                           bool checkKeywordLines, LineScanState& state) noexcept {
  if (checkKeywordLines && size > 0 && text[size - 1] != '\n' && text[size - 1] != '\r' &&
      !state.lineHasBlank) {
    state.keywordLines = false;
  }
}

}  // namespace
}  // namespace addr2en::detail
