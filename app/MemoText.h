#pragma once

#include <QString>

class QPlainTextEdit;

// The whole text of a text box in the form the converter works with: lines
// joined by CR LF. Qt keeps lines apart as blocks (and Shift+Enter as a line
// separator inside one), so the breaks are made here, in one place.
namespace addr2en::gui {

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

}  // namespace addr2en::gui
