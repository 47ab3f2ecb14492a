#pragma once

#include <windows.h>

#include <exception>
#include <string>

// Where every failure of an event handler ends: a modal box with the
// message, the application's title as caption, the stop icon and OK.
// Handlers that can fail run through RunHandler, the one place that catches
// while the window runs.
namespace addr2en::win32 {

// The message the box shows for `failure`: its text made readable (a path
// as UTF-8, table bytes from GB18030), with a closing "." where the engine's
// rule asks for one on the raw message.
std::wstring ErrorBoxText(const std::exception& failure);

// Shows `failure` over `owner` and returns when it is dismissed; the focus
// goes back to the control that had it.
void ShowErrorBox(HWND owner, const std::exception& failure);

// Runs `handler`; a failure that escapes it goes to the error box, and the
// application goes on.
template <typename Handler>
void RunHandler(HWND owner, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& failure) {
    ShowErrorBox(owner, failure);
  }
}

}  // namespace addr2en::win32
