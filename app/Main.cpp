#include "Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <string>
#include <utility>

#include "ErrorBox.h"
#include "Gb18030.h"
#include "MemoText.h"
#include "addr2en/converter.h"

namespace addr2en::gui {
namespace {

const QString kSampleAddress = QStringLiteral("中国北京市海淀区青松路丽景庄园,2号12B08\n");

const QStringList kHelpLines = {
    QStringLiteral("工具的用途"),
    QStringLiteral("========="),
    QStringLiteral("我在申请国际域名的时候，因为要填英文地址，所以就想到了要做"),
    QStringLiteral("这个工具。"),
    QStringLiteral("如果你有类似的用途，也许这个工具可以帮一点忙。"),
    QString(),
    QStringLiteral("工具的局限"),
    QStringLiteral("========="),
    QStringLiteral("由于汉语拼音多音字的情况非常多，而有些地名的命名又非常古怪"),
    QStringLiteral("，实在没办法确定它的正确读音，所以遇到这种情况多音字将会被"),
    QStringLiteral("用括号括起来。最后由使用者来做选择。"),
    QString(),
    QStringLiteral("****** 转换结果并不保证完全正确，仅供参考 ******"),
};

// A Song (Ming) typeface 13 pixels high. AR PL UMing carries hand-made
// bitmaps for small sizes, crisp when drawn without smoothing; the outline
// font that stands in for it is smoothed instead.
QFont SongFont() {
  QFont font;
  font.setPixelSize(13);
  if (QFontDatabase::hasFamily(QStringLiteral("AR PL UMing CN"))) {
    font.setFamilies({QStringLiteral("AR PL UMing CN")});
    font.setStyleStrategy(QFont::NoAntialias);
  } else {
    font.setFamilies({QStringLiteral("Noto Serif CJK SC")});
  }
  return font;
}

// A tab page in the window's own colour, as the frame around the tabs.
QWidget* NewPage(const char* name) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  page->setAutoFillBackground(true);
  page->setBackgroundRole(QPalette::Window);
  return page;
}

QLabel* NewLabel(QWidget* page, const char* name, const QString& text, const QRect& geometry) {
  auto* label = new QLabel(text, page);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  // The box is exactly one line high: the text starts at its top.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// A multi-line box that wraps at its edge, shows no scroll bars, takes Enter
// as a new line and Tab as a move to the next control.
QPlainTextEdit* NewMemo(QWidget* page, const char* name, const QRect& geometry) {
  auto* memo = new QPlainTextEdit(page);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setGeometry(geometry);
  memo->setTabChangesFocus(true);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return memo;
}

// The bold title of the help tab, drawn twice for an engraved look.
void MakeTitle(QLabel* label, const QColor& color) {
  QFont bold = SongFont();
  bold.setBold(true);
  label->setFont(bold);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

}  // namespace

TfrmMain::TfrmMain() : TfrmMain(QString()) {}

TfrmMain::TfrmMain(QString tableFolder) : tableFolder_(std::move(tableFolder)) {
  setObjectName(QStringLiteral("frmMain"));
  // A sizeable frame with a system menu and minimise, but no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("墨鸥工具-地址转换（简体中文->英文）"));
  setFont(SongFont());
  move(317, 245);
  resize(449, 330);

  pctMain = new QTabWidget(this);
  pctMain->setObjectName(QStringLiteral("pctMain"));
  pctMain->setGeometry(8, 16, 433, 305);
  pctMain->setTabPosition(QTabWidget::North);

  TabSheet1 = NewPage("TabSheet1");
  pctMain->addTab(TabSheet1, QStringLiteral("转换"));
  Label1 = NewLabel(TabSheet1, "Label1", QStringLiteral("中文地址："), QRect(8, 16, 65, 13));
  Label2 = NewLabel(TabSheet1, "Label2", QStringLiteral("英文地址："), QRect(8, 120, 65, 13));
  Memo1 = NewMemo(TabSheet1, "Memo1", QRect(8, 40, 409, 73));
  Memo1->setPlainText(kSampleAddress);
  Memo2 = NewMemo(TabSheet1, "Memo2", QRect(8, 140, 409, 89));
  btnTransition = new QPushButton(QStringLiteral("转换"), TabSheet1);
  btnTransition->setObjectName(QStringLiteral("btnTransition"));
  btnTransition->setGeometry(326, 240, 75, 25);
  // Enter presses the button while it has the focus, and only then: a plain
  // window has no default button, so Enter in a memo stays a new line.
  btnTransition->setAutoDefault(true);
  connect(btnTransition, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { btnTransitionClick(); }); });

  TabSheet2 = NewPage("TabSheet2");
  pctMain->addTab(TabSheet2, QStringLiteral("帮助"));
  const QPixmap logo(QStringLiteral(":/addr2en/logo.png"));
  Image1 = NewLabel(TabSheet2, "Image1", QString(), QRect(QPoint(8, 16), logo.size()));
  Image1->setPixmap(logo);
  // Label4 is created later, so it lies over Label3: black on a white copy
  // one pixel to the lower right.
  Label3 = NewLabel(TabSheet2, "Label3", QStringLiteral("地址转换工具"), QRect(88, 24, 84, 13));
  MakeTitle(Label3, Qt::white);
  Label4 = NewLabel(TabSheet2, "Label4", QStringLiteral("地址转换工具"), QRect(87, 23, 84, 13));
  MakeTitle(Label4, Qt::black);
  Label5 = NewLabel(TabSheet2, "Label5", QStringLiteral("v1.0"), QRect(184, 24, 28, 13));
  Label6 = NewLabel(TabSheet2, "Label6", QStringLiteral("版权所有 © 墨鸥工具"),
                    QRect(250, 256, 161, 13));
  Label6->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Memo3 = NewMemo(TabSheet2, "Memo3", QRect(8, 64, 409, 185));
  Memo3->setPlainText(kHelpLines.join(u'\n') + u'\n');
  Memo3->setReadOnly(true);
  Memo3->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette silver = Memo3->palette();
  silver.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
  Memo3->setPalette(silver);

  // The pages lie inside pctMain, so the order starts at its tab strip itself.
  setTabOrder(pctMain->tabBar(), Memo1);
  setTabOrder(Memo1, Memo2);
  setTabOrder(Memo2, btnTransition);
  setTabOrder(btnTransition, Memo3);
  pctMain->setCurrentWidget(TabSheet1);
}

void TfrmMain::FormShow() { pctMain->setCurrentIndex(0); }

void TfrmMain::btnTransitionClick() {
  const QDir folder(tableFolder_.isNull() ? QCoreApplication::applicationDirPath() : tableFolder_);
  const std::string pyPath =
      QFile::encodeName(folder.filePath(QStringLiteral("py.txt"))).toStdString();
  const std::string keyPath =
      QFile::encodeName(folder.filePath(QStringLiteral("key.txt"))).toStdString();
  const std::string result = AddressToEnglish(pyPath, keyPath, ToGb18030(MemoText(*Memo1)));
  SetMemoText(*Memo2, FromGb18030(result));
}

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Coming back from the minimised state is no new showing.
  if (event->spontaneous()) return;
  FormShow();
  if (!shownBefore_) {
    shownBefore_ = true;
    CenterOnDesktop();
  }
}

// The desktop spans every screen; the window's size includes its frame where
// the window system has told it.
void TfrmMain::CenterOnDesktop() {
  const QRect desktop = screen()->virtualGeometry();
  const QSize outer = frameGeometry().size();
  move(desktop.x() + (desktop.width() - outer.width()) / 2,
       desktop.y() + (desktop.height() - outer.height()) / 2);
}

}  // namespace addr2en::gui
