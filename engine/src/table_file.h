#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace addr2en::detail {

// A table file open for reading. Only a regular file is a table: a folder
// cannot be read, and a FIFO, a pipe, a console or a device might never end
// (the file is opened without blocking, so that opening one cannot hang
// either). Anything else raises EFOpenError with the path as the caller
// passed it. The path is bytes on POSIX systems and UTF-8 on Windows, where
// other programs may read the file meanwhile but not write it.
//
// One implementation per system, in platform/.
class TableFile {
 public:
  explicit TableFile(const std::string& path);
  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  // The size the file has now (it may still grow or shrink).
  std::size_t SizeNow() const noexcept { return size_; }

  // Reads up to `room` bytes into `into`; 0 at the end of the file. Raises
  // EFOpenError when the file cannot be read.
  std::size_t Read(char* into, std::size_t room);

 private:
  const std::string& path_;
  std::intptr_t handle_;  // a file descriptor, or a Windows HANDLE
  std::size_t size_ = 0;
};

}  // namespace addr2en::detail
