#pragma once

#include <QString>
#include <QWidget>

#include "form/form_description.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;

namespace addr2en::qt {

// The main window, made from the description of the form: a convert tab,
// whose button turns the Chinese address of Memo1 into the English one in
// Memo2, and a help tab. Every control sits at a fixed place, so resizing
// the window moves and stretches nothing.
class TfrmMain : public QWidget {
  Q_OBJECT

 public:
  // Reads the tables from the folder of the executable.
  TfrmMain();
  // Reads the tables from `tableFolder` instead.
  explicit TfrmMain(QString tableFolder);

  // The window's controls, owned by it.
  QTabWidget* pctMain;
  QWidget* TabSheet1;
  QPlainTextEdit* Memo1;
  QPlainTextEdit* Memo2;
  QWidget* TabSheet2;
  QPushButton* btnTransition;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Image1;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QPlainTextEdit* Memo3;
  QLabel* Label6;

  // Opens the window on the convert tab.
  void FormShow();
  // Converts the text of Memo1 with "py.txt" and "key.txt" of the table
  // folder and shows the result in Memo2. A failure of the engine escapes
  // with Memo2 untouched; the button's click sends it to the error box.
  void btnTransitionClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Create(const form::Control& control);
  template <typename Widget>
  Widget* Made(const form::Control& control) const;
  void SetTabOrder();
  void CenterOnDesktop();

  QString tableFolder_;  // null: the folder of the executable, at each press
  bool shownBefore_ = false;
};

}  // namespace addr2en::qt
