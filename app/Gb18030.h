#pragma once

#include <QString>
#include <string>
#include <string_view>

// The one place where the window's Unicode text meets the engine's bytes.
// GB18030 is a superset of GBK that encodes every Unicode character, so
// nothing typed into the window is lost on the way to the engine.
namespace addr2en::gui {

// GB18030 bytes of `text`. A lone UTF-16 surrogate, which is no character,
// becomes U+FFFD first.
std::string ToGb18030(const QString& text);

// The text of GB18030 bytes. Each byte sequence that is no GB18030 character
// becomes one U+FFFD (a malformed character is taken whole, as the engine
// divides characters), so bytes of any kind give readable text.
QString FromGb18030(std::string_view bytes);

}  // namespace addr2en::gui
