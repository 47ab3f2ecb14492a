#include "transcoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "addr2en/gbk.h"

namespace addr2en::cli {
namespace {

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

// A table entry for which the converter itself is asked, character by
// character (used for every entry when the tables cannot be trusted).
// Table entries that are no bytes: the converter has no result for the
// character, or is asked for it. Neither is a possible UTF-8 or GB18030
// sequence (0xFE and 0xFF begin neither of them after a byte below 0x80).
constexpr std::uint32_t kRefused = 0xFFFFFFFE;
constexpr std::uint32_t kAsk = 0xFFFFFFFF;
constexpr std::size_t kTwoByteBase = 256;
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

iconv_t Open(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("this system cannot convert ") + from + " to " + to);
  }
  return cd;
}

// Runs iconv over all of `in`, appending to `out`. Stops at the first
// sequence it cannot convert and returns its offset, or in.size().
std::size_t Convert(iconv_t cd, std::string_view in, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  while (srcLeft > 0) {
    const std::size_t before = out.size();
    const std::size_t room = srcLeft * 4 + 16;
    out.resize(before + room);
    char* dst = out.data() + before;
    std::size_t dstLeft = room;
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.resize(before + (room - dstLeft));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) break;
  }
  return in.size() - srcLeft;
}

void AppendCodePoint(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t Gb18030Length(std::string_view text, std::size_t at) {
  if (static_cast<unsigned char>(text[at]) < 0x80 || at + 1 >= text.size()) return 1;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  return second >= 0x30 && second <= 0x39 ? 4 : 2;
}

std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Converts the units of `input` (unit k is input[starts[k], starts[k + 1]))
// in one run of the converter, restarting after each unit it refuses, and
// hands each unit's output to put(k, bytes, length), length 0 for a refused
// unit. Returns false when the output cannot be divided into the units'
// results (`split` gives the length of the result that begins at an offset).
template <class Split, class Put>
bool Probe(iconv_t cd, const std::string& input, const std::vector<std::uint32_t>& starts,
           Split split, Put put) {
  std::string out;
  const std::size_t units = starts.size() - 1;
  std::size_t unit = 0;
  while (unit < units) {
    out.clear();
    const std::size_t done =
        starts[unit] + Convert(cd, std::string_view(input).substr(starts[unit]), out);
    std::size_t at = 0;
    for (; unit < units && starts[unit + 1] <= done; ++unit) {
      if (at >= out.size()) return false;
      const std::size_t length = split(std::string_view(out), at);
      if (at + length > out.size() || length > 4) return false;
      put(unit, out.data() + at, length);
      at += length;
    }
    if (at != out.size()) return false;
    if (unit < units) {
      if (starts[unit] != done) return false;
      put(unit, nullptr, 0);
      ++unit;
    }
  }
  return true;
}

std::uint32_t Pack(const char* bytes, std::size_t length) {
  std::uint32_t packed = 0;
  // An empty unit comes with no bytes at all (a null pointer, which memcpy
  // must not be given even for zero bytes).
  if (length > 0) std::memcpy(&packed, bytes, length);
  return packed;
}

// The length of a table entry's bytes, from the bytes themselves.
std::size_t GbLengthOf(std::uint32_t packed) {
  if ((packed & 0xFF) < 0x80) return 1;
  return ((packed >> 8) & 0xFF) - 0x30 < 10 ? 4 : 2;
}
std::size_t Utf8LengthOf(std::uint32_t packed) {
  const std::uint32_t lead = packed & 0xFF;
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The entry for a probed result: its bytes, or kAsk when the length cannot
// be told from them.
template <class LengthOf>
std::uint32_t EntryOf(const char* bytes, std::size_t length, LengthOf lengthOf) {
  if (length == 0) return kRefused;
  const std::uint32_t packed = Pack(bytes, length);
  return packed < kRefused && lengthOf(packed) == length ? packed : kAsk;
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

Transcoder::Transcoder() : toGb_(Open("GB18030", "UTF-8")), toUtf8_(Open("UTF-8", "GB18030")) {}

bool Transcoder::UseTables(std::size_t bytes) {
  // Filling the tables costs milliseconds: worth it for a stream, not for
  // one short address, which the converter itself handles at once.
  if (!filled_) {
    converted_ += bytes;
    if (converted_ < kFillAfter) return false;
    FillTables();
    filled_ = true;
  }
  return asciiAsIs_;
}

Transcoder::~Transcoder() {
  iconv_close(toGb_);
  iconv_close(toUtf8_);
}

void Transcoder::FillTables() {
  gbOfBmp_.assign(0x10000, kAsk);
  utf8OfGb_.assign(kTwoByteBase + 126 * 192, kAsk);

  // Every code point below U+10000 but the surrogates, in one run.
  std::string input;
  std::vector<std::uint32_t> starts;
  std::vector<std::uint32_t> points;
  for (std::uint32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    starts.push_back(static_cast<std::uint32_t>(input.size()));
    points.push_back(cp);
    AppendCodePoint(input, cp);
  }
  starts.push_back(static_cast<std::uint32_t>(input.size()));
  const bool forwardOk = Probe(toGb_, input, starts, Gb18030Length,
                               [&](std::size_t unit, const char* bytes, std::size_t length) {
                                 gbOfBmp_[points[unit]] = EntryOf(bytes, length, GbLengthOf);
                               });
  if (!forwardOk) gbOfBmp_.assign(0x10000, kAsk);

  // Every one-byte value on its own (a lead byte alone is no character).
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    std::string out;
    const bool converted = Convert(toUtf8_, std::string_view(&in, 1), out) == 1 && !out.empty();
    utf8OfGb_[byte] = !converted        ? kRefused
                      : out.size() <= 4 ? EntryOf(out.data(), out.size(), Utf8LengthOf)
                                        : kAsk;
  }

  // Every two-byte code, in one run.
  input.clear();
  starts.clear();
  points.clear();
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      starts.push_back(static_cast<std::uint32_t>(input.size()));
      points.push_back(
          static_cast<std::uint32_t>(kTwoByteBase + (lead - 0x81) * 192 + (trail - 0x40)));
      input += static_cast<char>(lead);
      input += static_cast<char>(trail);
    }
  }
  starts.push_back(static_cast<std::uint32_t>(input.size()));
  const bool backwardOk = Probe(toUtf8_, input, starts, Utf8Length,
                                [&](std::size_t unit, const char* bytes, std::size_t length) {
                                  utf8OfGb_[points[unit]] = EntryOf(bytes, length, Utf8LengthOf);
                                });
  if (!backwardOk) std::fill(utf8OfGb_.begin() + kTwoByteBase, utf8OfGb_.end(), kAsk);

  gbTwo_.assign(0x10000, 0);
  for (std::uint32_t cp = 0; cp < 0x10000; ++cp) {
    const std::uint32_t entry = gbOfBmp_[cp];
    if (entry < kRefused && GbLengthOf(entry) == 2) gbTwo_[cp] = static_cast<std::uint16_t>(entry);
  }

  // Runs of ASCII are copied as they are, both ways.
  asciiAsIs_ = true;
  for (std::uint32_t byte = 0; byte < 0x80; ++byte) {
    asciiAsIs_ = asciiAsIs_ && gbOfBmp_[byte] == byte && utf8OfGb_[byte] == byte;
  }
}

bool Transcoder::ConvertOneToGb(std::string_view utf8Char, std::string& out) {
  const std::size_t before = out.size();
  if (Convert(toGb_, utf8Char, out) == utf8Char.size()) return true;
  out.resize(before);
  return false;
}

void Transcoder::ConvertOneToUtf8(std::string_view gbChar, std::string& out) {
  const std::size_t before = out.size();
  if (Convert(toUtf8_, gbChar, out) != gbChar.size()) {
    out.resize(before);
    out += kReplacement;
  }
}

bool Transcoder::AppendGb18030(std::string_view utf8, std::string& out, std::size_t* badOffset) {
  if (!UseTables(utf8.size())) {
    // The converter does all of it.
    const std::size_t invalid = FirstInvalidUtf8(utf8);
    const std::size_t before = out.size();
    const std::size_t done = invalid == utf8.size() ? Convert(toGb_, utf8, out) : invalid;
    if (done == utf8.size()) return true;
    out.resize(before);
    if (badOffset != nullptr) *badOffset = invalid != utf8.size() ? invalid : done;
    return false;
  }
  const std::size_t start = out.size();
  const std::size_t n = utf8.size();
  const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
  // Room for the longest result (two bytes for each byte in) and one
  // four-byte store past it; the length is set right at the end.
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
  std::string slow;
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
    // E0 or ED) that have a two-byte GB18030 form.
    if (b >= 0xE1 && b != 0xED && b <= 0xEF && i + 3 <= n && (in[i + 1] & 0xC0) == 0x80 &&
        (in[i + 2] & 0xC0) == 0x80) {
      const std::uint32_t cp =
          ((b & 0x0Fu) << 12) | ((in[i + 1] & 0x3Fu) << 6) | (in[i + 2] & 0x3Fu);
      const std::uint16_t two = gbTwo_[cp];
      if (two != 0) {
        std::memcpy(dst, &two, 2);
        dst += 2;
        i += 3;
        continue;
      }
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
    const std::uint32_t entry = cp < 0x10000 ? gbOfBmp_[cp] : kAsk;
    if (entry < kRefused) {
      std::memcpy(dst, &entry, 4);
      dst += GbLengthOf(entry);
    } else if (entry == kRefused) {
      return fail(i, true);
    } else {
      slow.clear();
      if (!ConvertOneToGb(utf8.substr(i, length), slow)) return fail(i, true);
      std::memcpy(dst, slow.data(), slow.size());
      dst += slow.size();
    }
    i += length;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return true;
}

std::optional<std::string> Transcoder::ToGb18030(std::string_view utf8, std::size_t* badOffset) {
  std::string out;
  if (!AppendGb18030(utf8, out, badOffset)) return std::nullopt;
  return out;
}

void Transcoder::AppendUtf8(std::string_view gb, std::string& out) {
  if (!UseTables(gb.size())) {
    // The converter does all of it.
    while (!gb.empty()) {
      const std::size_t done = Convert(toUtf8_, gb, out);
      if (done == gb.size()) break;
      out += kReplacement;
      gb.remove_prefix(done + addr2en::CharLengthAt(gb, done));
    }
    return;
  }
  const std::size_t start = out.size();
  const std::size_t n = gb.size();
  const auto* in = reinterpret_cast<const unsigned char*>(gb.data());
  // At most four bytes out for each byte in, and one four-byte store past them.
  out.resize(start + 4 * n + 4);
  char* dst = out.data() + start;
  std::string slow;
  std::size_t i = 0;
  while (i < n) {
    CopyAsciiRun(in, n, i, dst);
    if (i >= n) break;
    const std::size_t length = addr2en::CharLengthAt(gb, i);
    std::size_t slot = in[i];
    if (length == 2) slot = kTwoByteBase + (in[i] - 0x81) * 192 + (in[i + 1] - 0x40);
    const std::uint32_t entry = length == 4 ? kAsk : utf8OfGb_[slot];
    if (entry < kRefused) {
      std::memcpy(dst, &entry, 4);
      dst += Utf8LengthOf(entry);
    } else if (entry == kRefused) {
      std::memcpy(dst, kReplacement, 3);
      dst += 3;
    } else {
      slow.clear();
      ConvertOneToUtf8(gb.substr(i, length), slow);
      std::memcpy(dst, slow.data(), slow.size());
      dst += slow.size();
    }
    i += length;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

std::string Transcoder::ToUtf8(std::string_view gb) {
  std::string out;
  AppendUtf8(gb, out);
  return out;
}

}  // namespace addr2en::cli
