#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 <-> GB18030, the text of the user and the bytes of the engine.
// GB18030 is a superset of GBK that encodes nearly every Unicode character,
// so valid text is not lost on the way. The mapping is built in; these
// functions use no system converter and are safe to call from any thread.
namespace addr2en {

// Offset of the first byte of `text` that is not part of valid UTF-8, or
// text.size() when all of it is valid. Overlong forms, surrogates (ED A0-BF)
// and values past U+10FFFF are invalid, as is a character cut off by the
// end of `text`.
std::size_t FirstInvalidUtf8(std::string_view text) noexcept;

// Appends the GB18030 bytes of `utf8` to `out` and returns true. Returns
// false, with `out` unchanged, when `utf8` is not valid UTF-8 (as
// FirstInvalidUtf8 tells) or holds a character GB18030 has no code for (a
// few private-use characters); `badOffset`, when given, then receives the
// offset of the first invalid byte, or of that character when all of `utf8`
// is valid.
bool AppendUtf8AsGb18030(std::string_view utf8, std::string& out, std::size_t* badOffset = nullptr);

// The GB18030 bytes of `utf8`, or nothing where AppendUtf8AsGb18030 fails.
std::optional<std::string> Utf8ToGb18030(std::string_view utf8, std::size_t* badOffset = nullptr);

// Appends the UTF-8 text of the GB18030 bytes `gb` to `out`. The bytes are
// divided into characters walking from the first byte:
//   81-FE 30-39 81-FE 30-39  is one four-byte character;
//   81-FE then 40-7E or 80-FE is one two-byte character;
//   any other byte is one character of its own.
// Each character that has no code point (80, FF, a lead byte alone, a code
// no character has) becomes one U+FFFD, so the output is always valid UTF-8
// and never longer than three bytes for each byte of `gb`.
void AppendGb18030AsUtf8(std::string_view gb, std::string& out);

// The UTF-8 text of `gb`, as AppendGb18030AsUtf8 gives it.
std::string Gb18030ToUtf8(std::string_view gb);

}  // namespace addr2en
