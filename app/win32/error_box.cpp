#include "error_box.h"

#include <string_view>

#include "addr2en/errors.h"
#include "form/form_description.h"
#include "window_text.h"

namespace addr2en::win32 {
namespace {

std::wstring Readable(const std::exception& failure) {
  const std::string_view message = failure.what();
  // A path ends the message of a file that cannot be opened: on Windows the
  // window builds it in UTF-8, as the rest of that message is.
  if (dynamic_cast<const EFOpenError*>(&failure) != nullptr) return Wide(message);
  if (const auto* convert = dynamic_cast<const EConvertError*>(&failure)) {
    // The kind text is one byte of a table line, often half a character:
    // decoded apart, it cannot swallow the quote after it.
    const std::string& kind = convert->kindText();
    if (message.size() > kind.size() && message.substr(1, kind.size()) == kind) {
      return FromGb18030(message.substr(0, 1)) + FromGb18030(kind) +
             FromGb18030(message.substr(1 + kind.size()));
    }
  }
  if (dynamic_cast<const Error*>(&failure) != nullptr) return FromGb18030(message);
  return Wide(message);
}

}  // namespace

std::wstring ErrorBoxText(const std::exception& failure) {
  const std::string_view message = failure.what();
  std::wstring text = Readable(failure);
  if (WithClosingPeriod(message).size() > message.size()) text += L'.';
  return text;
}

void ShowErrorBox(HWND owner, const std::exception& failure) {
  // A control that still holds the mouse would keep it from the box.
  ::ReleaseCapture();
  const HWND focus = ::GetFocus();
  ::MessageBoxW(owner, ErrorBoxText(failure).c_str(), Wide(form::kApplicationTitle).c_str(),
                MB_OK | MB_ICONERROR);
  if (focus != nullptr && ::IsWindow(focus)) ::SetFocus(focus);
}

}  // namespace addr2en::win32
