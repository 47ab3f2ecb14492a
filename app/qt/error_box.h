#pragma once

#include <QString>
#include <exception>

class QWidget;

// Where every failure of an event handler ends: a modal box with the
// message. Qt lets no exception cross its event loop, so handlers that can
// fail run through RunHandler, the one place that catches.
namespace addr2en::qt {

// The application's title, the caption of the error box.
QString ApplicationTitle();

// The message the box shows for `failure`: the failure's text, readable
// (paths decoded as file names, table bytes from GB18030), with a closing
// "." where the engine's rule asks for one on the raw message.
QString ErrorBoxText(const std::exception& failure);

// Shows `failure` in a modal box over `window`: the application's title as
// caption, the stop icon and one OK button. Returns when it is dismissed.
void ShowErrorBox(QWidget* window, const std::exception& failure);

// Runs `handler`; a failure that escapes it goes to the error box, and the
// application goes on.
template <typename Handler>
void RunHandler(QWidget* window, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& failure) {
    ShowErrorBox(window, failure);
  }
}

}  // namespace addr2en::qt
