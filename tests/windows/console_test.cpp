// addr2en.exe writing to a console, as in a command prompt: what the
// console shows, read back from its screen, and the console's code pages,
// which the program changes for its run only. Wine makes a console only
// where there is a display (scripts/test-windows gives it a virtual one);
// without, the tests are skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"
#include "window_text.h"

namespace {

using addr2en::test::Gbk;
using addr2en::test::TempDir;

using addr2en::win32::Utf8;
using addr2en::win32::Wide;

HANDLE OpenConsole(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, OPEN_EXISTING, 0, nullptr);
}

// A console of this test's own, its screen cleared before each run.
class ConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    ::FreeConsole();
    if (!::AllocConsole() || ::GetConsoleOutputCP() == 0) {
      GTEST_SKIP() << "no console can be made here (under Wine: no display)";
    }
    output_ = OpenConsole(L"CONOUT$");
    input_ = OpenConsole(L"CONIN$");
    ASSERT_NE(output_, INVALID_HANDLE_VALUE);
    ASSERT_NE(input_, INVALID_HANDLE_VALUE);
    tables_.Write("key.txt", Gbk("1市 City\n1区 District\n1路 Road\n2号 No.\n"));
    tables_.Write("py.txt", Gbk("北bei\n京jing\n海hai\n淀dian\n青qing\n松song\n"));
  }
  void TearDown() override {
    for (const HANDLE handle : {output_, input_}) {
      if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
    ::FreeConsole();
  }

  // Runs addr2en.exe with `args` in the folder of the tables, its standard
  // streams the console; returns its exit status.
  DWORD Run(const std::vector<std::string>& args) {
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    ::GetConsoleScreenBufferInfo(output_, &screen);
    DWORD written = 0;
    const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    ::FillConsoleOutputCharacterW(output_, L' ', cells, COORD{0, 0}, &written);
    ::SetConsoleCursorPosition(output_, COORD{0, 0});

    std::wstring commandLine = L"\"" + Wide(ADDR2EN_BINARY) + L"\"";
    for (const std::string& arg : args) commandLine += L" \"" + Wide(arg) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input_;
    startup.hStdOutput = output_;
    startup.hStdError = output_;
    PROCESS_INFORMATION process{};
    const std::wstring folder = tables_.path().wstring();
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          folder.c_str(), &startup, &process)) {
      ADD_FAILURE() << "cannot start addr2en.exe";
      return 255;
    }
    DWORD status = 255;
    if (::WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
      ::GetExitCodeProcess(process.hProcess, &status);
    } else {
      ADD_FAILURE() << "addr2en.exe did not end";
      ::TerminateProcess(process.hProcess, 1);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
  }

  // The lines the console shows, blanks at their ends taken off, up to the
  // last that is not empty.
  std::vector<std::wstring> Screen() const {
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    ::GetConsoleScreenBufferInfo(output_, &screen);
    std::vector<std::wstring> lines;
    for (SHORT row = 0; row < screen.dwSize.Y && row < 50; ++row) {
      std::wstring line(static_cast<std::size_t>(screen.dwSize.X), L' ');
      DWORD read = 0;
      ::ReadConsoleOutputCharacterW(output_, line.data(), static_cast<DWORD>(line.size()),
                                    COORD{0, row}, &read);
      line.resize(read);
      line.erase(line.find_last_not_of(L' ') + 1);
      lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  HANDLE output_ = nullptr;
  HANDLE input_ = nullptr;
  TempDir tables_;
};

struct ConsoleCase {
  const char* name;
  UINT codePage;  // the console's, before the run
  std::vector<std::string> args;
  DWORD status;
  std::vector<std::string> shown;  // UTF-8
};

void PrintTo(const ConsoleCase& c, std::ostream* out) { *out << c.name; }

class ConsoleOutput : public ConsoleTest, public testing::WithParamInterface<ConsoleCase> {};

// What the console shows is the text, whatever its code page was; the code
// pages are given back at the end of the run.
TEST_P(ConsoleOutput, ShowsTheTextAndKeepsTheCodePages) {
  const ConsoleCase& c = GetParam();
  ASSERT_TRUE(::SetConsoleOutputCP(c.codePage));
  ASSERT_TRUE(::SetConsoleCP(c.codePage));
  EXPECT_EQ(Run(c.args), c.status);
  std::vector<std::string> shown;
  for (const std::wstring& line : Screen()) shown.push_back(Utf8(line));
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(::GetConsoleOutputCP(), c.codePage);
  EXPECT_EQ(::GetConsoleCP(), c.codePage);
}

const std::vector<std::string> kTables = {"--py", "py.txt", "--key", "key.txt"};

std::vector<std::string> With(std::vector<std::string> args) {
  args.insert(args.begin(), kTables.begin(), kTables.end());
  return args;
}

// Under Wine, bytes above 0x7F that a program writes to a console through
// the C runtime do not show as the console's code page says (written with
// WriteFile they do), so the results here are ASCII; the Chinese is in the
// addresses, which reach the program as Unicode.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleOutput,
    testing::Values(ConsoleCase{"Utf8OnAGbkConsole",
                                936,
                                With({"北京市海淀区", "青松路"}),
                                0,
                                {"Haidian District,Beijing City", "Qingsong Road"}},
                    ConsoleCase{
                        "Utf8OnAWesternConsole", 437, With({"海淀区"}), 0, {"Haidian District"}},
                    // With --encoding gbk an address argument is taken as its GBK bytes,
                    // as a GBK terminal passes it on other systems.
                    ConsoleCase{"GbkArguments",
                                936,
                                With({"--encoding", "gbk", "海淀区", "青松路"}),
                                0,
                                {"Haidian District", "Qingsong Road"}},
                    // A failure, on standard error.
                    ConsoleCase{"Failure",
                                936,
                                {"--py", "py.txt", "--key", "missing.txt", "北京"},
                                1,
                                {"addr2en: Cannot open file missing.txt."}}),
    [](const testing::TestParamInfo<ConsoleCase>& info) { return std::string(info.param.name); });

}  // namespace
