/*
 * Windows entry point: sets up the tab and standard controls, builds the main window and runs its
 * message loop. An exception from either step shows the error box and ends with exit code 1.
 */
#include <windows.h>

#include <commctrl.h>

#include <exception>

#include "error_box.h"
#include "main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  try {
    addr2en::win32::TfrmMain frmMain(instance);
    frmMain.Show(showCommand);
    MSG message;
    // The loop stops on WM_QUIT (0) and on error (-1).
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (frmMain.PreTranslate(message)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
  } catch (const std::exception& failure) {
    addr2en::win32::ShowErrorBox(nullptr, failure);
    return 1;
  }
}
