#pragma once

#include <string>
#include <string_view>

// Where the page's text meets the engine's bytes: the one place that knows
// the encoding the page hands over.
namespace addr2en::web {

// Appends the engine's bytes of the page's `text` to `out`.
void AppendEngineBytes(std::string_view text, std::string& out);

// Appends the page's text of the engine's `bytes` to `out`.
void AppendPageText(std::string_view bytes, std::string& out);

}  // namespace addr2en::web
