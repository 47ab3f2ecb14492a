/*
 * Tests the helpers that sit between the memos and the engine, without a window. ToGb18030 and
 * FromGb18030 convert text both ways and map bad input to U+FFFD or an exception. MemoText reads a
 * memo with CR LF line breaks, and SetMemoText writes a result while leaving an unchanged memo
 * alone. ErrorBoxText builds the error box message from an engine exception. Most slots are
 * table-driven: a _data slot adds one row per case, and its partner slot QFETCHes and checks each
 * row.
 */
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>
#include <string>

#include "addr2en/errors.h"
#include "error_box.h"
#include "window_text.h"

using namespace addr2en::qt;

namespace {

// Wraps the std::string result so that QCOMPARE compares it as a QByteArray and prints it on
// failure.
QByteArray Bytes(const std::string& s) { return QByteArray::fromStdString(s); }

}  // namespace

// What passes between the boxes and the engine: GB18030 bytes, CR LF breaks,
// and the message of the error box.
class TextTest : public QObject {
  Q_OBJECT

 private slots:
  void gb18030_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The literal is split because a hex escape keeps taking hex digits, and the 1 of 12B08 would
    // otherwise join the escape before it.
    QTest::newRow("GBK characters and ASCII") << QStringLiteral("中国,2号12B08")
                                              << QByteArray(
                                                     "\xD6\xD0\xB9\xFA,2\xBA\xC5"
                                                     "12B08");
    QTest::newRow("four-byte character outside the BMP")
        << QStringLiteral("\U00020000") << QByteArray("\x95\x32\x82\x36");
    QTest::newRow("euro sign and no-break space")
        << QStringLiteral("\u20AC\u00A0") << QByteArray("\xA2\xE3\x81\x30\x84\x32");
    // Empty text and empty bytes map to each other in both directions.
    QTest::newRow("empty") << QString() << QByteArray();
  }
  void gb18030() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // Each row is checked both ways, so encoding and decoding must be exact inverses on these
    // inputs.
    QCOMPARE(Bytes(ToGb18030(text)), bytes);
    QCOMPARE(FromGb18030(bytes.toStdString()), text);
  }

  void invalidBytesBecomeReplacementCharacters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Each invalid sequence becomes exactly one U+FFFD, and decoding goes on after it: the blank
    // and the whole character that follow survive.
    QTest::newRow("lead byte at the end") << QByteArray("a\xD6") << QStringLiteral("a\uFFFD");
    QTest::newRow("lead byte before a blank")
        << QByteArray("\xD6 \xD6\xD0") << QStringLiteral("\uFFFD 中");
    QTest::newRow("0x80 and 0xFF") << QByteArray("\x80x\xFF") << QStringLiteral("\uFFFDx\uFFFD");
    // The whole four-byte sequence is consumed as one unit, giving one replacement and then the z.
    QTest::newRow("four bytes past U+10FFFF, taken whole")
        << QByteArray("\xFE\x39\xFE\x39z") << QStringLiteral("\uFFFDz");
  }
  void invalidBytesBecomeReplacementCharacters() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(FromGb18030(bytes.toStdString()), text);
  }

  void loneSurrogateIsSentAsReplacementCharacter() {
    QString text = QStringLiteral("a");
    text += QChar(0xD800);
    text += u'b';
    // The lone surrogate is encoded as the replacement character's code; "b" is a separate literal
    // because b is a hex digit.
    QCOMPARE(Bytes(ToGb18030(text)), QByteArray("a\x84\x31\xA4\x37"
                                                "b"));
  }

  void characterWithoutCodeIsRefused() {
    // A few private-use characters have no GB18030 code: the engine gets
    // nothing rather than text with a character missing.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ToGb18030(QStringLiteral("a\uE78D")));
  }

  void memoTextJoinsLinesWithCrLf_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    // A break at the end gives a trailing CR LF, and no break adds none.
    QTest::newRow("break at the end") << QStringLiteral("a\n") << QStringLiteral("a\r\n");
    QTest::newRow("two lines, none at the end")
        << QStringLiteral("a\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("empty lines") << QStringLiteral("\n\n") << QStringLiteral("\r\n\r\n");
    // U+2028, which Shift+Enter inserts, counts as a line break.
    QTest::newRow("Shift+Enter line separator")
        << QStringLiteral("a\u2028b") << QStringLiteral("a\r\nb");
    // Only breaks change; no-break space, tab and trailing blank are kept as they are.
    QTest::newRow("no-break space and tab stay")
        << QStringLiteral("a\u00A0\tb ") << QStringLiteral("a\u00A0\tb ");
    QTest::newRow("empty") << QString() << QString();
  }
  void memoTextJoinsLinesWithCrLf() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    // A fresh memo for each row, so no earlier text affects the result.
    QPlainTextEdit memo;
    memo.setPlainText(typed);
    QCOMPARE(MemoText(memo), text);
  }

  void resultLineBreaksBecomeLines_data() {
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("lines");
    // CR LF, a lone CR and a lone LF each make one break.
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb") << 2;
    QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb") << 2;
    QTest::newRow("lone LF") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb") << 2;
    // LF followed by CR is not a pair, so it makes two breaks and three lines.
    QTest::newRow("LF CR is two breaks")
        << QStringLiteral("a\n\rb") << QStringLiteral("a\r\n\r\nb") << 3;
    // The first CR stands alone and the CR LF after it is a pair, so this too makes two breaks.
    QTest::newRow("CR CR LF is two breaks")
        << QStringLiteral("a\r\r\nb") << QStringLiteral("a\r\n\r\nb") << 3;
  }
  void resultLineBreaksBecomeLines() {
    QFETCH(QString, result);
    QFETCH(QString, shown);
    QFETCH(int, lines);
    QPlainTextEdit memo;
    SetMemoText(memo, result);
    QCOMPARE(MemoText(memo), shown);
    QCOMPARE(memo.blockCount(), lines);
  }

  void sameTextLeavesMemoUntouched() {
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("Road,\nChina"));
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(3);
    memo.setTextCursor(cursor);
    QSignalSpy changed(&memo, &QPlainTextEdit::textChanged);
    // The memo's text as MemoText gives it equals this, so nothing is set and the cursor stays
    // put.
    SetMemoText(memo, QStringLiteral("Road,\r\nChina"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(memo.textCursor().position(), 3);
    // The trailing blank makes the text differ, so it is set and exactly one textChanged is
    // counted.
    SetMemoText(memo, QStringLiteral("Road,\r\nChina "));
    QCOMPARE(changed.count(), 1);
  }

  void errorBoxText_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("detail");
    QTest::addColumn<QString>("text");
    // An open error names the path and adds a period, unless the path ends in a parenthesis; a
    // trailing Chinese character still gets one.
    QTest::newRow("path: a period after a letter")
        << "open" << QByteArray("/opt/t/key.txt")
        << QStringLiteral("Cannot open file /opt/t/key.txt.");
    // The path bytes are decoded as a file name, so Chinese folder names come out readable.
    QTest::newRow("path in Chinese, decoded as a file name")
        << "open" << QFile::encodeName(QStringLiteral("/表格/key.txt"))
        << QStringLiteral("Cannot open file /表格/key.txt.");
    QTest::newRow("path ending in a Chinese character")
        << "open" << QFile::encodeName(QStringLiteral("/表格"))
        << QStringLiteral("Cannot open file /表格.");
    QTest::newRow("path ending in a parenthesis gets no period")
        << "open" << QByteArray("/t (old)") << QStringLiteral("Cannot open file /t (old)");
    // A convert error quotes the bad field; bytes that are not a whole character show as U+FFFD.
    QTest::newRow("kind byte, half a character")
        << "convert" << QByteArray("\xD6")
        << QStringLiteral("'\uFFFD' is not a valid integer value.");
    QTest::newRow("kind letter") << "convert" << QByteArray("x")
                                 << QStringLiteral("'x' is not a valid integer value.");
    // Other messages are decoded from GB18030 and get a period unless they end in a period, an
    // exclamation mark or a blank. An empty message stays empty.
    QTest::newRow("message ending in a period")
        << "other" << QByteArray("Done.") << QStringLiteral("Done.");
    QTest::newRow("message ending in an exclamation mark")
        << "other" << QByteArray("Stop!") << QStringLiteral("Stop!");
    QTest::newRow("message ending in a blank")
        << "other" << QByteArray("a ") << QStringLiteral("a ");
    QTest::newRow("message in GBK") << "other" << QByteArray("\xB1\xED") << QStringLiteral("表.");
    QTest::newRow("empty message") << "other" << QByteArray() << QString();
  }
  void errorBoxText() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, detail);
    QFETCH(QString, text);
    const std::string bytes = detail.toStdString();
    // kind picks which exception type is built from the same detail bytes.
    if (kind == u"open") {
      QCOMPARE(ErrorBoxText(addr2en::EFOpenError(bytes)), text);
    } else if (kind == u"convert") {
      QCOMPARE(ErrorBoxText(addr2en::EConvertError(bytes)), text);
    } else {
      QCOMPARE(ErrorBoxText(addr2en::Error(bytes)), text);
    }
  }
};

QTEST_MAIN(TextTest)
#include "text_test.moc"
