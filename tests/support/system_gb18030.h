#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace addr2en::test {

// The C library's GB18030 converter: the reference the codec's table is
// made from, and that the codec must match byte for byte.
class SystemGb18030 {
 public:
  SystemGb18030();
  ~SystemGb18030();
  SystemGb18030(const SystemGb18030&) = delete;
  SystemGb18030& operator=(const SystemGb18030&) = delete;

  // The UTF-8 text of `gb`, converted one character at a time (divided as
  // the engine's CharLengthAt divides them), U+FFFD for each character the
  // converter refuses.
  std::string ToUtf8(std::string_view gb);

  // The GB18030 bytes of `utf8` in one run, or nothing when the converter
  // stops before the end (invalid UTF-8, or a character it has no code
  // for); `stoppedAt` then receives the offset where it stopped.
  std::optional<std::string> ToGb18030(std::string_view utf8, std::size_t* stoppedAt = nullptr);

 private:
  iconv_t toUtf8_;
  iconv_t toGb_;
};

// The UTF-8 bytes of code point `cp` (surrogates included, for the tests
// that need them).
std::string Utf8Of(char32_t cp);

}  // namespace addr2en::test
