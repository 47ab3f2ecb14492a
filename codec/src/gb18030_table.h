#pragma once

#include <cstddef>
#include <cstdint>

// The GB18030 mapping, generated into gb18030_table.cpp by
// codec/tools/make_gb18030_table.py. One-byte codes are ASCII; code point 0
// marks a code that is no character.
namespace addr2en::detail {

// The code point of each two-byte code, lead 81-FE and trail 40-7E or
// 80-FE, at (lead - 0x81) * 190 + (trail - 0x40), less one for trails past
// 0x7F.
inline constexpr std::size_t kTwoByteCount = 126 * 190;
extern const std::uint32_t kTwoByteCodePoints[kTwoByteCount];

// The four-byte codes b1 b2 b3 b4 (81-FE 30-39 81-FE 30-39) are numbered in
// order: ((b1 - 0x81) * 10 + b2 - 0x30) * 1260 + (b3 - 0x81) * 10 + b4 - 0x30.
// A run maps the codes from its number up to the next run's to consecutive
// code points from its first one, or refuses them all when that is 0. The
// runs are in order of number, the first at 0; the last goes on to the end.
struct FourByteRun {
  std::uint32_t firstNumber;
  std::uint32_t firstCodePoint;
};
extern const FourByteRun kFourByteRuns[];
extern const std::size_t kFourByteRunCount;

}  // namespace addr2en::detail
