/*
 * Shows the main window with the application's icon, then runs Qt's event loop until it ends.
 */
#include <QApplication>
#include <QIcon>

#include "Main.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setWindowIcon(QIcon(QStringLiteral(":/addr2en/icon.png")));
  addr2en::gui::TfrmMain frmMain;
  frmMain.show();
  return application.exec();
}
