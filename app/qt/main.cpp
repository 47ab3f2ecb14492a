#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "main_window.h"

namespace {

const char* const kHelp =
    "usage: addr2en-gui [--help] [--version] [Qt options]\n"
    "\n"
    "Opens the window that turns a Chinese postal address into English: type or\n"
    "paste the address into the upper box, press 转换 (Convert) and read the\n"
    "English in the lower box.\n"
    "\n"
    "The tables py.txt and key.txt are read from the folder of the executable\n"
    "(its real place, links followed) at every press of the button.\n"
    "\n"
    "options:\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are taken as well.\n";

// --help and --version are answered before any window system is opened, so
// they work without a display. Every other argument is Qt's or ignored.
// Returns the exit status, or -1 when the window is to open.
int AnswerInformationOptions(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
    if (!help && std::strcmp(argv[i], "--version") != 0) continue;
    const char* text = help ? kHelp : "addr2en-gui " ADDR2EN_VERSION "\n";
    const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written) std::perror("addr2en-gui: cannot write to standard output");
    return written ? 0 : 1;
  }
  return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const int status = AnswerInformationOptions(argc, argv); status >= 0) return status;
  QApplication application(argc, argv);
  application.setWindowIcon(QIcon(QStringLiteral(":/addr2en/icon.png")));
  addr2en::qt::TfrmMain frmMain;
  frmMain.show();
  return application.exec();
}
