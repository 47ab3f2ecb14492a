#include "error_box.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>

#include "addr2en/errors.h"
#include "form/form_description.h"
#include "window_text.h"

namespace addr2en::qt {
namespace {

// `message` decoded from GB18030, but for the `length` bytes at `offset`,
// which `part` stands for. Falls back to decoding the whole message when the
// part is not where it is expected.
QString DecodedAround(std::string_view message, std::size_t offset, std::string_view raw,
                      const QString& part) {
  if (offset > message.size() || message.substr(offset, raw.size()) != raw) {
    return FromGb18030(message);
  }
  return FromGb18030(message.substr(0, offset)) + part +
         FromGb18030(message.substr(offset + raw.size()));
}

QString Readable(const std::exception& failure) {
  const std::string_view message = failure.what();
  if (const auto* open = dynamic_cast<const EFOpenError*>(&failure)) {
    // The path ends the message; its bytes are a file name of this system.
    const std::string& path = open->path();
    const std::size_t offset = message.size() >= path.size() ? message.size() - path.size() : 0;
    return DecodedAround(message, offset, path, QFile::decodeName(QByteArray::fromStdString(path)));
  }
  if (const auto* convert = dynamic_cast<const EConvertError*>(&failure)) {
    // The kind text is one byte of a table line, often half a character:
    // decoded apart, it cannot swallow the quote after it.
    const std::string& kind = convert->kindText();
    return DecodedAround(message, 1, kind, FromGb18030(kind));
  }
  if (dynamic_cast<const Error*>(&failure) != nullptr) return FromGb18030(message);
  return QString::fromLocal8Bit(message.data(), static_cast<qsizetype>(message.size()));
}

}  // namespace

QString ApplicationTitle() {
  return QString::fromUtf8(form::kApplicationTitle.data(),
                           static_cast<qsizetype>(form::kApplicationTitle.size()));
}

QString ErrorBoxText(const std::exception& failure) {
  const std::string_view message = failure.what();
  QString text = Readable(failure);
  if (WithClosingPeriod(message).size() > message.size()) text += u'.';
  return text;
}

void ShowErrorBox(QWidget* window, const std::exception& failure) {
  // A control that still holds the mouse would keep it from the box.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(failure), QMessageBox::Ok,
                  window);
  // A path or a table line may look like markup; it is shown as it is.
  box.setTextFormat(Qt::PlainText);
  // A box is a window of its own and would not take the window's font.
  if (window != nullptr) box.setFont(window->font());
  box.setWindowModality(Qt::ApplicationModal);
  // Not every window system gives the focus back when the box closes.
  const QPointer<QWidget> active = QApplication::activeWindow();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  box.exec();
  if (active) active->activateWindow();
  if (focus) focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace addr2en::qt
