#include <windows.h>

#include <algorithm>
#include <string>

#include "../table_file.h"
#include "addr2en/errors.h"

namespace addr2en::detail {
namespace {

// The UTF-16 form of a UTF-8 path, so that a folder named in any language
// opens whatever the system's ANSI code page; empty when it is not UTF-8.
std::wstring WidePath(const std::string& path) {
  if (path.empty() || path.size() > 0x7fffffff) return {};
  const int size = static_cast<int>(path.size());
  const int wide =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (wide <= 0) return {};
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, out.data(), wide);
  // A NUL inside the path would cut it short: that is no file the caller named.
  if (out.find(L'\0') != std::wstring::npos) return {};
  return out;
}

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

TableFile::TableFile(const std::string& path) : path_(path), handle_(0) {
  const std::wstring wide = WidePath(path);
  // Shared for reading only: refused while another program has it open for
  // writing. A folder cannot be opened this way; a named pipe without a
  // free instance fails at once instead of waiting.
  const HANDLE file = wide.empty()
                          ? INVALID_HANDLE_VALUE
                          : ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw EFOpenError(path);
  // Pipes, consoles and devices (NUL, CON, COM1) are no table.
  FILE_STANDARD_INFO info{};
  if (::GetFileType(file) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) ||
      info.Directory) {
    ::CloseHandle(file);
    throw EFOpenError(path);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  size_ = static_cast<std::size_t>(info.EndOfFile.QuadPart);
}

TableFile::~TableFile() { ::CloseHandle(AsHandle(handle_)); }

std::size_t TableFile::Read(char* into, std::size_t room) {
  const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
  DWORD got = 0;
  if (!::ReadFile(AsHandle(handle_), into, ask, &got, nullptr)) throw EFOpenError(path_);
  return got;
}

}  // namespace addr2en::detail
