#pragma once

#include <windows.h>

#include <array>
#include <string_view>
#include <vector>

#include "form/form_description.h"

namespace addr2en::win32 {

// The main window, made with plain Windows controls from the description of
// the form: a convert tab, whose button turns the Chinese address of Memo1
// into the English one in Memo2, and a help tab. Every control keeps the
// place the description gives it, scaled to the screen's DPI, so resizing
// the window moves nothing.
class TfrmMain {
 public:
  // Creates the window, hidden, centred on the desktop. The tables are read
  // from the folder of the executable at every press of the button.
  explicit TfrmMain(HINSTANCE instance);
  ~TfrmMain();
  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;

  HWND handle() const { return window_; }

  // Shows the window as the launch asks (normal, minimised, maximised), with
  // the focus on the tab strip.
  void Show(int showCommand);

  // Keyboard moves the window makes itself before a message is dispatched:
  // Tab and Shift+Tab go through the controls in the described order (the
  // tab strip, then the controls of the page shown), Enter on a button
  // presses it. Returns true when `message` was used up.
  bool PreTranslate(const MSG& message);

  // The window's controls, owned by it.
  HWND pctMain = nullptr;
  HWND TabSheet1 = nullptr;
  HWND Memo1 = nullptr;
  HWND Memo2 = nullptr;
  HWND TabSheet2 = nullptr;
  HWND btnTransition = nullptr;
  HWND Label1 = nullptr;
  HWND Label2 = nullptr;
  HWND Image1 = nullptr;
  HWND Label3 = nullptr;
  HWND Label4 = nullptr;
  HWND Label5 = nullptr;
  HWND Memo3 = nullptr;
  HWND Label6 = nullptr;

  // Opens the window on the convert tab.
  void FormShow();
  // Converts the text of Memo1 with "py.txt" and "key.txt" beside the
  // executable and shows the result in Memo2. A failure escapes with Memo2
  // untouched; the button's click sends it to the error box.
  void btnTransitionClick();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  HWND Create(const form::Control& control);
  HWND Made(std::string_view name) const;
  std::size_t IndexOf(HWND control) const;
  void ShowPage(int index);
  void OnCommand(int id, int code);
  void DrawLabel(const DRAWITEMSTRUCT& item);
  void DrawLabelText(HDC dc, const form::Control& label, RECT place) const;
  void MoveFocus(bool backwards);
  int Scaled(int pixels) const { return ::MulDiv(pixels, dpi_, 96); }

  HINSTANCE instance_;
  HWND window_ = nullptr;
  // As form::kControls: each control's window, and its brush where the
  // description gives it a colour of its own.
  std::array<HWND, form::kControls.size()> controls_{};
  std::array<HBRUSH, form::kControls.size()> brushes_{};
  std::vector<HBITMAP> pictures_;
  int page_ = 0;  // the page shown, by the order of the tabs
  HWND lastFocus_ = nullptr;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
};

}  // namespace addr2en::win32
