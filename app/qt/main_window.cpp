#include "main_window.h"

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
#include <string_view>
#include <utility>

#include "addr2en/converter.h"
#include "error_box.h"
#include "window_text.h"

namespace addr2en::qt {
namespace {

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QRect Place(const form::Control& control) {
  const form::Rect& r = control.place;
  return QRect(r.left, r.top, r.width, r.height);
}

QColor Colour(unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// A Song (Ming) typeface 13 pixels high. AR PL UMing carries hand-made
// bitmaps for small sizes, crisp when drawn without smoothing; the outline
// font that stands in for it is smoothed instead.
QFont SongFont() {
  QFont font;
  font.setPixelSize(form::kFontPixels);
  if (QFontDatabase::hasFamily(QStringLiteral("AR PL UMing CN"))) {
    font.setFamilies({QStringLiteral("AR PL UMing CN")});
    font.setStyleStrategy(QFont::NoAntialias);
  } else {
    font.setFamilies({QStringLiteral("Noto Serif CJK SC")});
  }
  return font;
}

QWidget* NewControl(const form::Control& control, QWidget* parent) {
  switch (control.kind) {
    case form::Kind::kPageControl: {
      auto* pages = new QTabWidget(parent);
      pages->setTabPosition(QTabWidget::North);
      return pages;
    }
    case form::Kind::kPage: {
      // In the window's own colour, as the frame around the tabs.
      auto* page = new QWidget;
      page->setAutoFillBackground(true);
      page->setBackgroundRole(QPalette::Window);
      qobject_cast<QTabWidget*>(parent)->addTab(page, Text(control.text));
      return page;
    }
    case form::Kind::kLabel:
    case form::Kind::kImage: {
      // A Qt label is always transparent. Its box is exactly one line high:
      // the text starts at its top.
      auto* label = new QLabel(Text(control.text), parent);
      label->setAlignment(
          (control.alignment == form::Alignment::kRight ? Qt::AlignRight : Qt::AlignLeft) |
          Qt::AlignTop);
      if (!control.picture.empty()) {
        label->setPixmap(
            QPixmap(QStringLiteral(":/addr2en/") + Text(control.picture) + QStringLiteral(".png")));
      }
      return label;
    }
    case form::Kind::kMemo: {
      // Wraps at its edge and takes Enter as a new line, Tab as a move to
      // the next control.
      auto* memo = new QPlainTextEdit(parent);
      memo->setPlainText(Text(control.text));
      memo->setTabChangesFocus(true);
      memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      memo->setVerticalScrollBarPolicy(control.scrollBars == form::ScrollBars::kVertical
                                           ? Qt::ScrollBarAlwaysOn
                                           : Qt::ScrollBarAlwaysOff);
      memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      if (control.readOnly) {
        memo->setReadOnly(true);
        // Read-only would take the keyboard's selection away too.
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
      }
      return memo;
    }
    case form::Kind::kButton: {
      auto* button = new QPushButton(Text(control.text), parent);
      // Enter presses the button while it has the focus, and only then: a
      // plain window has no default button, so Enter in a memo stays a new
      // line.
      button->setAutoDefault(true);
      return button;
    }
  }
  return nullptr;
}

}  // namespace

template <typename Widget>
Widget* TfrmMain::Made(const form::Control& control) const {
  return findChild<Widget*>(Text(control.name));
}

TfrmMain::TfrmMain() : TfrmMain(QString()) {}

TfrmMain::TfrmMain(QString tableFolder) : tableFolder_(std::move(tableFolder)) {
  setObjectName(QStringLiteral("frmMain"));
  // A sizeable frame with a system menu and minimise, but no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(Text(form::kCaption));
  setFont(SongFont());
  move(form::kWindow.left, form::kWindow.top);
  resize(form::kWindow.width, form::kWindow.height);

  for (const form::Control* control : form::kControls) Create(*control);
  pctMain = Made<QTabWidget>(form::kPctMain);
  TabSheet1 = Made<QWidget>(form::kTabSheet1);
  Memo1 = Made<QPlainTextEdit>(form::kMemo1);
  Memo2 = Made<QPlainTextEdit>(form::kMemo2);
  TabSheet2 = Made<QWidget>(form::kTabSheet2);
  btnTransition = Made<QPushButton>(form::kBtnTransition);
  Label1 = Made<QLabel>(form::kLabel1);
  Label2 = Made<QLabel>(form::kLabel2);
  Image1 = Made<QLabel>(form::kImage1);
  Label3 = Made<QLabel>(form::kLabel3);
  Label4 = Made<QLabel>(form::kLabel4);
  Label5 = Made<QLabel>(form::kLabel5);
  Memo3 = Made<QPlainTextEdit>(form::kMemo3);
  Label6 = Made<QLabel>(form::kLabel6);

  connect(btnTransition, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { btnTransitionClick(); }); });
  SetTabOrder();
  pctMain->setCurrentWidget(TabSheet1);
}

// One control of the description, on the control it names as its parent,
// with the looks the description gives it; later ones lie over earlier ones.
void TfrmMain::Create(const form::Control& control) {
  QWidget* parent = control.parent.empty() ? this : findChild<QWidget*>(Text(control.parent));
  QWidget* made = NewControl(control, parent);
  made->setObjectName(Text(control.name));
  if (control.kind != form::Kind::kPage) made->setGeometry(Place(control));
  if (control.fontBold) {
    QFont bold = SongFont();
    bold.setBold(true);
    made->setFont(bold);
  }
  // A memo's text is drawn in its Text colour on its Base; a label's in
  // WindowText on Window, which it paints only when it has a colour.
  const bool memo = control.kind == form::Kind::kMemo;
  if (control.fontColour || control.colour) {
    QPalette palette = made->palette();
    if (control.fontColour) {
      palette.setColor(memo ? QPalette::Text : QPalette::WindowText, Colour(*control.fontColour));
    }
    if (control.colour) {
      palette.setColor(memo ? QPalette::Base : QPalette::Window, Colour(*control.colour));
      made->setAutoFillBackground(!memo);
    }
    made->setPalette(palette);
  }
}

// The Tab order as described: the tab strip of pctMain, then the controls of
// each page by their order there.
void TfrmMain::SetTabOrder() {
  QWidget* previous = pctMain->tabBar();
  for (const form::Control* page : form::kControls) {
    if (page->kind != form::Kind::kPage) continue;
    for (const form::Control* control : form::TabStops(page->name)) {
      QWidget* next = Made<QWidget>(*control);
      setTabOrder(previous, next);
      previous = next;
    }
  }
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

}  // namespace addr2en::qt
