/*
 * Wraps two C library converters, GB18030 to UTF-8 and back, opened in the constructor and closed
 * in the destructor, with Convert driving either one through a fixed buffer. ToUtf8 converts one
 * character at a time as CharLengthAt divides the bytes, so a refused character becomes one U+FFFD
 * and the rest still converts; ToGb18030 converts the whole text in one run and reports where it
 * stopped. Utf8Of builds UTF-8 for a code point by hand.
 */
#include "support/system_gb18030.h"

#include <cerrno>
#include <stdexcept>

#include "addr2en/gbk.h"

namespace addr2en::test {
namespace {

iconv_t Open(const char* to, const char* from) {
  const iconv_t cd = iconv_open(to, from);
  // iconv_open signals failure with (iconv_t)-1, not a null pointer.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("the C library cannot convert ") + from + " to " + to);
  }
  return cd;
}

// Runs the converter over `in`, appending to `out`; returns the number of
// bytes of `in` converted (all of them, or up to the first it refuses).
std::size_t Convert(iconv_t cd, std::string_view in, std::string& out) {
  // Resets the shift state so nothing left from an earlier call affects this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  while (left > 0) {
    char buffer[256];
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, dst);
    // E2BIG only means the buffer filled: its bytes are kept and the loop goes on with an empty
    // buffer; any other error stops, with left still counting the bytes not converted.
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) break;
  }
  return in.size() - left;
}

}  // namespace

SystemGb18030::SystemGb18030()
    : toUtf8_(Open("UTF-8", "GB18030")), toGb_(Open("GB18030", "UTF-8")) {}

SystemGb18030::~SystemGb18030() {
  iconv_close(toUtf8_);
  iconv_close(toGb_);
}

std::string SystemGb18030::ToUtf8(std::string_view gb) {
  std::string out;
  for (std::size_t i = 0; i < gb.size();) {
    const std::size_t length = CharLengthAt(gb, i);
    const std::size_t before = out.size();
    if (Convert(toUtf8_, gb.substr(i, length), out) != length) {
      // Drops whatever the refused character produced before putting the UTF-8 of U+FFFD in its
      // place.
      out.resize(before);
      out += "\xEF\xBF\xBD";
    }
    i += length;
  }
  return out;
}

std::optional<std::string> SystemGb18030::ToGb18030(std::string_view utf8, std::size_t* stoppedAt) {
  std::string out;
  const std::size_t done = Convert(toGb_, utf8, out);
  if (done == utf8.size()) return out;
  if (stoppedAt != nullptr) *stoppedAt = done;
  return std::nullopt;
}

std::string Utf8Of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For U+00E9 (233): 0xC0|(233>>6) gives 0xC3 and 0x80|(233&0x3F) gives 0xA9.
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

}  // namespace addr2en::test
