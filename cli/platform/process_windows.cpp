#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "process.h"

namespace addr2en::cli::platform {

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::vector<std::string> StartProcess(int, char**) {
  // Text mode would end the input at byte 0x1A and write CR LF for LF.
  for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  // The C runtime's argv is in the ANSI code page, which cannot hold every
  // character: take the command line as Windows keeps it, in UTF-16.
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8(wide[i]));
  ::LocalFree(wide);
  return args;
}

namespace {
UINT savedInputCodePage = 0;
UINT savedOutputCodePage = 0;

bool IsConsole(DWORD stdHandle) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(stdHandle), &mode) != 0;
}

void RestoreConsole() {
  if (savedInputCodePage != 0) ::SetConsoleCP(savedInputCodePage);
  if (savedOutputCodePage != 0) ::SetConsoleOutputCP(savedOutputCodePage);
}
}  // namespace

void UseUtf8Console() {
  const bool input = IsConsole(STD_INPUT_HANDLE);
  const bool output = IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE);
  if (!input && !output) return;
  // The console's code pages outlive the process: give them back at exit.
  if (input) {
    savedInputCodePage = ::GetConsoleCP();
    ::SetConsoleCP(CP_UTF8);
  }
  if (output) {
    savedOutputCodePage = ::GetConsoleOutputCP();
    ::SetConsoleOutputCP(CP_UTF8);
  }
  std::atexit(RestoreConsole);
}

}  // namespace addr2en::cli::platform
