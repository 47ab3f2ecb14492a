/*
 * Converts text between the window's UTF-16, UTF-8 and the engine's GB18030 bytes, and rewrites
 * line breaks as CR LF for edit boxes. Wide and Utf8 each call the Win32 converter twice: once to
 * get the size, then to fill a buffer of that size. The GB18030 conversions go through UTF-8.
 * SetMemoText normalizes breaks, then compares with MemoText before it writes.
 */
#include "window_text.h"

#include <stdexcept>

#include "addr2en/gb18030.h"

namespace addr2en::win32 {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // With a null buffer the call returns the UTF-16 length; an empty input returns earlier because
  // a zero length makes the call fail.
  const int wide = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), wide);
  return out;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::string ToGb18030(std::wstring_view text) {
  std::string out;
  if (!AppendUtf8AsGb18030(Utf8(text), out)) {
    throw std::runtime_error("The text holds a character that GB18030 cannot encode");
  }
  return out;
}

std::wstring FromGb18030(std::string_view bytes) { return Wide(Gb18030ToUtf8(bytes)); }

std::wstring WithCrLf(std::wstring_view text) {
  std::wstring out;
  // Room for about one added CR for every eight characters, so most texts need no regrowth.
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' || text[i] == L'\n') {
      // A CR right before LF is taken as one break: "a\r\nb" stays as it is, while "a\n\rb"
      // becomes "a\r\n\r\nb".
      if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      out += L"\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::wstring MemoText(HWND memo) {
  // One extra unit for the terminating null that GetWindowTextW writes; the resize keeps only the
  // count it actually copied.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(memo)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextW(memo, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SetMemoText(HWND memo, std::wstring_view text) {
  // Compared after normalizing, so a memo holding CR LF matches text passed with bare LF.
  const std::wstring shown = WithCrLf(text);
  if (MemoText(memo) == shown) return;
  if (!::SetWindowTextW(memo, shown.c_str())) {
    throw std::runtime_error("Text exceeds memo capacity");
  }
}

}  // namespace addr2en::win32
