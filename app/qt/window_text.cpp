/*
 * Carries text between the Qt memos and the engine's GB18030 bytes, going through UTF-8 on both
 * sides. MemoText and WithCrLf bring the memo's text and new text to the same CR LF form, so
 * SetMemoText can compare them before writing.
 */
#include "window_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <stdexcept>

#include "addr2en/gb18030.h"

namespace addr2en::qt {

std::string ToGb18030(const QString& text) {
  QString whole = text;
  for (qsizetype i = 0; i < whole.size(); ++i) {
    const QChar c = whole[i];
    // A valid surrogate pair is stepped over whole, so only an unpaired half becomes U+FFFD.
    if (c.isHighSurrogate() && i + 1 < whole.size() && whole[i + 1].isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      whole[i] = QChar::ReplacementCharacter;
    }
  }
  const QByteArray utf8 = whole.toUtf8();
  std::string out;
  if (!AppendUtf8AsGb18030(std::string_view(utf8.constData(), utf8.size()), out)) {
    throw std::runtime_error("This system cannot convert the text to GB18030");
  }
  return out;
}

QString FromGb18030(std::string_view bytes) {
  const std::string utf8 = Gb18030ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString MemoText(const QPlainTextEdit& memo) {
  // toPlainText() would turn no-break spaces into blanks; the raw text keeps
  // every character and marks the breaks with separators of its own.
  QString text;
  for (const QChar c : memo.document()->toRawText()) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
      text += QStringLiteral("\r\n");
    } else {
      text += c;
    }
  }
  return text;
}

QString WithCrLf(const QString& text) {
  QString adjusted;
  adjusted.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      adjusted += QStringLiteral("\r\n");
    } else if (text[i] == u'\n') {
      adjusted += QStringLiteral("\r\n");
    } else {
      adjusted += text[i];
    }
  }
  return adjusted;
}

void SetMemoText(QPlainTextEdit& memo, const QString& text) {
  QString adjusted = WithCrLf(text);
  // A memo that already holds the text is not rewritten, because setPlainText would reset its
  // cursor and undo history.
  if (MemoText(memo) == adjusted) return;
  // setPlainText starts a new block at each LF, so each CR LF goes back to a single LF.
  memo.setPlainText(adjusted.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace addr2en::qt
