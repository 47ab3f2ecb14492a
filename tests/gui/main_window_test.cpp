/*
 * Tests the Qt main window TfrmMain in its own process: its title, flags and font, the fixed
 * places of its controls, its texts, its tab order, and what the convert button does against small
 * GB18030 tables. TableFolder gives each converting test a fresh temporary folder of tables. Tests
 * can rewrite or remove those tables between presses, because each press is expected to read them
 * again. ShownWindow shows a window and waits until it is exposed, for tests that need focus, keys
 * or the mouse. BoxAnswerer catches the modal error box from inside its own event loop, records it
 * in a SeenBox, and presses OK so the test can go on.
 */
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "addr2en/converter.h"
#include "main_window.h"
#include "window_text.h"

using addr2en::qt::MemoText;
using addr2en::qt::TfrmMain;

namespace {

// Ends in CR LF because MemoText returns line breaks that way; the texts test checks that Memo1
// starts out holding exactly this.
const QString kSample = QStringLiteral("中国北京市海淀区青松路丽景庄园,2号12B08\r\n");
// The sample converted with the fixture tables below.
const QString kSampleInEnglish = QStringLiteral(
    "12B08,No. Lijingzhuangyuan,2,Qingsong Road,Haidian District,Beijing City,China");

// A folder of small tables, written as GB18030 like the shipped ones. The
// folder's name holds Chinese characters, so a path in a message must be
// decoded as a file name to be readable.
class TableFolder {
 public:
  // The XXXXXX part is replaced by QTemporaryDir so that parallel runs do not share a folder. Both
  // tables are written here, so a window given Path() finds them on its first press.
  TableFolder() : dir_(QDir::tempPath() + QStringLiteral("/地址表-XXXXXX")) {
    // Each key line starts with an integer before the key; a line without one is refused with the
    // "not a valid integer value" message, as malformedKeyTableShowsItsLine checks.
    Write(QStringLiteral("key.txt"),
          QStringLiteral("0中国 China\n1市 City\n1区 District\n1路 Road\n2号 No.\n"));
    // Spellings for exactly the characters of kSample that no key line covers.
    Write(QStringLiteral("py.txt"),
          QStringLiteral("北bei\n京jing\n海hai\n淀dian\n青qing\n松song\n丽li\n景jing\n"
                         "庄zhuang\n园yuan\n"));
  }
  QString Path() const { return dir_.path(); }
  QString FilePath(const QString& name) const { return dir_.filePath(name); }
  // WriteOnly truncates, so tests call this mid-test to replace a table. A failed QVERIFY here
  // returns only from Write, but it still fails the running test.
  void Write(const QString& name, const QString& text) {
    QFile file(FilePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(addr2en::qt::ToGb18030(text)));
  }

 private:
  // Removed with its tables when the TableFolder goes out of scope, at the end of each test.
  QTemporaryDir dir_;
};

// What a modal message box showed, caught the way Qt tests do: a timer that
// runs inside the box's own event loop, reads it and presses OK.
struct SeenBox {
  // Stays false until the timer has found a visible box; tests check it first so that the other
  // fields are not compared as defaults.
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::TextFormat format = Qt::AutoText;
};

// Must be constructed before the action that opens the box, since QMessageBox::exec blocks that
// action until the box closes; the timer's ticks run inside the box's nested loop.
class BoxAnswerer {
 public:
  BoxAnswerer() {
    // Polls every 10 ms; ticks before the box is visible do nothing.
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      // Stopped before the click, so only the first box is recorded and later presses in the same
      // scope get no answer.
      timer_.stop();
      seen_ = {true,        box->windowTitle(),     box->text(),
               box->icon(), box->standardButtons(), box->textFormat()};
      // Closing the box ends its exec, so the button press that opened it returns to the test.
      box->button(QMessageBox::Ok)->click();
    });
    timer_.start();
  }
  const SeenBox& Seen() const { return seen_; }

 private:
  QTimer timer_;
  SeenBox seen_;
};

// Returns nullptr when the window is never exposed, so each caller QVERIFYs the result before
// using it.
std::unique_ptr<TfrmMain> ShownWindow(const QString& tableFolder) {
  auto window = std::make_unique<TfrmMain>(tableFolder);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  return window;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void windowSettings() {
    // "/nowhere" is never read, because this test never presses the button.
    TfrmMain window(QStringLiteral("/nowhere"));
    QCOMPARE(window.windowTitle(), QStringLiteral("墨鸥工具-地址转换（简体中文->英文）"));
    // The client size; opensOnConvertTabCentred checks that showing the window keeps it.
    QCOMPARE(window.size(), QSize(449, 330));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.font().pixelSize(), 13);
    QCOMPARE(window.pctMain->count(), 2);
    QCOMPARE(window.pctMain->tabText(0), QStringLiteral("转换"));
    QCOMPARE(window.pctMain->tabText(1), QStringLiteral("帮助"));
    QCOMPARE(window.pctMain->widget(0), window.TabSheet1);
    QCOMPARE(window.pctMain->widget(1), window.TabSheet2);
    QCOMPARE(window.pctMain->tabPosition(), QTabWidget::North);
    QCOMPARE(window.btnTransition->text(), QStringLiteral("转换"));
  }

  // Expected geometries are relative to each control's parent page, which is why Label1 and
  // pctMain share (8, 16). Label4 sits one pixel up and left of Label3, so the white copy shows
  // past the black title's lower-right edge.
  void controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("pctMain") << "pctMain" << QRect(8, 16, 433, 305);
    QTest::newRow("Label1") << "Label1" << QRect(8, 16, 65, 13);
    QTest::newRow("Label2") << "Label2" << QRect(8, 120, 65, 13);
    QTest::newRow("Memo1") << "Memo1" << QRect(8, 40, 409, 73);
    QTest::newRow("Memo2") << "Memo2" << QRect(8, 140, 409, 89);
    QTest::newRow("btnTransition") << "btnTransition" << QRect(326, 240, 75, 25);
    QTest::newRow("Image1") << "Image1" << QRect(8, 16, 72, 24);
    QTest::newRow("Label3") << "Label3" << QRect(88, 24, 84, 13);
    QTest::newRow("Label4") << "Label4" << QRect(87, 23, 84, 13);
    QTest::newRow("Label5") << "Label5" << QRect(184, 24, 28, 13);
    QTest::newRow("Label6") << "Label6" << QRect(250, 256, 161, 13);
    QTest::newRow("Memo3") << "Memo3" << QRect(8, 64, 409, 185);
  }
  // Every control keeps its place when the frame is dragged, larger or smaller.
  void controlGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto window = ShownWindow(QStringLiteral("/nowhere"));
    QVERIFY(window);
    // Includes a size smaller than the designed one: no control may move or stretch in either
    // direction. processEvents delivers the resize before the geometry is read.
    for (const QSize size : {QSize(449, 330), QSize(700, 500), QSize(200, 100)}) {
      window->resize(size);
      QCoreApplication::processEvents();
      // findChild searches recursively by objectName, so controls on both tab pages are found.
      const auto* control = window->findChild<QWidget*>(name);
      QVERIFY(control != nullptr);
      QCOMPARE(control->geometry(), geometry);
    }
  }

  void texts() {
    TfrmMain window(QStringLiteral("/nowhere"));
    QCOMPARE(window.Label1->text(), QStringLiteral("中文地址："));
    QCOMPARE(window.Label2->text(), QStringLiteral("英文地址："));
    // Memo1 starts with the sample address, Memo2 starts empty.
    QCOMPARE(MemoText(*window.Memo1), kSample);
    QCOMPARE(MemoText(*window.Memo2), QString());
    QCOMPARE(MemoText(*window.Memo3),
             QStringLiteral("工具的用途\r\n"
                            "=========\r\n"
                            "我在申请国际域名的时候，因为要填英文地址，所以就想到了要做\r\n"
                            "这个工具。\r\n"
                            "如果你有类似的用途，也许这个工具可以帮一点忙。\r\n"
                            "\r\n"
                            "工具的局限\r\n"
                            "=========\r\n"
                            "由于汉语拼音多音字的情况非常多，而有些地名的命名又非常古怪\r\n"
                            "，实在没办法确定它的正确读音，所以遇到这种情况多音字将会被\r\n"
                            "用括号括起来。最后由使用者来做选择。\r\n"
                            "\r\n"
                            "****** 转换结果并不保证完全正确，仅供参考 ******\r\n"));
    QCOMPARE(window.Label3->text(), QStringLiteral("地址转换工具"));
    QCOMPARE(window.Label4->text(), QStringLiteral("地址转换工具"));
    QCOMPARE(window.Label5->text(), QStringLiteral("v1.0"));
    QVERIFY(!window.Label6->text().isEmpty());
    QVERIFY(window.Label6->alignment() & Qt::AlignRight);
    // The pixmap is exactly the size of Image1's 72 by 24 place, so it is not scaled.
    QCOMPARE(window.Image1->pixmap().size(), QSize(72, 24));
  }

  // The font draws every character of the window itself (no boxes), and
  // each label's text fits the label.
  void everyTextIsDrawnWhole() {
    // The window is not shown, so label sizes are the ones set at construction.
    TfrmMain window(QStringLiteral("/nowhere"));
    for (const QWidget* control : window.findChildren<QWidget*>()) {
      QString text;
      const QFontMetrics metrics(control->font());
      // Labels must fit their text in one line, measured with the label's own font.
      if (const auto* label = qobject_cast<const QLabel*>(control)) {
        text = label->text();
        QVERIFY2(metrics.horizontalAdvance(text) <= label->width(), qPrintable(text));
        QVERIFY2(metrics.height() <= label->height(), qPrintable(text));
      }
      // Memos are checked only for glyph coverage, because they can scroll.
      if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) text = MemoText(*memo);
      for (const char32_t c : text.toUcs4()) {
        // ASCII is skipped. For other widgets, text stays empty and this loop does nothing.
        if (c >= 0x80) QVERIFY2(metrics.inFontUcs4(c), qPrintable(control->objectName()));
      }
    }
    // QFontInfo reports the font actually matched, not the one requested, so this fails if the
    // system swapped in a different size.
    QVERIFY(QFontInfo(window.font()).pixelSize() == 13);
  }

  void helpTab() {
    TfrmMain window(QStringLiteral("/nowhere"));
    // Memo3 is read-only but selectable by keyboard, which is why Tab can land on it in tabOrder.
    QVERIFY(window.Memo3->isReadOnly());
    QVERIFY(window.Memo3->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QCOMPARE(window.Memo3->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(window.Memo3->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    QVERIFY(!window.Memo2->isReadOnly());
    // The black bold title lies over its white copy.
    QVERIFY(window.Label3->font().bold() && window.Label4->font().bold());
    QCOMPARE(window.Label3->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(window.Label4->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Siblings later in children() are painted above earlier ones, which puts the black Label4
    // over the white Label3.
    const QObjectList& stack = window.TabSheet2->children();
    QVERIFY(stack.indexOf(window.Label4) > stack.indexOf(window.Label3));
  }

  void opensOnConvertTabCentred() {
    TfrmMain window(QStringLiteral("/nowhere"));
    // Set before show to prove that showing the window returns to the convert page.
    window.pctMain->setCurrentIndex(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pctMain->currentWidget(), window.TabSheet1);
    const QRect desktop = window.screen()->virtualGeometry();
    const QRect outer = window.frameGeometry();
    // Centred on the whole virtual desktop using the frame size. For example, on a 1920 by 1080
    // desktop at (0, 0) with a 465 by 369 frame, integer division gives the top-left (727, 355).
    QCOMPARE(outer.topLeft(), QPoint(desktop.x() + (desktop.width() - outer.width()) / 2,
                                     desktop.y() + (desktop.height() - outer.height()) / 2));
    QCOMPARE(window.size(), QSize(449, 330));
  }

  void tabOrder() {
    auto window = ShownWindow(QStringLiteral("/nowhere"));
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // After activation, the focus starts on the tab strip, not in a memo.
    QCOMPARE(QApplication::focusWidget(), window->pctMain->tabBar());
    const QWidget* expected[] = {window->Memo1, window->Memo2, window->btnTransition,
                                 window->pctMain->tabBar()};
    // Each Tab must move focus rather than insert a tab character into a memo; the last Tab wraps
    // back to the tab strip.
    for (const QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    // The focus stays on the tab strip while the page changes, so the next Tab goes into the help
    // text.
    window->pctMain->setCurrentIndex(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->Memo3);
  }

  void clickConvertsTheSample() {
    TableFolder tables;
    auto window = ShownWindow(tables.Path());
    QVERIFY(window);
    QTest::mouseClick(window->btnTransition, Qt::LeftButton);
    QCOMPARE(MemoText(*window->Memo2), kSampleInEnglish);
    // Converting leaves the input unchanged.
    QCOMPARE(MemoText(*window->Memo1), kSample);
  }

  // Without a folder of its own, the window reads the tables beside the
  // executable (this test's, where the build puts the shipped tables).
  void clickReadsTablesBesideTheExecutable() {
    // The test executable's own folder, where the build places the shipped tables.
    const QString folder = QCoreApplication::applicationDirPath();
    QVERIFY(QFile::exists(folder + QStringLiteral("/key.txt")));
    // Runs the engine directly on the same tables and GB18030 input, with paths in file-name
    // encoding, to get the result the window must show.
    const std::string expected = addr2en::AddressToEnglish(
        QFile::encodeName(folder + QStringLiteral("/py.txt")).toStdString(),
        QFile::encodeName(folder + QStringLiteral("/key.txt")).toStdString(),
        addr2en::qt::ToGb18030(kSample));
    // No folder argument, so the window falls back to its executable's folder.
    TfrmMain window;
    window.btnTransition->click();
    QCOMPARE(MemoText(*window.Memo2), addr2en::qt::FromGb18030(expected));
    // Guards against both sides being empty, which would make the comparison above prove nothing.
    QVERIFY(!expected.empty());
  }

  void linesReachTheEngineJoinedByCrLf() {
    TableFolder tables;
    TfrmMain window(tables.Path());
    window.Memo1->setPlainText(QStringLiteral("北京\n海淀"));
    window.btnTransition->click();
    // The two lines are converted as two lines; with no 市 or 区 in the input, neither name gets a
    // suffix.
    QCOMPARE(MemoText(*window.Memo2), QStringLiteral("Beijing\r\nHaidian"));
    QCOMPARE(window.Memo2->blockCount(), 2);
  }

  void emptyInputEmptiesTheOutput() {
    TableFolder tables;
    TfrmMain window(tables.Path());
    window.Memo1->clear();
    window.Memo2->setPlainText(QStringLiteral("earlier result"));
    window.btnTransition->click();
    // An empty input clears an earlier result instead of leaving it in place.
    QCOMPARE(MemoText(*window.Memo2), QString());
  }

  void missingKeyTableShowsTheErrorBox() {
    TableFolder tables;
    // The key table is removed before the window exists, so the first press fails to open it.
    QVERIFY(QFile::remove(tables.FilePath(QStringLiteral("key.txt"))));
    auto window = ShownWindow(tables.Path());
    QVERIFY(window);
    // The window must be active for a Space key press to reach the focused button.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->Memo2->setPlainText(QStringLiteral("kept"));
    window->btnTransition->setFocus();
    {
      // Scoped so that its timer is gone before the later press, which must show no box.
      BoxAnswerer answerer;
      QTest::keyClick(window->btnTransition, Qt::Key_Space);
      const SeenBox& box = answerer.Seen();
      QVERIFY(box.shown);
      QCOMPARE(box.title, QStringLiteral("墨鸥工具-地址转换"));
      QCOMPARE(box.icon, QMessageBox::Critical);
      QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
      QCOMPARE(box.format, Qt::PlainText);
      // The full path, with the Chinese folder name, followed by a period.
      QCOMPARE(box.text, QStringLiteral("Cannot open file ") +
                             tables.FilePath(QStringLiteral("key.txt")) + u'.');
    }
    QCOMPARE(MemoText(*window->Memo2), QStringLiteral("kept"));
    // QTRY_COMPARE polls, because the focus returns to the button only after the box has closed
    // and the window is active again.
    QTRY_COMPARE(QApplication::focusWidget(), window->btnTransition);
    // The window goes on: with the table back, the next press converts.
    tables.Write(QStringLiteral("key.txt"), QStringLiteral("0中国 China\n"));
    window->Memo1->setPlainText(QStringLiteral("中国"));
    QTest::keyClick(window->btnTransition, Qt::Key_Space);
    QCOMPARE(MemoText(*window->Memo2), QStringLiteral("China"));
  }

  void malformedKeyTableShowsItsLine() {
    TableFolder tables;
    tables.Write(QStringLiteral("key.txt"), QStringLiteral("中国 China\n"));
    TfrmMain window(tables.Path());
    BoxAnswerer answerer;
    window.btnTransition->click();
    QVERIFY(answerer.Seen().shown);
    // The line has no leading integer, so its first field is refused, and that field shows as a
    // replacement character in the message.
    QCOMPARE(answerer.Seen().text, QStringLiteral("'\uFFFD' is not a valid integer value."));
  }

  // A paste of ten megabytes converts, and a failure after it leaves the
  // output box exactly as it was, the window alive for the next press.
  void hugePaste() {
    TableFolder tables;
    TfrmMain window(tables.Path());
    QString address;
    QString english;
    // Seven GB18030 bytes a line, ten megabytes in all.
    for (int line = 0; line <= 10 * 1024 * 1024 / 7; ++line) {
      address += QStringLiteral("海淀区\n");
      // Builds the expected single line: the first "Haidian District" has no comma before it, and
      // each one after has a leading comma.
      english += english.isEmpty() ? QStringLiteral("Haidian District")
                                   : QStringLiteral(",Haidian District");
    }
    // Pasted through the clipboard so the large text enters the way a user's paste would.
    QApplication::clipboard()->setText(address);
    window.Memo1->clear();
    window.Memo1->paste();
    // characterCount includes the document's final paragraph separator, hence the +1 over 5991864
    // characters.
    QCOMPARE(window.Memo1->document()->characterCount(), address.size() + 1);
    window.btnTransition->click();
    // QVERIFY instead of QCOMPARE, so a failure does not print two ten-megabyte strings.
    QVERIFY(MemoText(*window.Memo2) == english);

    // Set with LF and read back with CR LF at the end of the test.
    window.Memo2->setPlainText(QStringLiteral("kept\nas it was"));
    // A key line without a leading integer makes the next press fail.
    tables.Write(QStringLiteral("key.txt"), QStringLiteral("区 District\n"));
    {
      BoxAnswerer answerer;
      window.btnTransition->click();
      QVERIFY(answerer.Seen().shown);
    }
    QCOMPARE(MemoText(*window.Memo2), QStringLiteral("kept\r\nas it was"));
  }

  // Text typed into the output box survives a failed press and a change of
  // tab, and gives way to the next result.
  void handTypedOutputStaysUntilASuccess() {
    TableFolder tables;
    auto window = ShownWindow(tables.Path());
    QVERIFY(window);
    window->Memo2->setFocus();
    QTest::keyClicks(window->Memo2, QStringLiteral("my own"));
    // Renaming the spelling table makes the press fail without touching the key table.
    QFile::rename(tables.FilePath(QStringLiteral("py.txt")), tables.FilePath(QStringLiteral("p")));
    {
      BoxAnswerer answerer;
      window->btnTransition->click();
      QVERIFY(answerer.Seen().shown);
    }
    window->pctMain->setCurrentIndex(1);
    // Changing page and back must not reset the hand-typed output.
    window->pctMain->setCurrentIndex(0);
    QCOMPARE(MemoText(*window->Memo2), QStringLiteral("my own"));
    QFile::rename(tables.FilePath(QStringLiteral("p")), tables.FilePath(QStringLiteral("py.txt")));
    window->btnTransition->click();
    // With the table restored, a successful press replaces the typed text.
    QCOMPARE(MemoText(*window->Memo2), kSampleInEnglish);
  }

  void sameResultLeavesTheOutputUntouched() {
    TableFolder tables;
    TfrmMain window(tables.Path());
    window.btnTransition->click();
    // The cursor is moved inside the output so the test can see whether the next press rewrote the
    // text.
    QTextCursor cursor = window.Memo2->textCursor();
    cursor.setPosition(5);
    window.Memo2->setTextCursor(cursor);
    // Created after the first click, so it counts only the second, identical result.
    QSignalSpy changed(window.Memo2, &QPlainTextEdit::textChanged);
    window.btnTransition->click();
    QCOMPARE(changed.count(), 0);
    // An identical result is not set again, so neither textChanged nor the cursor position
    // changes.
    QCOMPARE(window.Memo2->textCursor().position(), 5);
  }

  // Enter in a memo is a new line, never a press of the button; on the
  // focused button it is one.
  void enterKey() {
    TableFolder tables;
    auto window = ShownWindow(tables.Path());
    QVERIFY(window);
    for (QPlainTextEdit* memo : {window->Memo1, window->Memo2}) {
      memo->setFocus();
      memo->moveCursor(QTextCursor::End);
      const int lines = memo->blockCount();
      // Return adds a line in each memo. Memo2 was empty, so it ends up holding a single CR LF.
      QTest::keyClick(memo, Qt::Key_Return);
      QCOMPARE(memo->blockCount(), lines + 1);
    }
    QCOMPARE(MemoText(*window->Memo2), QStringLiteral("\r\n"));
    window->btnTransition->setFocus();
    // Return on the focused button converts the sample; Memo1's extra trailing line leaves the
    // result unchanged.
    QTest::keyClick(window->btnTransition, Qt::Key_Return);
    QCOMPARE(MemoText(*window->Memo2), kSampleInEnglish);
  }
};

// QTEST_MAIN creates the QApplication that the widgets, clipboard and focus tests need.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
