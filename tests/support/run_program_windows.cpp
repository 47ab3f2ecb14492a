/*
 * Runs a program for the tests on Windows: each UTF-8 argument is widened and quoted into one
 * command line, three inheritable handles on files of a temporary folder become the child's
 * standard streams, and once the child ends its exit code and the two output files are read back.
 * The parent closes its copies of the handles right after CreateProcessW, so afterwards only the
 * child holds the files open.
 */
#include <windows.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "test_support.h"

// Running a program on Windows: CreateProcessW with a command line quoted as
// the C runtime splits it, its standard streams redirected to files of a
// temporary folder.
namespace addr2en::test {
namespace {

std::wstring Wide(std::string_view utf8) {
  // An empty input must return early, since MultiByteToWideChar fails on a length of zero; the
  // first call only measures, the second fills.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int wide = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), wide);
  return out;
}

// One argument as CommandLineToArgvW and the C runtime read it back: in
// quotes when it holds a blank or a quote or is empty; backslashes doubled
// only before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  // An argument with no blank or quote goes in bare, e.g. C:\a\b stays as it is.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows: then each is doubled and one more escapes
    // the quote, so a\"b becomes a\\\"b.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

HANDLE OpenInherited(const std::filesystem::path& file, bool write) {
  // The inherit flag lets CreateProcessW, called with inheritance on, hand the handle to the
  // child; shared read and write let Slurp reopen the output files.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE handle = ::CreateFileW(file.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                      write ? CREATE_ALWAYS : OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a file of the test");
  return handle;
}

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

RunResult Run(const std::vector<std::string>& argv, std::string_view input) {
  const TempDir io;
  // The stdin file must exist before OpenInherited opens it with OPEN_EXISTING.
  io.Write("stdin", input);
  std::wstring commandLine;
  for (const std::string& arg : argv) {
    if (!commandLine.empty()) commandLine += L' ';
    AppendQuoted(commandLine, Wide(arg));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = OpenInherited(io.path() / "stdin", false);
  startup.hStdOutput = OpenInherited(io.path() / "stdout", true);
  startup.hStdError = OpenInherited(io.path() / "stderr", true);
  PROCESS_INFORMATION process{};
  // With no application name the program is the first token of the command line, and
  // CreateProcessW may write into that buffer, hence the non-const data().
  const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
  for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    ::CloseHandle(handle);
  }
  RunResult result;
  if (!started) {
    // A failed start reports 127, as the POSIX runner does.
    result.status = 127;
    return result;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  result.status = static_cast<int>(status);
  result.out = Slurp(io.path() / "stdout");
  result.err = Slurp(io.path() / "stderr");
  return result;
}

}  // namespace addr2en::test
