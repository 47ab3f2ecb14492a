#include "transcoder.h"

#include <cerrno>
#include <stdexcept>

#include "addr2en/gbk.h"

namespace addr2en::cli {
namespace {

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

Transcoder::~Transcoder() {
  iconv_close(toGb_);
  iconv_close(toUtf8_);
}

std::optional<std::string> Transcoder::ToGb18030(std::string_view utf8, std::size_t* badOffset) {
  const std::size_t invalid = FirstInvalidUtf8(utf8);
  std::string out;
  const std::size_t done = invalid == utf8.size() ? Convert(toGb_, utf8, out) : invalid;
  if (done != utf8.size() || invalid != utf8.size()) {
    if (badOffset != nullptr) *badOffset = done;
    return std::nullopt;
  }
  return out;
}

std::string Transcoder::ToUtf8(std::string_view gb) {
  std::string out;
  out.reserve(gb.size() * 3 / 2 + 16);
  while (!gb.empty()) {
    const std::size_t done = Convert(toUtf8_, gb, out);
    if (done == gb.size()) break;
    // Replace the character that failed, taken whole, and go on after it.
    out += "\xEF\xBF\xBD";
    gb.remove_prefix(done + addr2en::CharLengthAt(gb, done));
  }
  return out;
}

}  // namespace addr2en::cli
