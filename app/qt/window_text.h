#pragma once

#include <QString>
#include <string>
#include <string_view>

class QPlainTextEdit;

// Where the window's text meets the engine's bytes. GB18030 is a superset of
// GBK that encodes every Unicode character, so nothing typed into the window
// is lost on the way to the engine. The converter works with lines joined by
// CR LF; Qt keeps lines apart as blocks (and Shift+Enter as a line separator
// inside one), so the breaks are made here, in one place.
namespace addr2en::qt {

// GB18030 bytes of `text`. A lone UTF-16 surrogate, which is no character,
// becomes U+FFFD first.
std::string ToGb18030(const QString& text);

// The text of GB18030 bytes. Each byte sequence that is no GB18030 character
// becomes one U+FFFD (a malformed character is taken whole, as the engine
// divides characters), so bytes of any kind give readable text.
QString FromGb18030(std::string_view bytes);

// The text of `memo`, its lines joined by CR LF, with a CR LF at the end only
// where the text ends with a line break; nothing for word wrap, and every
// other character as typed (no-break spaces stay).
QString MemoText(const QPlainTextEdit& memo);

// `text` with every line break (CR LF, a lone CR, a lone LF) as CR LF; LF
// followed by CR is two breaks.
QString WithCrLf(const QString& text);

// Shows `text` in `memo`, each of its line breaks as one. A memo that already
// holds exactly that text is left alone, its cursor, scroll position and undo
// history included.
void SetMemoText(QPlainTextEdit& memo, const QString& text);

}  // namespace addr2en::qt
