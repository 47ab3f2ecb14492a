#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Where the window's UTF-16 text meets UTF-8 and the engine's GB18030 bytes.
// The converter works with lines joined by CR LF, as an edit box keeps them.
namespace addr2en::win32 {

// UTF-16 of UTF-8 text; each invalid sequence becomes U+FFFD.
std::wstring Wide(std::string_view utf8);

// UTF-8 of UTF-16 text; an unpaired surrogate, which is no character,
// becomes U+FFFD.
std::string Utf8(std::wstring_view utf16);

// GB18030 bytes of the window's text: nothing typed is lost, whatever the
// system's ANSI code page. Raises std::runtime_error for the few private-use
// characters GB18030 has no code for.
std::string ToGb18030(std::wstring_view text);

// The text of GB18030 bytes; a byte sequence that is no character becomes
// one U+FFFD.
std::wstring FromGb18030(std::string_view bytes);

// `text` with every line break (CR LF, a lone CR, a lone LF) as CR LF, the
// break of an edit box; LF followed by CR is two breaks.
std::wstring WithCrLf(std::wstring_view text);

// The whole text of the edit box `memo`, its lines joined by CR LF.
std::wstring MemoText(HWND memo);

// Shows `text` in `memo`, each of its line breaks as one. A memo that already
// holds exactly that text is left alone, its cursor, scroll position and undo
// history included. Raises std::runtime_error when the memo cannot hold it.
void SetMemoText(HWND memo, std::wstring_view text);

}  // namespace addr2en::win32
