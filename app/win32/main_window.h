#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "form/form_description.h"

namespace addr2en::win32 {

// The main window, built with plain Windows controls from the description of
// the form: a tab control with the convert page (Memo1, Memo2, the button)
// and the help page. Every control keeps the place the description gives it,
// scaled to the screen's DPI, so resizing the window moves nothing.
class MainWindow {
 public:
  // Creates the window, hidden, centred on the desktop. The tables are read
  // from the folder of the executable at every press of the button.
  explicit MainWindow(HINSTANCE instance);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return window_; }

  // Shows the window as the launch asks (normal, minimised, maximised), on
  // the convert page.
  void Show(int showCommand);

  // Keyboard moves the window makes itself before a message is dispatched:
  // Tab and Shift+Tab go through the controls in the described order (the
  // tab strip, then the controls of the page shown), Enter on the button
  // presses it. Returns true when `message` was used up.
  bool PreTranslate(const MSG& message);

  // Converts the text of Memo1 with "py.txt" and "key.txt" beside the
  // executable and shows the result in Memo2. A failure escapes, Memo2
  // untouched.
  void Convert();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  HWND Create(const form::Control& control);
  HWND Control(const form::Control& control) const {
    return ::GetDlgItem(ParentOf(control), control.id);
  }
  HWND ParentOf(const form::Control& control) const;
  void ShowPage(int index);
  void OnCommand(int id, int code);
  void DrawTitle(const DRAWITEMSTRUCT& item);
  void MoveFocus(bool backwards);
  int Scaled(int pixels) const { return ::MulDiv(pixels, dpi_, 96); }
  int page_ = 0;
  HWND lastFocus_ = nullptr;

  HINSTANCE instance_;
  HWND window_ = nullptr;
  HWND tabs_ = nullptr;
  std::array<HWND, 2> pages_{};
  int dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  HBITMAP logo_ = nullptr;
  HBRUSH silver_ = nullptr;
};

}  // namespace addr2en::win32
