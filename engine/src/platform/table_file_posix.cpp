/*
 * Opens a table file with open and fstat, accepting only a regular file and recording its size,
 * then reads it in chunks on demand.
 */
#include "../table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "addr2en/errors.h"

namespace addr2en::detail {

TableFile::TableFile(const std::string& path)
    : path_(path), handle_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
  const int fd = static_cast<int>(handle_);
  struct stat status {};
  // A FIFO or device fails the S_ISREG test; O_NONBLOCK keeps the open itself from hanging on one.
  if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    if (fd >= 0) ::close(fd);
    throw EFOpenError(path);
  }
  size_ = static_cast<std::size_t>(status.st_size);
}

TableFile::~TableFile() { ::close(static_cast<int>(handle_)); }

std::size_t TableFile::Read(char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(handle_), into, room);
    // A read interrupted by a signal (EINTR) is retried.
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw EFOpenError(path_);
  }
}

}  // namespace addr2en::detail
