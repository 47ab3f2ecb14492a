/*
 * Builds the Windows main window from form::kControls and runs it. The constructor registers the
 * frame and page classes, reads the DPI, picks the fonts, makes the frame, then creates each
 * control in description order. A parent must come before its children in kControls, because Made
 * finds only windows already made. controls_ and brushes_ share kControls' indexes: IndexOf maps a
 * handle to its description, and Made maps a name to its handle. WindowProc and PageProc route
 * messages to OnMessage, and PreTranslate, called from the message loop, handles Tab order and
 * Enter on buttons.
 */
#include "main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "addr2en/converter.h"
#include "addr2en/platform.h"
#include "error_box.h"
#include "window_text.h"

namespace addr2en::win32 {
namespace {

// The page class has its own procedure, so the messages a page's controls send reach OnMessage.
constexpr wchar_t kWindowClass[] = L"addr2en.TfrmMain";
constexpr wchar_t kPageClass[] = L"addr2en.Page";

// The description writes colours as 0xRRGGBB, but a COLORREF holds red in its low byte: 0x336699
// becomes RGB(0x33, 0x66, 0x99).
COLORREF Colour(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Where the control named `name` is in kControls, or kControls.size().
std::size_t IndexOfName(std::string_view name) {
  // On a duplicate name, the first match wins.
  for (std::size_t i = 0; i < form::kControls.size(); ++i) {
    if (form::kControls[i]->name == name) return i;
  }
  return form::kControls.size();
}

// The pages of the page control, in the order of their tabs.
std::vector<const form::Control*> Pages() {
  // Create appends one tab per page in kControls order, so a page's index here equals its tab
  // index.
  std::vector<const form::Control*> pages;
  for (const form::Control* control : form::kControls) {
    if (control->kind == form::Kind::kPage) pages.push_back(control);
  }
  return pages;
}

bool HasFontFace(const wchar_t* face) {
  LOGFONTW wanted{};
  // DEFAULT_CHARSET lets the face match in any character set.
  wanted.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  const HDC screen = ::GetDC(nullptr);
  ::EnumFontFamiliesExW(
      screen, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        // Returning 0 stops the enumeration at the first family found.
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ::ReleaseDC(nullptr, screen);
  return found;
}

// The Song typeface of the description, or the nearest this system has.
HFONT SongFont(int pixels, bool bold) {
  const std::wstring described = Wide(form::kFontFace);
  const wchar_t* const faces[] = {
      described.c_str(),    L"SimSun",           L"NSimSun",         L"AR PL UMing CN",
      L"Noto Serif CJK SC", L"Noto Sans CJK SC", L"Microsoft YaHei", L"MS Shell Dlg 2"};
  // If none of the faces is found, the last entry is used.
  const wchar_t* face = faces[std::size(faces) - 1];
  // Candidates are tried in list order, with the described face first.
  for (const wchar_t* candidate : faces) {
    if (HasFontFace(candidate)) {
      face = candidate;
      break;
    }
  }
  // That one has hand-made bitmaps for small sizes, crisp only unsmoothed.
  const DWORD quality =
      std::wstring_view(face) == L"AR PL UMing CN" ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
  // A negative height asks for a character height of `pixels` rather than a cell height.
  return ::CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

void RegisterClasses(HINSTANCE instance, WNDPROC windowProc, WNDPROC pageProc) {
  WNDCLASSEXW window{};
  window.cbSize = sizeof window;
  window.lpfnWndProc = windowProc;
  window.hInstance = instance;
  window.hIcon = ::LoadIconW(instance, L"MAINICON");
  window.hIconSm = static_cast<HICON>(::LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                   ::GetSystemMetrics(SM_CXSMICON),
                                                   ::GetSystemMetrics(SM_CYSMICON), 0));
  window.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // The system colour index plus one is how a class asks for the system colour's brush.
  window.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window.lpszClassName = kWindowClass;
  ::RegisterClassExW(&window);

  // The page class copies the frame's settings, with its own procedure and no icons.
  WNDCLASSEXW page = window;
  page.lpfnWndProc = pageProc;
  page.hIcon = nullptr;
  page.hIconSm = nullptr;
  page.lpszClassName = kPageClass;
  ::RegisterClassExW(&page);
}

}  // namespace

// Classes are registered before the frame is made. Fonts are made before the controls, because
// Create sets each control's font and measures each label with it.
TfrmMain::TfrmMain(HINSTANCE instance) : instance_(instance) {
  RegisterClasses(instance, WindowProc, PageProc);
  const HDC screen = ::GetDC(nullptr);
  // Scaled multiplies by this dpi over 96: at 144 dpi, 100 pixels become 150.
  dpi_ = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  font_ = SongFont(Scaled(form::kFontPixels), false);
  boldFont_ = SongFont(Scaled(form::kFontPixels), true);

  // A sizeable frame with a system menu and minimise, but no maximise.
  constexpr DWORD style =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;
  // The described size is the client area; AdjustWindowRectEx grows it to the outer size the frame
  // needs.
  RECT outer = {0, 0, Scaled(form::kWindow.width), Scaled(form::kWindow.height)};
  ::AdjustWindowRectEx(&outer, style, FALSE, 0);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  // Centred on the desktop, which spans every monitor; the size includes
  // the frame.
  const int left =
      ::GetSystemMetrics(SM_XVIRTUALSCREEN) + (::GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2;
  const int top =
      ::GetSystemMetrics(SM_YVIRTUALSCREEN) + (::GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2;
  ::CreateWindowExW(0, kWindowClass, Wide(form::kCaption).c_str(), style, left, top, width, height,
                    nullptr, nullptr, instance, this);
  // WindowProc sets window_ on WM_NCCREATE, so a null here means the frame was not made.
  if (window_ == nullptr) throw std::runtime_error("Cannot create the window");

  for (std::size_t i = 0; i < form::kControls.size(); ++i) {
    const form::Control& control = *form::kControls[i];
    // The brush slot shares the control's index, which is how WM_CTLCOLOR* finds it.
    if (control.colour) brushes_[i] = ::CreateSolidBrush(Colour(*control.colour));
    controls_[i] = Create(control);
  }
  // Each named field looks its window up by name, and gets null if the description has no such
  // control.
  pctMain = Made(form::kPctMain.name);
  TabSheet1 = Made(form::kTabSheet1.name);
  Memo1 = Made(form::kMemo1.name);
  Memo2 = Made(form::kMemo2.name);
  TabSheet2 = Made(form::kTabSheet2.name);
  btnTransition = Made(form::kBtnTransition.name);
  Label1 = Made(form::kLabel1.name);
  Label2 = Made(form::kLabel2.name);
  Image1 = Made(form::kImage1.name);
  Label3 = Made(form::kLabel3.name);
  Label4 = Made(form::kLabel4.name);
  Label5 = Made(form::kLabel5.name);
  Memo3 = Made(form::kMemo3.name);
  Label6 = Made(form::kLabel6.name);
  // Pages are created hidden; this shows the first one.
  ShowPage(0);
}

TfrmMain::~TfrmMain() {
  // DestroyWindow delivers WM_DESTROY, which clears window_. The GDI objects are deleted only
  // afterwards, once no control uses them.
  if (window_ != nullptr) ::DestroyWindow(window_);
  for (HFONT font : {font_, boldFont_}) {
    if (font != nullptr) ::DeleteObject(font);
  }
  for (HBRUSH brush : brushes_) {
    if (brush != nullptr) ::DeleteObject(brush);
  }
  for (HBITMAP picture : pictures_) {
    if (picture != nullptr) ::DeleteObject(picture);
  }
}

HWND TfrmMain::Made(std::string_view name) const {
  const std::size_t at = IndexOfName(name);
  // A control not yet created still has a null slot, so Made gives null for it as for an unknown
  // name.
  return at < controls_.size() ? controls_[at] : nullptr;
}

// Where `control` is in kControls, or kControls.size().
std::size_t TfrmMain::IndexOf(HWND control) const {
  // A null would otherwise match the empty slots of controls not yet made.
  if (control == nullptr) return controls_.size();
  return static_cast<std::size_t>(std::find(controls_.begin(), controls_.end(), control) -
                                  controls_.begin());
}

// One control of the description, on the control it names as its parent,
// over those made before it, with the looks the description gives it.
HWND TfrmMain::Create(const form::Control& control) {
  // An empty parent name means the frame itself.
  const HWND parent = control.parent.empty() ? window_ : Made(control.parent);
  // For a child window, the menu argument carries its control ID. WM_COMMAND reports that ID in
  // LOWORD(wParam), where OnCommand compares it.
  const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id));
  const form::Rect& place = control.place;
  const std::wstring text = Wide(control.text);
  // Labels and images stay STATIC controls.
  const wchar_t* windowClass = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  DWORD exStyle = 0;
  switch (control.kind) {
    case form::Kind::kPageControl:
      windowClass = WC_TABCONTROLW;
      style |= WS_TABSTOP | WS_CLIPCHILDREN;
      break;
    case form::Kind::kPage: {
      // A tab of its own, and a window that fills the display area below the
      // tabs; ShowPage shows one page at a time.
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(text.c_str());
      ::SendMessageW(parent, TCM_INSERTITEMW, TabCtrl_GetItemCount(parent),
                     reinterpret_cast<LPARAM>(&item));
      RECT area;
      ::GetClientRect(parent, &area);
      TabCtrl_AdjustRect(parent, FALSE, &area);
      // The page gets `this` as its creation data, so PageProc can reach the window. It is made
      // without WS_VISIBLE and ignores the described place. Returning here skips the font and
      // z-order steps below.
      return ::CreateWindowExW(
          WS_EX_CONTROLPARENT, kPageClass, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS, area.left,
          area.top, area.right - area.left, area.bottom - area.top, parent, id, instance_, this);
    }
    case form::Kind::kLabel:
      style |= SS_NOPREFIX | (control.alignment == form::Alignment::kRight ? SS_RIGHT : SS_LEFT);
      // Windows draws no label transparent: such a one draws itself.
      if (control.transparent) style |= SS_OWNERDRAW;
      break;
    case form::Kind::kImage:
      style |= SS_BITMAP;
      break;
    case form::Kind::kMemo:
      // Wraps at its edge (no horizontal scrolling), takes Enter as a new line.
      windowClass = L"EDIT";
      style |= WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
      if (control.readOnly) style |= ES_READONLY;
      if (control.scrollBars == form::ScrollBars::kVertical) style |= WS_VSCROLL;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case form::Kind::kButton:
      windowClass = L"BUTTON";
      style |= WS_TABSTOP | BS_PUSHBUTTON;
      break;
  }
  // A memo is created empty; its text is set only after its font and limit.
  const HWND made = ::CreateWindowExW(exStyle, windowClass,
                                      control.kind == form::Kind::kMemo ? L"" : text.c_str(), style,
                                      Scaled(place.left), Scaled(place.top), Scaled(place.width),
                                      Scaled(place.height), parent, id, instance_, nullptr);
  // Windows puts a new child beneath its elder siblings.
  ::SetWindowPos(made, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const HFONT font = control.fontBold ? boldFont_ : font_;
  ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (control.kind == form::Kind::kMemo) {
    ::SendMessageW(made, EM_SETLIMITTEXT, 0, 0);  // no limit of its own
    ::SetWindowTextW(made, WithCrLf(text).c_str());
  }
  if (control.kind == form::Kind::kLabel) {
    // A label sizes itself to its text; a right-aligned one keeps its right
    // edge. Bold text reaches a pixel past what is measured of it.
    const HDC dc = ::GetDC(made);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(made, dc);
    const int overhang = control.fontBold ? 1 : 0;
    const int right = Scaled(place.left + place.width);
    const int left =
        control.alignment == form::Alignment::kRight ? right - size.cx : Scaled(place.left);
    ::SetWindowPos(made, nullptr, left, Scaled(place.top), size.cx + overhang,
                   std::max<int>(size.cy, Scaled(place.height)) + overhang,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (control.kind == form::Kind::kImage) {
    // The bitmap is loaded from the module's resources by the described name. It is kept in
    // pictures_ so the destructor can delete it; a null result is skipped there.
    const auto picture = static_cast<HBITMAP>(
        ::LoadImageW(instance_, Wide(control.picture).c_str(), IMAGE_BITMAP, 0, 0, 0));
    pictures_.push_back(picture);
    ::SendMessageW(made, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  }
  return made;
}

void TfrmMain::Show(int showCommand) {
  // FormShow runs before ShowWindow, so the window first appears on the convert tab.
  FormShow();
  ::ShowWindow(window_, showCommand);
  ::SetFocus(pctMain);  // the first control in Tab order: the tab strip
}

void TfrmMain::FormShow() { ShowPage(0); }

// `index` must be below the number of pages, because pages[index] is not checked.
void TfrmMain::ShowPage(int index) {
  page_ = index;
  TabCtrl_SetCurSel(pctMain, index);
  const std::vector<const form::Control*> pages = Pages();
  const HWND shown = Made(pages[index]->name);
  ::ShowWindow(shown, SW_SHOW);
  for (const form::Control* page : pages) {
    if (Made(page->name) != shown) ::ShowWindow(Made(page->name), SW_HIDE);
  }
  // The focus does not stay on a page that is gone.
  const HWND focus = ::GetFocus();
  // The focus moves to the tab strip only when it sat inside a page other than the one now shown.
  if (focus != nullptr && ::IsChild(pctMain, focus) && !::IsChild(shown, focus)) {
    ::SetFocus(pctMain);
  }
}

void TfrmMain::MoveFocus(bool backwards) {
  // The stops are the tab strip, then the TabStops of the shown page. If the focus is on none of
  // them, `at` stays 0.
  std::vector<HWND> stops = {pctMain};
  for (const form::Control* control : form::TabStops(Pages()[page_]->name)) {
    stops.push_back(Made(control->name));
  }
  const HWND focus = ::GetFocus();
  std::size_t at = 0;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    if (stops[i] == focus) at = i;
  }
  // The index wraps both ways: with 3 stops and `at` 0, Shift+Tab gives (0 + 3 − 1) % 3 = 2.
  const std::size_t next =
      backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  ::SetFocus(stops[next]);
}

bool TfrmMain::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  // Only key presses aimed at this window or one of its descendants are handled here.
  if (message.hwnd != window_ && !::IsChild(window_, message.hwnd)) return false;
  // GetKeyState sets the high bit, which makes the value negative, while a key is down.
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  const bool alt = ::GetKeyState(VK_MENU) < 0;
  // Ctrl+Tab and Alt+Tab are left to others.
  if (message.wParam == VK_TAB && !ctrl && !alt) {
    MoveFocus(::GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  const std::size_t at = IndexOf(message.hwnd);
  // BM_CLICK makes the button send BN_CLICKED, so Enter follows the mouse's path through
  // OnCommand. A memo is no button, so it still gets its Enter.
  if (message.wParam == VK_RETURN && at < controls_.size() &&
      form::kControls[at]->kind == form::Kind::kButton) {
    ::SendMessageW(message.hwnd, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

void TfrmMain::btnTransitionClick() {
  // The folder is read at every press, so tables placed beside the executable later are used too.
  const std::string folder = platform::ExecutableDir();
  const std::string result =
      AddressToEnglish(folder + "py.txt", folder + "key.txt", ToGb18030(MemoText(Memo1)));
  SetMemoText(Memo2, FromGb18030(result));
}

void TfrmMain::OnCommand(int id, int code) {
  if (id == form::kBtnTransition.id && code == BN_CLICKED) {
    // RunHandler catches any failure and shows it in the error box, so the message loop goes on.
    RunHandler(window_, [this] { btnTransitionClick(); });
  }
}

// A transparent label: the window's colour, then the transparent labels
// made before it that it covers, then its own text.
void TfrmMain::DrawLabel(const DRAWITEMSTRUCT& item) {
  const std::size_t at = IndexOf(item.hwndItem);
  // A handle that is not one of the window's controls is ignored.
  if (at == controls_.size()) return;
  const form::Control& label = *form::kControls[at];
  ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
  ::SetBkMode(item.hDC, TRANSPARENT);
  const HGDIOBJ previous = ::GetCurrentObject(item.hDC, OBJ_FONT);
  RECT own{};
  ::GetWindowRect(item.hwndItem, &own);
  // Only transparent labels made earlier, on the same parent, lie beneath this one. Each one that
  // overlaps it is drawn again first, so their text shows through.
  for (std::size_t i = 0; i < at; ++i) {
    const form::Control& beneath = *form::kControls[i];
    if (!beneath.transparent || beneath.parent != label.parent) continue;
    RECT place{};
    RECT overlap{};
    ::GetWindowRect(controls_[i], &place);
    if (!::IntersectRect(&overlap, &own, &place)) continue;
    ::OffsetRect(&place, -own.left, -own.top);
    DrawLabelText(item.hDC, beneath, place);
  }
  DrawLabelText(item.hDC, label, item.rcItem);
  ::SelectObject(item.hDC, previous);
}

void TfrmMain::DrawLabelText(HDC dc, const form::Control& label, RECT place) const {
  const std::wstring text = Wide(label.text);
  ::SelectObject(dc, label.fontBold ? boldFont_ : font_);
  ::SetTextColor(dc,
                 label.fontColour ? Colour(*label.fontColour) : ::GetSysColor(COLOR_WINDOWTEXT));
  // DT_NOCLIP lets the text run past `place`, on one line.
  const UINT alignment = label.alignment == form::Alignment::kRight ? DT_RIGHT : DT_LEFT;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              alignment | DT_TOP | DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
}

LRESULT TfrmMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // LOWORD holds the control ID and HIWORD the notification code.
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      if (notice->hwndFrom == pctMain && notice->code == TCN_SELCHANGE) {
        // TCN_SELCHANGE comes after the selection has changed, so the current selection is the new
        // page.
        ShowPage(TabCtrl_GetCurSel(pctMain));
      }
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
      // The system's colours (a text box's, or the window's for a label and
      // a read-only memo) unless the description gives the control its own.
      const HDC dc = reinterpret_cast<HDC>(wParam);
      // A handle not in controls_ gets the system colours.
      const std::size_t at = IndexOf(reinterpret_cast<HWND>(lParam));
      const form::Control* control = at < controls_.size() ? form::kControls[at] : nullptr;
      const int system = message == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE;
      ::SetTextColor(dc, control != nullptr && control->fontColour
                             ? Colour(*control->fontColour)
                             : ::GetSysColor(COLOR_WINDOWTEXT));
      if (control != nullptr && control->colour) {
        ::SetBkColor(dc, Colour(*control->colour));
        // The returned brush must outlive the message: brushes_ lives as long as the window, and
        // system brushes are never deleted.
        return reinterpret_cast<LRESULT>(brushes_[at]);
      }
      ::SetBkColor(dc, ::GetSysColor(system));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(system));
    }
    case WM_DRAWITEM:
      DrawLabel(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_ACTIVATE:
      // As a dialog does: the focus comes back to the control that had it.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(window_, focus)) lastFocus_ = focus;
      } else if (lastFocus_ != nullptr && ::IsWindow(lastFocus_)) {
        ::SetFocus(lastFocus_);
        // Returning 0 keeps DefWindowProcW from moving the focus to the frame itself.
        return 0;
      }
      break;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      // Clearing window_ stops both procedures from forwarding to OnMessage and tells the
      // destructor the window is gone. PostQuitMessage(0) ends the loop in wWinMain with exit code
      // 0.
      window_ = nullptr;
      return 0;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK TfrmMain::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // The `this` passed to CreateWindowExW arrives here. Setting window_ now is what lets the
    // constructor check for failure.
    auto* self = static_cast<TfrmMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TfrmMain*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE, or after WM_DESTROY, get the default handling.
  if (self == nullptr || self->window_ == nullptr) {
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return self->OnMessage(message, wParam, lParam);
}

// A page passes what its controls tell it to the window.
LRESULT CALLBACK TfrmMain::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TfrmMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TfrmMain*>(::GetWindowLongPtrW(page, GWLP_USERDATA));
  // Only the notifications of a page's controls are forwarded; OnMessage returns its own result
  // for each of them.
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_DRAWITEM:
      if (self != nullptr && self->window_ != nullptr) {
        return self->OnMessage(message, wParam, lParam);
      }
      break;
  }
  return ::DefWindowProcW(page, message, wParam, lParam);
}

}  // namespace addr2en::win32
