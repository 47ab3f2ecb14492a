#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace addr2en::cli {

// Converts between UTF-8 (the terminal's text) and GB18030 (the engine's
// bytes, a superset of GBK). GB18030 encodes every Unicode character, so no
// valid input is lost.
//
// Transcoding is most of the cost of a batch run, so the common characters
// (every Unicode character below U+10000 one way, every one- and two-byte
// GB18030 character the other way) go through tables. The tables are filled
// from the system's converter once the first 64 KiB have gone through it,
// so the results are the converter's own; rarer characters are handed to it
// one at a time.
class Transcoder {
 public:
  Transcoder();
  ~Transcoder();
  Transcoder(const Transcoder&) = delete;
  Transcoder& operator=(const Transcoder&) = delete;

  // Appends the GB18030 bytes of `utf8` to `out` and returns true, or
  // returns false when `utf8` is not valid UTF-8 (overlong forms, surrogates
  // and values past U+10FFFF included) or holds a character GB18030 lacks;
  // `out` is then unchanged and `badOffset` receives the offset of the first
  // invalid byte (or of that character, when all of `utf8` is valid).
  bool AppendGb18030(std::string_view utf8, std::string& out, std::size_t* badOffset = nullptr);
  std::optional<std::string> ToGb18030(std::string_view utf8, std::size_t* badOffset = nullptr);

  // Appends the UTF-8 text of `gb` to `out`; every character that is not
  // valid GB18030 (characters divided as CharLengthAt does) becomes U+FFFD,
  // so the output is always valid UTF-8.
  void AppendUtf8(std::string_view gb, std::string& out);
  std::string ToUtf8(std::string_view gb);

 private:
  // True when the tables are to be used, filling them once enough text has
  // gone through.
  bool UseTables(std::size_t bytes);
  void FillTables();
  bool ConvertOneToGb(std::string_view utf8Char, std::string& out);
  void ConvertOneToUtf8(std::string_view gbChar, std::string& out);

  iconv_t toGb_;
  iconv_t toUtf8_;
  // GB18030 bytes of each code point below U+10000, first byte lowest (their
  // count follows from them), or a mark: the converter has none, or is
  // asked character by character.
  std::vector<std::uint32_t> gbOfBmp_;
  // The same for the characters of two GB18030 bytes, in half the room (the
  // table of the common characters then stays in the first-level cache);
  // 0 for every other.
  std::vector<std::uint16_t> gbTwo_;
  // UTF-8 bytes of each one-byte (index = byte) and two-byte GB18030
  // character (index = 256 + (lead - 0x81) * 192 + trail - 0x40), the same way.
  std::vector<std::uint32_t> utf8OfGb_;
  bool asciiAsIs_ = false;  // else the tables stay unused
  bool filled_ = false;
  std::size_t converted_ = 0;

 public:
  // Bytes converted before the tables are filled.
  static constexpr std::size_t kFillAfter = 1 << 16;
};

// Offset of the first byte of `text` that is not part of valid UTF-8, or
// text.size() when all of it is valid.
std::size_t FirstInvalidUtf8(std::string_view text) noexcept;

}  // namespace addr2en::cli
