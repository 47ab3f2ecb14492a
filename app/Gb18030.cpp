/*
 * Bridges Qt's UTF-16 text and GB18030 bytes through UTF-8, with the engine's converters doing the
 * GB18030 part in both directions.
 */
#include "Gb18030.h"

#include <stdexcept>

#include "addr2en/gb18030.h"

namespace addr2en::gui {

std::string ToGb18030(const QString& text) {
  QString whole = text;
  for (qsizetype i = 0; i < whole.size(); ++i) {
    const QChar c = whole[i];
    // A valid surrogate pair is skipped whole; a high surrogate at the end or before a non-low
    // one, or any unpaired low one, is replaced.
    if (c.isHighSurrogate() && i + 1 < whole.size() && whole[i + 1].isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      whole[i] = QChar::ReplacementCharacter;
    }
  }
  const QByteArray utf8 = whole.toUtf8();
  std::string out;
  // Output goes out only when the whole conversion succeeds.
  if (!AppendUtf8AsGb18030(std::string_view(utf8.constData(), utf8.size()), out)) {
    throw std::runtime_error("This system cannot convert the text to GB18030");
  }
  return out;
}

QString FromGb18030(std::string_view bytes) {
  const std::string utf8 = Gb18030ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace addr2en::gui
