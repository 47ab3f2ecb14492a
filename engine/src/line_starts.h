#pragma once

#include <cstddef>
#include <cstdint>

// Finding where the lines of a table begin, sixty-four bytes at a time.
//
// A conversion of one address reads both tables whole but needs a handful
// of their lines, so this walk is most of its work. It has three
// implementations with one contract: a portable one, and ones for
// processors with 256-bit and with 512-bit byte instructions, the best the
// processor has picked once at run time. All are plain functions over raw
// bytes, each vector one compiled for its instructions in a file of its
// own. That is why this header, which those files include, holds no inline
// code: a copy they made of an inline function, compiled for their
// instructions, could be the one the linker keeps for everyone.

namespace addr2en::detail {

// A set of byte values, kept also as two tables of sixteen rows for a
// byte-wise table lookup: the low four bits of a byte pick its row (from
// `low` for bytes below 0x80, from `high` for the others), the high four
// bits (modulo 8) its bit in the row. Each table is written four times
// over, once for each 128-bit lane of a 512-bit lookup.
struct ByteSet {
  std::uint64_t bits[4] = {};
  alignas(64) unsigned char low[64] = {};
  alignas(64) unsigned char high[64] = {};
  void Add(unsigned char byte) noexcept;
  bool Has(unsigned char byte) const noexcept;
};

// Which lines a walk hands back. It may hand back lines the caller does not
// want (the caller asks each), never leave out one it wants.
struct LineFilter {
  // Only lines whose first byte is in `firstBytes`.
  bool byFirstByte = false;
  ByteSet firstBytes;
  // Only keyword lines whose keyword may occur in a text: it is one byte,
  // or each of its first three pairs of adjacent bytes (as many as it has)
  // may be a byte pair of the text. The pairs are kept as Bloom filters,
  // so that a vector walk can test every byte of a block at once: one of
  // 1024 bits (`pairRows`: 128 rows of 8 bits) for 512-bit walks, one of
  // 128 bits (`pairRows16`: 16 rows, written twice, once per 128-bit lane)
  // for 256-bit ones. The portable walk tests neither filter and hands
  // back every line.
  bool byKeywordPairs = false;
  alignas(64) unsigned char pairRows[128] = {};
  alignas(32) unsigned char pairRows16[32] = {};

  // Adds the pair first, second to both filters: to the row
  // (first ^ (second << 3)) & 127 of pairRows, the row
  // (first ^ second ^ (second >> 4)) & 15 of pairRows16, with the bit
  // ((second >> 4) ^ (first >> 5)) & 7 in each; the vector walks compute the
  // same for every pair of adjacent bytes of a block.
  void AddPair(unsigned char first, unsigned char second) noexcept;
};

// What the walk carries from one stretch of a text to the next.
struct LineScanState {
  bool startsLine = true;     // the next byte begins a line
  bool lineHasBlank = false;  // the line running on has shown a blank
  bool keywordLines = true;   // every line so far is a keyword line
  bool sawNul = false;        // a NUL was seen
};

// The most line starts one call can hand back for `kLineScanStretch` bytes,
// with the room the writers may use past the last one.
inline constexpr std::size_t kLineScanStretch = 4096;
inline constexpr std::size_t kLineStartsRoom = kLineScanStretch + 64;

// Scans text[from, to) of a table text of `size` bytes that holds whole
// lines (it is the rest of a table's text, or ends just after a break: one
// break at its end adds no line), where `from` is a multiple of 64 and
// to - from is at most kLineScanStretch, carrying `state` from the stretch
// before (a fresh state for from == 0). Lines end at CR LF, a lone CR or a
// lone LF. Writes to `starts` the offsets of the lines that begin in the
// stretch and pass `filter` (all of them when it is null), in order, and
// returns how many. With `checkKeywordLines` it also clears
// state.keywordLines on a line that is no keyword line (a digit first, a
// blank later on), perhaps after its stretch (a line ending at the end of
// the text is judged in the stretch that reaches it). A table text ends at
// its first NUL, which these rules do not know: a NUL in the stretch sets
// state.sawNul, and then nothing else it says holds. Reads text[0, size)
// only.
using FindLineStartsFn = std::size_t (*)(const char* text, std::size_t size, std::size_t from,
                                         std::size_t to, bool checkKeywordLines,
                                         const LineFilter* filter, LineScanState& state,
                                         std::uint32_t* starts);

// The implementation for this processor.
FindLineStartsFn LineStartFinder() noexcept;

// The portable implementation, and the vector ones for 256-bit (AVX2) and
// 512-bit (AVX-512 BW and VBMI) byte instructions (null where this
// processor or build has none), for tests that compare them.
std::size_t FindLineStartsPortable(const char* text, std::size_t size, std::size_t from,
                                   std::size_t to, bool checkKeywordLines, const LineFilter* filter,
                                   LineScanState& state, std::uint32_t* starts);
FindLineStartsFn LineStartFinder256() noexcept;
FindLineStartsFn LineStartFinder512() noexcept;

}  // namespace addr2en::detail
