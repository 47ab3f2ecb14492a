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
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ErrorBox.h"
#include "Gb18030.h"
#include "MemoText.h"
#include "addr2en/converter.h"
#include "form/form_description.h"

namespace addr2en::gui {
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

// A tab page in the window's own colour, as the frame around the tabs.
QWidget* NewPage(const form::Control& control) {
  auto* page = new QWidget;
  page->setObjectName(Text(control.name));
  page->setAutoFillBackground(true);
  page->setBackgroundRole(QPalette::Window);
  return page;
}

QLabel* NewLabel(QWidget* page, const form::Control& control) {
  auto* label = new QLabel(Text(control.text), page);
  label->setObjectName(Text(control.name));
  label->setGeometry(Place(control));
  // The box is exactly one line high: the text starts at its top.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// A multi-line box that wraps at its edge, shows no scroll bars, takes Enter
// as a new line and Tab as a move to the next control.
QPlainTextEdit* NewMemo(QWidget* page, const form::Control& control) {
  auto* memo = new QPlainTextEdit(page);
  memo->setObjectName(Text(control.name));
  memo->setGeometry(Place(control));
  memo->setPlainText(Text(control.text));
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
  setWindowTitle(Text(form::kCaption));
  setFont(SongFont());
  move(form::kWindow.left, form::kWindow.top);
  resize(form::kWindow.width, form::kWindow.height);

  pctMain = new QTabWidget(this);
  pctMain->setObjectName(Text(form::kPctMain.name));
  pctMain->setGeometry(Place(form::kPctMain));
  pctMain->setTabPosition(QTabWidget::North);

  TabSheet1 = NewPage(form::kTabSheet1);
  pctMain->addTab(TabSheet1, Text(form::kTabSheet1.text));
  Label1 = NewLabel(TabSheet1, form::kLabel1);
  Label2 = NewLabel(TabSheet1, form::kLabel2);
  Memo1 = NewMemo(TabSheet1, form::kMemo1);
  Memo2 = NewMemo(TabSheet1, form::kMemo2);
  btnTransition = new QPushButton(Text(form::kBtnTransition.text), TabSheet1);
  btnTransition->setObjectName(Text(form::kBtnTransition.name));
  btnTransition->setGeometry(Place(form::kBtnTransition));
  // Enter presses the button while it has the focus, and only then: a plain
  // window has no default button, so Enter in a memo stays a new line.
  btnTransition->setAutoDefault(true);
  connect(btnTransition, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { btnTransitionClick(); }); });

  TabSheet2 = NewPage(form::kTabSheet2);
  pctMain->addTab(TabSheet2, Text(form::kTabSheet2.text));
  const QPixmap logo(QStringLiteral(":/addr2en/logo.png"));
  Image1 = NewLabel(TabSheet2, form::kImage1);
  Image1->setGeometry(QRect(Place(form::kImage1).topLeft(), logo.size()));
  Image1->setPixmap(logo);
  // Label4 is created later, so it lies over Label3: black on a white copy
  // one pixel to the lower right.
  Label3 = NewLabel(TabSheet2, form::kLabel3);
  MakeTitle(Label3, Colour(form::kLabel3Colour));
  Label4 = NewLabel(TabSheet2, form::kLabel4);
  MakeTitle(Label4, Colour(form::kLabel4Colour));
  Label5 = NewLabel(TabSheet2, form::kLabel5);
  Label6 = NewLabel(TabSheet2, form::kLabel6);
  Label6->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Memo3 = NewMemo(TabSheet2, form::kMemo3);
  Memo3->setReadOnly(true);
  Memo3->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette silver = Memo3->palette();
  silver.setColor(QPalette::Base, Colour(form::kMemo3Colour));
  Memo3->setPalette(silver);

  // The Tab order as described: the tab strip of pctMain, then the controls
  // of each page by their order there.
  QWidget* previous = pctMain->tabBar();
  for (const form::Parent page : {form::Parent::kConvertPage, form::Parent::kHelpPage}) {
    std::vector<const form::Control*> stops;
    for (const form::Control* control : form::kControls) {
      if (control->parent == page && control->tabOrder >= 0) stops.push_back(control);
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto* a, const auto* b) { return a->tabOrder < b->tabOrder; });
    for (const form::Control* control : stops) {
      auto* next = findChild<QWidget*>(Text(control->name));
      setTabOrder(previous, next);
      previous = next;
    }
  }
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
