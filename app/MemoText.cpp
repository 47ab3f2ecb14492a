#include "MemoText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace addr2en::gui {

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
  if (MemoText(memo) == adjusted) return;
  memo.setPlainText(adjusted.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace addr2en::gui
