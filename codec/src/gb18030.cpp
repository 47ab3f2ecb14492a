#include "addr2en/gb18030.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "gb18030_table.h"

namespace addr2en {
namespace {

using detail::FourByteRun;
using detail::kFourByteRunCount;
using detail::kFourByteRuns;
using detail::kTwoByteCodePoints;
using detail::kTwoByteCount;

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::uint32_t kFourByteCodeCount = 126 * 10 * 126 * 10;

// A GB18030 code is kept as its bytes in memory order in a 32-bit slot (the
// bytes past a two-byte code are 0), so that it is written with one copy;
// the length follows from the second byte (30-39 in a four-byte code only).
// No code is 0: it marks a code point without one.
using Code = std::uint32_t;
constexpr Code kNoCode = 0;

Code CodeOfBytes(std::uint32_t b0, std::uint32_t b1, std::uint32_t b2, std::uint32_t b3) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(b0), static_cast<unsigned char>(b1),
                                  static_cast<unsigned char>(b2), static_cast<unsigned char>(b3)};
  Code code;
  std::memcpy(&code, bytes, sizeof code);
  return code;
}

Code TwoByteCode(std::size_t index) {
  const std::size_t trail = 0x40 + index % 190;
  return CodeOfBytes(static_cast<std::uint32_t>(0x81 + index / 190),
                     static_cast<std::uint32_t>(trail >= 0x7F ? trail + 1 : trail), 0, 0);
}

Code FourByteCode(std::uint32_t number) {
  return CodeOfBytes(0x81 + number / 12600, 0x30 + number / 1260 % 10, 0x81 + number / 10 % 126,
                     0x30 + number % 10);
}

// The run that holds four-byte code `number` (the runs start at 0).
const FourByteRun& RunOf(std::uint32_t number) {
  const FourByteRun* end = kFourByteRuns + kFourByteRunCount;
  return *(std::upper_bound(
               kFourByteRuns, end, number,
               [](std::uint32_t n, const FourByteRun& run) { return n < run.firstNumber; }) -
           1);
}

std::uint32_t FourByteCodePoint(std::uint32_t number) {
  const FourByteRun& run = RunOf(number);
  return run.firstCodePoint == 0 ? 0 : run.firstCodePoint + (number - run.firstNumber);
}

// The other way round: each code point goes to the code that maps to it, a
// two-byte code before a four-byte one, the first in order among equals.
class Encoder {
 public:
  Encoder() : codeOfBmp_(0x10000, kNoCode) {
    for (std::size_t index = 0; index < kTwoByteCount; ++index) {
      const std::uint32_t cp = kTwoByteCodePoints[index];
      if (cp == 0) continue;
      if (cp < 0x10000) {
        Offer(codeOfBmp_[cp], TwoByteCode(index));
      } else {
        twoByteBeyondBmp_.try_emplace(cp, TwoByteCode(index));
      }
    }
    for (std::size_t r = 0; r < kFourByteRunCount; ++r) {
      const FourByteRun& run = kFourByteRuns[r];
      if (run.firstCodePoint == 0) continue;
      const std::uint32_t end =
          r + 1 < kFourByteRunCount ? kFourByteRuns[r + 1].firstNumber : kFourByteCodeCount;
      // The part of the run past U+FFFF (the whole of the planes beyond the
      // BMP is one run) stays a run.
      std::uint32_t number = run.firstNumber;
      for (std::uint32_t cp = run.firstCodePoint; number < end && cp < 0x10000; ++number, ++cp) {
        Offer(codeOfBmp_[cp], FourByteCode(number));
      }
      if (number < end) {
        runsBeyondBmp_.push_back(
            {number, run.firstCodePoint + (number - run.firstNumber), end - number});
      }
    }
  }

  Code CodeOfBmp(std::uint32_t cp) const { return codeOfBmp_[cp]; }

  Code CodeBeyondBmp(std::uint32_t cp) const {
    if (const auto two = twoByteBeyondBmp_.find(cp); two != twoByteBeyondBmp_.end()) {
      return two->second;
    }
    for (const RunBeyondBmp& run : runsBeyondBmp_) {
      if (cp >= run.firstCodePoint && cp - run.firstCodePoint < run.count) {
        return FourByteCode(run.firstNumber + (cp - run.firstCodePoint));
      }
    }
    return kNoCode;
  }

 private:
  struct RunBeyondBmp {
    std::uint32_t firstNumber;
    std::uint32_t firstCodePoint;
    std::uint32_t count;
  };

  static void Offer(Code& slot, Code code) {
    if (slot == kNoCode) slot = code;
  }

  std::vector<Code> codeOfBmp_;
  std::map<std::uint32_t, Code> twoByteBeyondBmp_;
  std::vector<RunBeyondBmp> runsBeyondBmp_;
};

// Made at the first use, from the tables, in a few hundred microseconds.
const Encoder& TheEncoder() {
  static const Encoder encoder;
  return encoder;
}

// Copies the run of ASCII bytes at in[i], eight at a time, to dst,
// advancing both; ASCII is the same in UTF-8 and GB18030.
inline void CopyAsciiRun(const unsigned char* in, std::size_t n, std::size_t& i, char*& dst) {
  while (i + 8 <= n) {
    std::uint64_t word;
    std::memcpy(&word, in + i, 8);
    if (word & 0x8080808080808080ull) break;
    std::memcpy(dst, &word, 8);
    dst += 8;
    i += 8;
  }
}

inline char* PutUtf8(char* dst, std::uint32_t cp) {
  if (cp < 0x80) {
    *dst = static_cast<char>(cp);
    return dst + 1;
  }
  if (cp < 0x800) {
    dst[0] = static_cast<char>(0xC0 | (cp >> 6));
    dst[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return dst + 2;
  }
  if (cp < 0x10000) {
    dst[0] = static_cast<char>(0xE0 | (cp >> 12));
    dst[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    dst[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return dst + 3;
  }
  dst[0] = static_cast<char>(0xF0 | (cp >> 18));
  dst[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  dst[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  dst[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return dst + 4;
}

// Writes all four bytes of a code's slot (the room is there) and returns
// the end of the code.
inline char* PutCode(char* dst, Code code) {
  std::memcpy(dst, &code, sizeof code);
  const auto second = static_cast<unsigned char>(dst[1]);
  return dst + (second <= 0x39 ? 4 : 2);
}

}  // namespace

std::size_t FirstInvalidUtf8(std::string_view text) noexcept {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;   // no overlong forms
      if (b == 0xED) high = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
      return i;
    }
    if (i + length > n) return i;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return i;
    for (std::size_t k = 2; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < 0x80 || next > 0xBF) return i;
    }
    i += length;
  }
  return n;
}

bool AppendUtf8AsGb18030(std::string_view utf8, std::string& out, std::size_t* badOffset) {
  const Encoder& encoder = TheEncoder();
  const std::size_t start = out.size();
  const std::size_t n = utf8.size();
  const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
  // Room for the longest result (a two-byte character of UTF-8 may take
  // four bytes) and for writing a whole packed code at its end; the length
  // is set right at the end.
  out.resize(start + 2 * n + 4);
  char* dst = out.data() + start;
  const auto fail = [&](std::size_t at, bool validSoFar) {
    if (badOffset != nullptr) {
      const std::size_t invalid = validSoFar ? FirstInvalidUtf8(utf8) : at;
      *badOffset = invalid != n ? invalid : at;
    }
    out.resize(start);
    return false;
  };
  std::size_t i = 0;
  while (i < n) {
    CopyAsciiRun(in, n, i, dst);
    if (i >= n) break;
    const unsigned char b = in[i];
    if (b < 0x80) {
      *dst++ = static_cast<char>(b);
      ++i;
      continue;
    }
    // Most of the text: three-byte characters without special bounds (not
    // E0 or ED).
    if (b >= 0xE1 && b != 0xED && b <= 0xEF && i + 3 <= n && (in[i + 1] & 0xC0) == 0x80 &&
        (in[i + 2] & 0xC0) == 0x80) {
      const std::uint32_t cp =
          ((b & 0x0Fu) << 12) | ((in[i + 1] & 0x3Fu) << 6) | (in[i + 2] & 0x3Fu);
      const Code code = encoder.CodeOfBmp(cp);
      if (code == kNoCode) return fail(i, true);
      dst = PutCode(dst, code);
      i += 3;
      continue;
    }
    // The same rules as FirstInvalidUtf8.
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::uint32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      cp = b & 0x0F;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      cp = b & 0x07;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return fail(i, false);
    }
    if (i + length > n || in[i + 1] < low || in[i + 1] > high) return fail(i, false);
    cp = (cp << 6) | (in[i + 1] & 0x3F);
    for (std::size_t k = 2; k < length; ++k) {
      if (in[i + k] < 0x80 || in[i + k] > 0xBF) return fail(i, false);
      cp = (cp << 6) | (in[i + k] & 0x3F);
    }
    const Code code = cp < 0x10000 ? encoder.CodeOfBmp(cp) : encoder.CodeBeyondBmp(cp);
    if (code == kNoCode) return fail(i, true);
    dst = PutCode(dst, code);
    i += length;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return true;
}

std::optional<std::string> Utf8ToGb18030(std::string_view utf8, std::size_t* badOffset) {
  std::string out;
  if (!AppendUtf8AsGb18030(utf8, out, badOffset)) return std::nullopt;
  return out;
}

void AppendGb18030AsUtf8(std::string_view gb, std::string& out) {
  const std::size_t start = out.size();
  const std::size_t n = gb.size();
  const auto* in = reinterpret_cast<const unsigned char*>(gb.data());
  // At most three bytes out for each byte in (U+FFFD for a lone byte).
  out.resize(start + 3 * n);
  char* dst = out.data() + start;
  const auto isLead = [](unsigned char c) { return c >= 0x81 && c <= 0xFE; };
  const auto isDigit = [](unsigned char c) { return c >= 0x30 && c <= 0x39; };
  std::size_t i = 0;
  while (i < n) {
    CopyAsciiRun(in, n, i, dst);
    if (i >= n) break;
    const unsigned char b = in[i];
    if (b < 0x80) {
      *dst++ = static_cast<char>(b);
      ++i;
      continue;
    }
    std::uint32_t cp = 0;
    std::size_t length = 1;
    if (isLead(b) && i + 1 < n) {
      const unsigned char second = in[i + 1];
      if (isDigit(second)) {
        if (i + 3 < n && isLead(in[i + 2]) && isDigit(in[i + 3])) {
          length = 4;
          cp = FourByteCodePoint(((b - 0x81u) * 10 + (second - 0x30u)) * 1260 +
                                 (in[i + 2] - 0x81u) * 10 + (in[i + 3] - 0x30u));
        }
      } else if (second >= 0x40 && second <= 0xFE && second != 0x7F) {
        length = 2;
        cp = kTwoByteCodePoints[(b - 0x81u) * 190 + (second - 0x40u) - (second > 0x7F ? 1 : 0)];
      }
    }
    if (cp == 0) {
      std::memcpy(dst, kReplacement, 3);
      dst += 3;
    } else {
      dst = PutUtf8(dst, cp);
    }
    i += length;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

std::string Gb18030ToUtf8(std::string_view gb) {
  std::string out;
  AppendGb18030AsUtf8(gb, out);
  return out;
}

}  // namespace addr2en
