#pragma once

#include <string>
#include <string_view>

// Where the page's text (UTF-8) meets the engine's bytes (GB18030).
namespace addr2en::web {

// Appends the GB18030 bytes of the UTF-8 `text` to `out`. Raises
// std::runtime_error, naming the character, for one GB18030 has no code for.
void AppendEngineBytes(std::string_view text, std::string& out);

// Appends the UTF-8 text of the GB18030 `bytes` to `out`; a byte sequence
// that is no character becomes U+FFFD, as the command-line tool shows it.
void AppendPageText(std::string_view bytes, std::string& out);

}  // namespace addr2en::web
