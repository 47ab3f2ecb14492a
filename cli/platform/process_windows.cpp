#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "addr2en/platform.h"
#include "process.h"

namespace addr2en::cli::platform {

std::vector<std::string> StartProcess(int, char**) {
  // Text mode would end the input at byte 0x1A and write CR LF for LF.
  for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  // The C runtime's argv is in the ANSI code page, which cannot hold every
  // character: take the command line as Windows keeps it, in UTF-16.
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(addr2en::platform::Utf8(wide[i]));
  ::LocalFree(wide);
  return args;
}

bool ArgumentsAreUnicode() { return true; }

bool ReaderWentAway(int error) {
  // The C runtime gives EINVAL for a pipe whose reading end is closed; the
  // system's own error says what happened.
  const DWORD system = ::GetLastError();
  return error == EPIPE || system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE;
}

std::FILE* OpenToRead(const std::string& path) {
  // The C runtime's narrow names are in the ANSI code page: open by the
  // UTF-16 name instead.
  std::wstring wide;
  if (!path.empty() && path.size() < 0x7fffffff) {
    const int size = static_cast<int>(path.size());
    const int length =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (length > 0) {
      wide.resize(static_cast<std::size_t>(length));
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length);
    }
  }
  if (wide.empty() || wide.find(L'\0') != std::wstring::npos) {
    errno = ENOENT;
    return nullptr;
  }
  // Windows refuses to open a folder as a file and says "access denied".
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = EISDIR;
    return nullptr;
  }
  return ::_wfopen(wide.c_str(), L"rb");
}

bool SameFile(std::FILE* a, std::FILE* b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  const auto handle = [](std::FILE* file) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
  };
  return ::GetFileType(handle(a)) == FILE_TYPE_DISK &&
         ::GetFileInformationByHandle(handle(a), &first) &&
         ::GetFileInformationByHandle(handle(b), &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

std::size_t RegularFileSize(std::FILE* file) {
  struct _stat64 status {};
  if (::_fstat64(::_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
    return 0;
  }
  return static_cast<std::size_t>(status.st_size);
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
