#pragma once

// The table walks' common loop over the blocks of a stretch, written once
// for every instruction set: `Isa` says how to load a block and how to get
// its bits. Included only by the files compiled for one instruction set,
// and all of internal linkage, so that no copy compiled for one set is ever
// used for another.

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

// Writes `at` + the index of each set bit of `taken` to `out`, eight at a
// time without a branch each (so up to seven entries more than it counts);
// returns how many bits were set.
inline std::size_t PutEachBit(std::uint64_t taken, std::size_t at, std::uint32_t* out) noexcept {
  // The population count by halves (it may be a library call on the base
  // instruction set).
  std::uint64_t bits = taken - ((taken >> 1) & 0x5555555555555555ull);
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  const auto found = static_cast<std::size_t>((bits * 0x0101010101010101ull) >> 56);
  const auto base = static_cast<std::uint32_t>(at);
  while (taken != 0) {
    for (int k = 0; k < 8; ++k) {
      // The top bit keeps the index defined once the bits run out.
      out[k] = base + static_cast<std::uint32_t>(__builtin_ctzll(taken | (std::uint64_t{1} << 63)));
      taken &= taken - 1;
    }
    out += 8;
  }
  return found;
}

// Keeps of `taken`, the line starts of a block, those whose keyword may
// occur: each of its first three pairs may be one of the text's, or the
// keyword ends (at a blank) before it. `pairs` and `blanks` are the block's
// bits, `nextPairs` and `nextBlanks` those of the block after it. A keyword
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

// The walk of FindLineStarts over text[from, to), one instantiation for
// each way of calling it, so that the loop holds no test of what it was
// asked for. `Isa` provides:
//   HasFilters()               whether it can apply a LineFilter
//   Bytes                      a block of 64 bytes in registers
//   Load(p)                    the 64 bytes at p
//   LoadSome(p, inText)        the bytes at p marked in `inText`, NUL elsewhere
//   Least / LeastStart()       a running minimum of bytes, to find a NUL
//   Lower(least, v)            the minimum with a whole block
//   HasZero(least)             whether the minimum holds a 0
//   ZeroBits(v)                the NUL bytes of a block
//   BitsOf(v, check)           its breaks, and blanks and digits when checking
//   FirstBytesOf(v, tables)    its bytes in the filter's first-byte set
//   PairsOf(v, next, tables)   bit p: the bytes p, p + 1 may be a pair of
//                              the filter (`next`: the block one byte on)
//   Put(taken, at, out)        writes `at` + each bit of `taken`, returns the
//                              count; may write up to 16 entries more
template <class Isa, bool kCheck, bool kFirstByte, bool kPairs>
std::size_t Walk(const char* text, std::size_t size, std::size_t from, std::size_t to,
                 const typename Isa::Tables& tables, LineScanState& carried,
                 std::uint32_t* starts) {
  using Bytes = typename Isa::Bytes;
  // A copy the stores of the starts cannot touch, so that it stays in registers.
  LineScanState state = carried;
  std::size_t count = 0;
  // With the pair test, a block's starts wait for the bits of the block
  // after it.
  std::uint64_t waitingTaken = 0, waitingPairs = 0, waitingBlanks = 0;
  std::size_t waitingAt = from;
  typename Isa::Least least = Isa::LeastStart();
  bool nul = false;
  // The block at `at` and the one a byte on, with the bits of the first
  // inside the text; kFull: both lie inside it.
  const auto load = [&]<bool kFull>(std::size_t at, Bytes& v, Bytes& next) {
    if constexpr (kFull) {
      v = Isa::Load(text + at);
      if constexpr (kPairs) next = Isa::Load(text + at + 1);
      return ~std::uint64_t{0};
    } else {
      const std::size_t room = size - at;
      const std::uint64_t inText = room >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << room) - 1;
      v = Isa::LoadSome(text + at, inText);
      if constexpr (kPairs) next = Isa::LoadSome(text + at + 1, inText >> 1);
      return inText;
    }
  };
  const auto step = [&]<bool kFull>(std::size_t at) {
    Bytes v, next;
    const std::uint64_t inText = load.template operator()<kFull>(at, v, next);
    if constexpr (kFull) {
      least = Isa::Lower(least, v);
    } else {
      nul = nul || (Isa::ZeroBits(v) & inText) != 0;
    }
    const BlockBits found = Isa::BitsOf(v, kCheck);
    std::uint64_t taken = StartsOfBlock(found, inText, text, size, at, kCheck, state);
    if constexpr (kFirstByte) taken &= Isa::FirstBytesOf(v, tables);
    if constexpr (kPairs) {
      const std::uint64_t pairs = Isa::PairsOf(v, next, tables);
      if (waitingTaken != 0) {
        count += Isa::Put(
            KeywordsMayOccur(waitingTaken, waitingPairs, waitingBlanks, pairs, found.blank),
            waitingAt, starts + count);
      }
      waitingTaken = taken;
      waitingPairs = pairs;
      waitingBlanks = found.blank;
      waitingAt = at;
    } else {
      count += Isa::Put(taken, at, starts + count);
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
        Bytes v, next;
        load.template operator()<false>(to, v, next);
        nextPairs = Isa::PairsOf(v, next, tables);
        nextBlanks = Isa::BitsOf(v, true).blank;
      }
      count += Isa::Put(
          KeywordsMayOccur(waitingTaken, waitingPairs, waitingBlanks, nextPairs, nextBlanks),
          waitingAt, starts + count);
    }
  }
  if (to == size) TakeEnd(text, size, kCheck, state);
  if (nul || Isa::HasZero(least)) state.sawNul = true;
  carried = state;
  return count;
}

// FindLineStarts with `Isa`, picking the instantiation; an `Isa` without
// filters hands back every line.
template <class Isa>
std::size_t FindLineStartsWith(const char* text, std::size_t size, std::size_t from, std::size_t to,
                               bool checkKeywordLines, const LineFilter* filter,
                               LineScanState& state, std::uint32_t* starts) {
  const bool filters = Isa::HasFilters() && filter != nullptr;
  const bool byFirstByte = filters && filter->byFirstByte;
  const bool byPairs = filters && checkKeywordLines && filter->byKeywordPairs;
  const typename Isa::Tables tables = Isa::TablesOf(filter);
  if (checkKeywordLines) {
    if (byPairs) return Walk<Isa, true, false, true>(text, size, from, to, tables, state, starts);
    return Walk<Isa, true, false, false>(text, size, from, to, tables, state, starts);
  }
  if (byFirstByte)
    return Walk<Isa, false, true, false>(text, size, from, to, tables, state, starts);
  return Walk<Isa, false, false, false>(text, size, from, to, tables, state, starts);
}

}  // namespace
}  // namespace addr2en::detail
