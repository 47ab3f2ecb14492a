// Drives the real addr2en-gui.exe from another process, as a user would:
// the controls are found by the numbers the form description gives them,
// text is typed and keys pressed through the system's input queue, the
// button is clicked with the mouse, and what the window shows is read back
// with the messages any other program could send it.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "addr2en/converter.h"
#include "form/form_description.h"
#include "support/test_support.h"
#include "window_text.h"

namespace {

namespace form = addr2en::form;
namespace fs = std::filesystem;
using addr2en::test::Gbk;
using addr2en::test::PathOf;
using addr2en::test::TempDir;

// How long the window may take for anything on a loaded machine before the
// test gives up on it. Every wait polls for what it waits for and ends as
// soon as it is there.
constexpr std::chrono::seconds kPatience{60};

bool WaitUntil(const std::function<bool()>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ::Sleep(20);
  }
  return true;
}

using addr2en::win32::Utf8;
using addr2en::win32::Wide;

// The text of a window of another process. WM_GETTEXT is carried across
// processes; GetWindowText would give an edit box's caption, not its text.
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 30000, &length)) {
    return L"<no answer>";
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 30000, &got);
  text.resize(got);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> found;
  ::EnumChildWindows(
      parent,
      [](HWND child, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The visible top-level windows of process `pid` with the caption `caption`.
HWND TopLevelWindow(DWORD pid, const std::wstring& caption) {
  struct Search {
    DWORD pid;
    const std::wstring* caption;
    HWND found = nullptr;
  } search{pid, &caption};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner != search.pid || !::IsWindowVisible(window)) return TRUE;
        wchar_t caption[256] = {};
        ::GetWindowTextW(window, caption, 256);
        if (caption != *search.caption) return TRUE;
        search.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The pixels of a rectangle of the screen, or of `icon` drawn over a
// background of `background`'s colour in a rectangle of that size.
std::vector<std::uint32_t> Pixels(const RECT& place, HICON icon = nullptr,
                                  COLORREF background = 0) {
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  const HBITMAP picture = ::CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ previous = ::SelectObject(memory, picture);
  if (icon == nullptr) {
    ::BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
  } else {
    const HBRUSH brush = ::CreateSolidBrush(background);
    const RECT all = {0, 0, width, height};
    ::FillRect(memory, &all, brush);
    ::DeleteObject(brush);
    ::DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
  }
  ::SelectObject(memory, previous);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  ::GetDIBits(memory, picture, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
  ::DeleteObject(picture);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

long long Difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  long long sum = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      sum += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                      static_cast<int>((b[i] >> shift) & 0xFF));
    }
  }
  return sum;
}

// Whether the icon control `control` of another process shows the system's
// stop icon, rather than another of its icons or none. An icon's handle is
// of no use across processes: the pictures are compared.
bool ShowsStopIcon(HWND control) {
  RECT place{};
  ::GetWindowRect(control, &place);
  const std::vector<std::uint32_t> shown = Pixels(place);
  if (shown.empty()) return false;
  const COLORREF background = RGB((shown[0] >> 16) & 0xFF, (shown[0] >> 8) & 0xFF, shown[0] & 0xFF);
  const std::vector<std::uint32_t> blank(shown.size(), shown[0]);
  LPCWSTR nearest = nullptr;
  long long nearestDifference = Difference(shown, blank);
  for (const LPCWSTR icon : {IDI_HAND, IDI_ASTERISK, IDI_EXCLAMATION, IDI_QUESTION}) {
    const long long difference =
        Difference(shown, Pixels(place, ::LoadIconW(nullptr, icon), background));
    if (difference < nearestDifference) {
      nearest = icon;
      nearestDifference = difference;
    }
  }
  return nearest == IDI_HAND;
}

void SendInputs(std::vector<INPUT> inputs) {
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT Key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// What a message box showed.
struct SeenBox {
  std::wstring caption;
  std::wstring text;
  bool stopIcon = false;
  std::vector<std::wstring> buttons;
};

// addr2en-gui.exe started from a folder of its own, with the tables a test
// puts beside it. The window is closed, or the process ended, at the end.
class RunningWindow {
 public:
  explicit RunningWindow(const fs::path& executable) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + executable.wstring() + L"\"";
    const std::wstring folder = executable.parent_path().wstring();
    if (!::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, folder.c_str(), &startup, &process_)) {
      ADD_FAILURE() << "cannot start " << Utf8(executable.wstring());
      return;
    }
    ::WaitForInputIdle(process_.hProcess, 60000);
    const std::wstring caption = Wide(form::kCaption);
    if (!WaitUntil([&] { return (window_ = TopLevelWindow(process_.dwProcessId, caption)); })) {
      ADD_FAILURE() << "no window within " << kPatience.count()
                    << " s; Wine needs a display (scripts/test-windows gives it one)";
    }
  }

  ~RunningWindow() {
    if (process_.hProcess == nullptr) return;
    if (window_ != nullptr) ::PostMessageW(window_, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the window did not close";
      ::TerminateProcess(process_.hProcess, 1);
      ::WaitForSingleObject(process_.hProcess, INFINITE);
    }
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }

  RunningWindow(const RunningWindow&) = delete;
  RunningWindow& operator=(const RunningWindow&) = delete;

  bool shown() const { return window_ != nullptr; }
  bool errorBoxShown() const {
    return TopLevelWindow(process_.dwProcessId, Wide(form::kApplicationTitle)) != nullptr;
  }
  HWND handle() const { return window_; }

  // The control the description numbers `control.id`, on whichever page.
  HWND Control(const form::Control& control) const {
    for (const HWND child : Children(window_)) {
      if (::GetDlgCtrlID(child) == control.id) return child;
    }
    ADD_FAILURE() << "no control numbered " << control.id << " (" << control.name << ")";
    return nullptr;
  }
  std::wstring Text(const form::Control& control) const { return TextOf(Control(control)); }

  // The control with the keyboard focus in the window's thread.
  HWND Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(process_.dwThreadId, &info);
    return info.hwndFocus;
  }

  // Brings `window` (the main one by default) to the front, where the
  // keyboard and the mouse reach it.
  void Activate(HWND window = nullptr) const {
    if (window == nullptr) window = window_;
    ASSERT_TRUE(WaitUntil([&] {
      if (::GetForegroundWindow() == window) return true;
      ::SetForegroundWindow(window);
      return false;
    })) << "the window does not come to the front";
  }

  void Type(std::wstring_view text) const {
    std::vector<INPUT> inputs;
    for (const wchar_t unit : text) {
      for (const bool up : {false, true}) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = unit;
        input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
        inputs.push_back(input);
      }
    }
    SendInputs(inputs);
  }

  // A key, with Shift or Ctrl held down (0 for none).
  void Press(WORD key, WORD modifier = 0) const {
    std::vector<INPUT> inputs;
    if (modifier != 0) inputs.push_back(Key(modifier, false));
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
    if (modifier != 0) inputs.push_back(Key(modifier, true));
    SendInputs(inputs);
  }

  // A click in the middle of `control`, once it is what lies there: the
  // window of the test before may still be going away at the same place.
  void Click(HWND control) const {
    RECT place{};
    ::GetWindowRect(control, &place);
    const POINT middle = {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    EXPECT_TRUE(WaitUntil([&] { return ::WindowFromPoint(middle) == control; }))
        << "the control is hidden";
    ::SetCursorPos(middle.x, middle.y);
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInputs({down, up});
  }

  // Clicks `control` until `done` holds: a click the window was too busy to
  // see is clicked again. Only for a click that may come twice.
  bool ClickUntil(HWND control, const std::function<bool()>& done) const {
    return WaitUntil([&] {
      if (done()) return true;
      Click(control);
      const auto clicked = std::chrono::steady_clock::now();
      while (!done() && std::chrono::steady_clock::now() - clicked < kPatience / 20) ::Sleep(20);
      return done();
    });
  }

  // Clicks into a memo and replaces everything in it by `text`.
  void TypeInto(const form::Control& memo, std::wstring_view text) const {
    const HWND control = Control(memo);
    ASSERT_TRUE(ClickUntil(control, [&] { return Focus() == control; }))
        << memo.name << " takes no focus";
    // Everything selected: Ctrl+End, then Shift+Ctrl+Home.
    Press(VK_END, VK_CONTROL);
    std::vector<INPUT> selectAll = {Key(VK_SHIFT, false),  Key(VK_CONTROL, false),
                                    Key(VK_HOME, false),   Key(VK_HOME, true),
                                    Key(VK_CONTROL, true), Key(VK_SHIFT, true)};
    SendInputs(selectAll);
    Press(VK_DELETE);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(control).empty(); })) << memo.name << " not cleared";
    Type(text);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(control) == text; }))
        << memo.name << " holds " << Utf8(TextOf(control));
  }

  // Waits for the error box over the window, notes what it shows, and
  // dismisses it with Enter on its OK button.
  SeenBox AnswerErrorBox() const {
    const std::wstring caption = Wide(form::kApplicationTitle);
    HWND box = nullptr;
    SeenBox seen;
    if (!WaitUntil([&] { return (box = TopLevelWindow(process_.dwProcessId, caption)); })) {
      ADD_FAILURE() << "no error box";
      return seen;
    }
    seen.caption = TextOf(box);
    for (const HWND child : Children(box)) {
      const std::wstring kind = ClassOf(child);
      const LONG style = ::GetWindowLongW(child, GWL_STYLE);
      if (_wcsicmp(kind.c_str(), L"Button") == 0) {
        seen.buttons.push_back(TextOf(child));
      } else if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
        // Once the box is drawn.
        seen.stopIcon = WaitUntil([&] { return ShowsStopIcon(child); });
      } else if (_wcsicmp(kind.c_str(), L"Static") == 0 && ::IsWindowVisible(child)) {
        const std::wstring text = TextOf(child);
        if (!text.empty()) seen.text = text;
      }
    }
    Activate(box);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }))
        << "Enter does not close the error box";
    return seen;
  }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// A folder whose name holds Chinese characters, with a copy of the window's
// executable and small tables of its own, written as GB18030 like the
// shipped ones.
class WindowFolder {
 public:
  WindowFolder() {
    folder_ = dir_.path() / PathOf("地址表");
    fs::create_directories(folder_);
    fs::copy_file(PathOf(ADDR2EN_GUI_BINARY), executable());
    Write("key.txt", "0中国 China\n1市 City\n1区 District\n1路 Road\n2号 No.\n");
    Write("py.txt",
          "北bei\n京jing\n海hai\n淀dian\n青qing\n松song\n丽li\n景jing\n庄zhuang\n园yuan\n");
  }
  fs::path executable() const { return folder_ / "addr2en-gui.exe"; }
  fs::path file(const char* name) const { return folder_ / name; }
  void Write(const char* name, std::string_view utf8) const {
    dir_.Write(std::string("地址表/") + name, Gbk(utf8));
  }
  void Remove(const char* name) const { fs::remove(file(name)); }

 private:
  TempDir dir_;
  fs::path folder_;
};

const std::wstring kSample =
    Wide(form::kMemo1.text.substr(0, form::kMemo1.text.size() - 1)) + L"\r\n";
// The sample converted with the folder's tables.
const std::wstring kSampleInEnglish =
    L"12B08,No. Lijingzhuangyuan,2,Qingsong Road,Haidian District,Beijing City,China";

TEST(Win32Window, OpensWithTheDescribedTexts) {
  const WindowFolder folder;
  const RunningWindow window(folder.executable());
  ASSERT_TRUE(window.shown());
  EXPECT_EQ(window.Text(form::kMemo1), kSample);
  EXPECT_EQ(window.Text(form::kMemo2), L"");
  for (const form::Control* control : {&form::kLabel1, &form::kLabel2, &form::kBtnTransition,
                                       &form::kLabel3, &form::kLabel4, &form::kLabel5}) {
    EXPECT_EQ(Utf8(window.Text(*control)), control->text) << control->name;
  }
  // The window opens on the convert page, with the focus on the tab strip.
  EXPECT_TRUE(::IsWindowVisible(window.Control(form::kMemo1)));
  EXPECT_FALSE(::IsWindowVisible(window.Control(form::kMemo3)));
  EXPECT_TRUE(WaitUntil([&] { return window.Focus() == window.Control(form::kPctMain); }));
}

// Every control that keeps its described size sits where the form says,
// scaled to the screen's DPI, also after the frame is dragged larger.
// scripts/test-windows runs the window's tests at 100 % and at 150 %, with
// ADDR2EN_TEST_DPI saying which.
TEST(Win32Window, ControlsSitWhereTheFormSaysAtTheScreensDpi) {
  const WindowFolder folder;
  const RunningWindow window(folder.executable());
  ASSERT_TRUE(window.shown());
  const HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  if (const char* expected = std::getenv("ADDR2EN_TEST_DPI")) {
    ASSERT_EQ(dpi, std::atoi(expected)) << "the screen's DPI was not set";
  }
  const auto scaled = [dpi](int pixels) { return ::MulDiv(pixels, dpi, 96); };
  RECT frame{};
  ::GetWindowRect(window.handle(), &frame);
  for (const int grow : {0, 200}) {
    ::SetWindowPos(window.handle(), nullptr, 0, 0, frame.right - frame.left + grow,
                   frame.bottom - frame.top + grow, SWP_NOMOVE | SWP_NOZORDER);
    for (const form::Control* control :
         {&form::kPctMain, &form::kMemo1, &form::kMemo2, &form::kBtnTransition, &form::kMemo3}) {
      const HWND handle = window.Control(*control);
      RECT place{};
      ::GetWindowRect(handle, &place);
      ::MapWindowPoints(nullptr, ::GetParent(handle), reinterpret_cast<POINT*>(&place), 2);
      const form::Rect& described = control->place;
      EXPECT_EQ(place.left, scaled(described.left)) << control->name << " at " << dpi << " DPI";
      EXPECT_EQ(place.top, scaled(described.top)) << control->name;
      EXPECT_EQ(place.right - place.left, scaled(described.width)) << control->name;
      EXPECT_EQ(place.bottom - place.top, scaled(described.height)) << control->name;
    }
  }
}

// A typed address, with a character outside GBK, converts at a click of
// the button; the address stays as typed.
TEST(Win32Window, ClickConvertsTheTypedAddress) {
  const WindowFolder folder;
  const RunningWindow window(folder.executable());
  ASSERT_TRUE(window.shown());
  window.Activate();
  const std::wstring address = Wide("北京市海淀区青松路𠀀8号");
  window.TypeInto(form::kMemo1, address);
  const std::wstring english = Wide("No. 𠀀8,Qingsong Road,Haidian District,Beijing City");
  EXPECT_TRUE(window.ClickUntil(window.Control(form::kBtnTransition), [&] {
    return window.Text(form::kMemo2) == english;
  })) << Utf8(window.Text(form::kMemo2));
  EXPECT_EQ(window.Text(form::kMemo1), address);
}

// With the tables the build ships, the window gives what the engine gives.
TEST(Win32Window, ShippedTablesGiveTheEngineResult) {
  const TempDir dir;
  const fs::path shipped = PathOf(ADDR2EN_GUI_BINARY).parent_path();
  for (const char* name : {"addr2en-gui.exe", "py.txt", "key.txt"}) {
    fs::copy_file(shipped / name, dir.path() / name);
  }
  const std::string expected =
      addr2en::AddressToEnglish(addr2en::test::TextOf(shipped / "py.txt"),
                                addr2en::test::TextOf(shipped / "key.txt"), Gbk(Utf8(kSample)));
  ASSERT_FALSE(expected.empty());
  const RunningWindow window(dir.path() / "addr2en-gui.exe");
  ASSERT_TRUE(window.shown());
  window.Activate();
  EXPECT_TRUE(window.ClickUntil(window.Control(form::kBtnTransition),
                                [&] { return Gbk(Utf8(window.Text(form::kMemo2))) == expected; }))
      << "Memo2 holds \"" << Utf8(window.Text(form::kMemo2)) << "\""
      << (window.errorBoxShown() ? ", an error box is up" : "");
}

// Tab goes from the tab strip through Memo1, Memo2 and the button and back;
// Enter in a memo is a new line, on the button a press.
TEST(Win32Window, TabOrderAndEnter) {
  const WindowFolder folder;
  const RunningWindow window(folder.executable());
  ASSERT_TRUE(window.shown());
  window.Activate();
  ASSERT_TRUE(WaitUntil([&] { return window.Focus() == window.Control(form::kPctMain); }));
  for (const form::Control* next :
       {&form::kMemo1, &form::kMemo2, &form::kBtnTransition, &form::kPctMain}) {
    window.Press(VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return window.Focus() == window.Control(*next); })) << next->name;
  }
  window.Press(VK_TAB, VK_SHIFT);
  EXPECT_TRUE(WaitUntil([&] { return window.Focus() == window.Control(form::kBtnTransition); }));

  window.Press(VK_TAB, VK_SHIFT);  // Memo2, empty
  ASSERT_TRUE(WaitUntil([&] { return window.Focus() == window.Control(form::kMemo2); }));
  window.Press(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return window.Text(form::kMemo2) == L"\r\n"; }));
  window.Press(VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return window.Focus() == window.Control(form::kBtnTransition); }));
  window.Press(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return window.Text(form::kMemo2) == kSampleInEnglish; }))
      << Utf8(window.Text(form::kMemo2));

  // On the help page, Tab goes from the tab strip to the help text.
  window.Press(VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return window.Focus() == window.Control(form::kPctMain); }));
  window.Press(VK_RIGHT);
  ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(window.Control(form::kMemo3)); }));
  window.Press(VK_TAB);
  EXPECT_TRUE(WaitUntil([&] { return window.Focus() == window.Control(form::kMemo3); }));
}

struct FailureCase {
  const char* name;
  const char* keyTable;  // nullptr: no key.txt at all
  const char* message;   // UTF-8; "<key.txt>" stands for the table's path
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class Win32WindowFailure : public testing::TestWithParam<FailureCase> {};

// A failure shows the error box: the application's title, the stop icon,
// OK alone, the message as a sentence. The result box keeps what it held,
// the window goes on, and the next press reads the tables afresh.
TEST_P(Win32WindowFailure, ShowsTheErrorBoxAndChangesNothing) {
  const FailureCase& failure = GetParam();
  const WindowFolder folder;
  if (failure.keyTable == nullptr) {
    folder.Remove("key.txt");
  } else {
    folder.Write("key.txt", failure.keyTable);
  }
  const RunningWindow window(folder.executable());
  ASSERT_TRUE(window.shown());
  window.Activate();
  window.TypeInto(form::kMemo2, L"kept");

  const HWND button = window.Control(form::kBtnTransition);
  window.Click(button);
  const SeenBox box = window.AnswerErrorBox();
  EXPECT_EQ(Utf8(box.caption), form::kApplicationTitle);
  std::wstring message = Wide(failure.message);
  if (const std::size_t at = message.find(L"<key.txt>"); at != std::wstring::npos) {
    message.replace(at, 9, folder.file("key.txt").wstring());
  }
  EXPECT_EQ(Utf8(box.text), Utf8(message));
  EXPECT_TRUE(box.stopIcon);
  EXPECT_EQ(box.buttons, std::vector<std::wstring>{L"OK"});

  EXPECT_EQ(window.Text(form::kMemo2), L"kept");
  EXPECT_TRUE(WaitUntil([&] { return window.Focus() == button; }));
  folder.Write("key.txt", "0中国 China\n");
  window.TypeInto(form::kMemo1, L"中国");
  window.Click(button);
  EXPECT_TRUE(WaitUntil([&] { return window.Text(form::kMemo2) == L"China"; }))
      << Utf8(window.Text(form::kMemo2));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Win32WindowFailure,
    testing::Values(FailureCase{"MissingKeyTable", nullptr, "Cannot open file <key.txt>."},
                    FailureCase{"MalformedKeyLine", "1区 District\nx中国 China\n",
                                "'x' is not a valid integer value."}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
