#include "main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "addr2en/converter.h"
#include "error_box.h"
#include "wide_text.h"

namespace addr2en::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"addr2en.MainWindow";
constexpr wchar_t kPageClass[] = L"addr2en.Page";

COLORREF Colour(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::wstring WindowText(HWND control) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The folder of the running executable, with its separator at the end.
std::wstring ExecutableFolder() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (got == 0) return L".\\";
    if (got < self.size()) {
      self.resize(got);
      break;
    }
    self.resize(self.size() * 2);
  }
  return self.substr(0, self.find_last_of(L"\\/:") + 1);
}

bool HasFontFace(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  const HDC screen = ::GetDC(nullptr);
  ::EnumFontFamiliesExW(
      screen, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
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
  const wchar_t* face = faces[std::size(faces) - 1];
  for (const wchar_t* candidate : faces) {
    if (HasFontFace(candidate)) {
      face = candidate;
      break;
    }
  }
  // That one has hand-made bitmaps for small sizes, crisp only unsmoothed.
  const DWORD quality =
      std::wstring_view(face) == L"AR PL UMing CN" ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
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
  window.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window.lpszClassName = kWindowClass;
  ::RegisterClassExW(&window);

  WNDCLASSEXW page = window;
  page.lpfnWndProc = pageProc;
  page.hIcon = nullptr;
  page.hIconSm = nullptr;
  page.lpszClassName = kPageClass;
  ::RegisterClassExW(&page);
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance) : instance_(instance) {
  RegisterClasses(instance, WindowProc, PageProc);
  const HDC screen = ::GetDC(nullptr);
  dpi_ = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  font_ = SongFont(Scaled(form::kFontPixels), false);
  boldFont_ = SongFont(Scaled(form::kFontPixels), true);
  silver_ = ::CreateSolidBrush(Colour(form::kMemo3Colour));
  logo_ = static_cast<HBITMAP>(::LoadImageW(instance, L"LOGO", IMAGE_BITMAP, 0, 0, 0));

  // A sizeable frame with a system menu and minimise, but no maximise.
  constexpr DWORD style =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;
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
  if (window_ == nullptr) throw std::runtime_error("Cannot create the window");
  CreateControls();
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) ::DestroyWindow(window_);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(boldFont_),
                         static_cast<HGDIOBJ>(logo_), static_cast<HGDIOBJ>(silver_)}) {
    if (object != nullptr) ::DeleteObject(object);
  }
}

HWND MainWindow::ParentOf(const form::Control& control) const {
  switch (control.parent) {
    case form::Parent::kWindow:
      return window_;
    case form::Parent::kPageControl:
      return tabs_;
    case form::Parent::kConvertPage:
      return pages_[0];
    case form::Parent::kHelpPage:
      return pages_[1];
  }
  return window_;
}

HWND MainWindow::Create(const form::Control& control) {
  const form::Rect& place = control.place;
  const std::wstring text = Wide(control.text);
  const wchar_t* windowClass = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  DWORD exStyle = 0;
  switch (control.kind) {
    case form::Kind::kPageControl:
      windowClass = WC_TABCONTROLW;
      style |= WS_TABSTOP | WS_CLIPCHILDREN;
      break;
    case form::Kind::kPage:
      return nullptr;  // made by CreateControls, inside the page control
    case form::Kind::kLabel:
      style |= SS_NOPREFIX | (control.id == form::kLabel6.id ? SS_RIGHT : SS_LEFT);
      // The title is drawn twice, for its engraved look.
      if (control.id == form::kLabel3.id || control.id == form::kLabel4.id) style |= SS_OWNERDRAW;
      break;
    case form::Kind::kImage:
      style |= SS_BITMAP;
      break;
    case form::Kind::kMemo:
      // Wraps at its edge (no horizontal scrolling), takes Enter as a new line.
      windowClass = L"EDIT";
      style |= WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
      exStyle |= WS_EX_CLIENTEDGE;
      if (control.id == form::kMemo3.id) style |= ES_READONLY | WS_VSCROLL;
      break;
    case form::Kind::kButton:
      windowClass = L"BUTTON";
      style |= WS_TABSTOP | BS_PUSHBUTTON;
      break;
  }
  const HWND created = ::CreateWindowExW(
      exStyle, windowClass, control.kind == form::Kind::kMemo ? L"" : text.c_str(), style,
      Scaled(place.left), Scaled(place.top), Scaled(place.width), Scaled(place.height),
      ParentOf(control), reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance_,
      nullptr);
  ::SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (control.kind == form::Kind::kMemo) {
    ::SendMessageW(created, EM_SETLIMITTEXT, 0, 0);  // no limit of its own
    ::SetWindowTextW(created, WithCrLf(text).c_str());
  }
  if (control.kind == form::Kind::kLabel) {
    // A label sizes itself to its text; a right-aligned one keeps its right
    // edge.
    const bool title = control.id == form::kLabel3.id || control.id == form::kLabel4.id;
    const HDC dc = ::GetDC(created);
    const HGDIOBJ previous = ::SelectObject(dc, title ? boldFont_ : font_);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(created, dc);
    const int right = Scaled(place.left + place.width);
    const int left = control.id == form::kLabel6.id ? right - size.cx : Scaled(place.left);
    ::SetWindowPos(created, nullptr, left, Scaled(place.top), size.cx + (title ? 1 : 0),
                   std::max<int>(size.cy, Scaled(place.height)) + (title ? 1 : 0),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (control.kind == form::Kind::kImage) {
    ::SendMessageW(created, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
  }
  return created;
}

void MainWindow::CreateControls() {
  for (const form::Control* control : form::kControls) {
    if (control->kind == form::Kind::kPageControl) {
      tabs_ = Create(*control);
    } else if (control->kind == form::Kind::kPage) {
      // A page fills the page control's display area.
      const int index = control->id == form::kTabSheet1.id ? 0 : 1;
      const std::wstring caption = Wide(control->text);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(caption.c_str());
      ::SendMessageW(tabs_, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
      RECT area;
      ::GetClientRect(tabs_, &area);
      TabCtrl_AdjustRect(tabs_, FALSE, &area);
      pages_[index] = ::CreateWindowExW(
          WS_EX_CONTROLPARENT, kPageClass, caption.c_str(), WS_CHILD | WS_CLIPSIBLINGS, area.left,
          area.top, area.right - area.left, area.bottom - area.top, tabs_,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(control->id)), instance_, this);
    } else {
      Create(*control);
    }
  }
  // Label4 lies over Label3.
  ::SetWindowPos(Control(form::kLabel4), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowPage(0);
}

void MainWindow::Show(int showCommand) {
  ShowPage(0);  // the window always opens on the convert page
  ::ShowWindow(window_, showCommand);
  ::SetFocus(tabs_);  // the first control in Tab order: the tab strip
}

void MainWindow::ShowPage(int index) {
  page_ = index;
  TabCtrl_SetCurSel(tabs_, index);
  ::ShowWindow(pages_[index], SW_SHOW);
  ::ShowWindow(pages_[1 - index], SW_HIDE);
  const HWND focus = ::GetFocus();
  if (focus != nullptr && ::IsChild(pages_[1 - index], focus)) ::SetFocus(tabs_);
}

void MainWindow::MoveFocus(bool backwards) {
  std::vector<const form::Control*> stops = {&form::kPctMain};
  const form::Parent shown = page_ == 0 ? form::Parent::kConvertPage : form::Parent::kHelpPage;
  std::vector<const form::Control*> onPage;
  for (const form::Control* control : form::kControls) {
    if (control->parent == shown && control->tabOrder >= 0) onPage.push_back(control);
  }
  std::stable_sort(onPage.begin(), onPage.end(),
                   [](const auto* a, const auto* b) { return a->tabOrder < b->tabOrder; });
  stops.insert(stops.end(), onPage.begin(), onPage.end());

  const HWND focus = ::GetFocus();
  std::size_t at = 0;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    if (Control(*stops[i]) == focus) at = i;
  }
  const std::size_t next =
      backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  ::SetFocus(Control(*stops[next]));
}

bool MainWindow::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.hwnd != window_ && !::IsChild(window_, message.hwnd)) return false;
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  const bool alt = ::GetKeyState(VK_MENU) < 0;
  if (message.wParam == VK_TAB && !ctrl && !alt) {
    MoveFocus(::GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  const HWND button = Control(form::kBtnTransition);
  if (message.wParam == VK_RETURN && message.hwnd == button) {
    ::SendMessageW(button, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

void MainWindow::Convert() {
  const std::string folder = Utf8(ExecutableFolder());
  const std::string address = ToGb18030(WindowText(Control(form::kMemo1)));
  const std::string result = AddressToEnglish(folder + "py.txt", folder + "key.txt", address);
  const std::wstring shown = WithCrLf(FromGb18030(result));
  const HWND memo2 = Control(form::kMemo2);
  if (WindowText(memo2) == shown) return;  // left alone: cursor, scrolling, undo
  if (!::SetWindowTextW(memo2, shown.c_str())) {
    throw std::runtime_error("Text exceeds memo capacity");
  }
}

void MainWindow::OnCommand(int id, int code) {
  if (id == form::kBtnTransition.id && code == BN_CLICKED) {
    try {
      Convert();
    } catch (const std::exception& failure) {
      ShowErrorBox(window_, failure);
    }
  }
}

void MainWindow::DrawTitle(const DRAWITEMSTRUCT& item) {
  const std::wstring text = WindowText(item.hwndItem);
  ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
  ::SetBkMode(item.hDC, TRANSPARENT);
  const HGDIOBJ previous = ::SelectObject(item.hDC, boldFont_);
  RECT place = item.rcItem;
  if (static_cast<int>(item.CtlID) == form::kLabel4.id) {
    // Label3's white copy shows one pixel to the lower right.
    RECT shadow = place;
    ::OffsetRect(&shadow, 1, 1);
    ::SetTextColor(item.hDC, Colour(form::kLabel3Colour));
    ::DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &shadow,
                DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
    ::SetTextColor(item.hDC, Colour(form::kLabel4Colour));
  } else {
    ::SetTextColor(item.hDC, Colour(form::kLabel3Colour));
  }
  ::DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &place,
              DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
  ::SelectObject(item.hDC, previous);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      if (notice->hwndFrom == tabs_ && notice->code == TCN_SELCHANGE) {
        ShowPage(TabCtrl_GetCurSel(tabs_));
      }
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      if (reinterpret_cast<HWND>(lParam) == Control(form::kMemo3)) {
        ::SetBkColor(dc, Colour(form::kMemo3Colour));
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(silver_);
      }
      ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DRAWITEM:
      DrawTitle(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_ACTIVATE:
      // As a dialog does: the focus comes back to the control that had it.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(window_, focus)) lastFocus_ = focus;
      } else if (lastFocus_ != nullptr && ::IsWindow(lastFocus_)) {
        ::SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      window_ = nullptr;
      return 0;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ == nullptr) {
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

// A page passes what its controls tell it to the window.
LRESULT CALLBACK MainWindow::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(page, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_DRAWITEM:
      if (self != nullptr && self->window_ != nullptr) return self->Handle(message, wParam, lParam);
      break;
  }
  return ::DefWindowProcW(page, message, wParam, lParam);
}

}  // namespace addr2en::win32
