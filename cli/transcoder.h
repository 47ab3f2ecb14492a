#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace addr2en::cli {

// Converts between UTF-8 (the terminal's text) and GB18030 (the engine's
// bytes, a superset of GBK). GB18030 encodes every Unicode character, so no
// valid input is lost.
class Transcoder {
 public:
  Transcoder();
  ~Transcoder();
  Transcoder(const Transcoder&) = delete;
  Transcoder& operator=(const Transcoder&) = delete;

  // GB18030 bytes of `utf8`, or nullopt when `utf8` is not valid UTF-8
  // (overlong forms, surrogates and values past U+10FFFF included).
  // `badOffset` receives the offset of the first invalid byte.
  std::optional<std::string> ToGb18030(std::string_view utf8, std::size_t* badOffset = nullptr);

  // UTF-8 text of `gb`; every character that is not valid GB18030 becomes
  // U+FFFD, so the output is always valid UTF-8.
  std::string ToUtf8(std::string_view gb);

 private:
  iconv_t toGb_;
  iconv_t toUtf8_;
};

// Offset of the first byte of `text` that is not part of valid UTF-8, or
// text.size() when all of it is valid.
std::size_t FirstInvalidUtf8(std::string_view text) noexcept;

}  // namespace addr2en::cli
