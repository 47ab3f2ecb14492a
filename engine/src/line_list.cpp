#include "addr2en/line_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "addr2en/errors.h"
#include "line_scan.h"

namespace addr2en {
namespace {

// Closes the descriptor on every way out.
class FileHandle {
 public:
  explicit FileHandle(int fd) noexcept : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ReadTableFile(const std::string& path) {
  // Non-blocking, so that opening a FIFO cannot hang; only a regular file is
  // a table (a folder cannot be read, a FIFO or a device might never end).
  const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    throw EFOpenError(path);
  }
  // One read of the size the file has now; a file that grows meanwhile is
  // read on to its end.
  std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got = ::read(file.get(), bytes.data() + have, bytes.size() - have);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EFOpenError(path);
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  bytes.resize(have);
  return bytes;
}

LineList LineList::Load(const std::string& path) { return FromText(ReadTableFile(path)); }

LineList LineList::FromText(std::string text) {
  LineList list;
  list.text_ = std::move(text);
  detail::ScanLines<false>(list.text_, [&](std::size_t begin, std::size_t end, std::size_t) {
    list.lines_.emplace_back(begin, end - begin);
  });
  return list;
}

}  // namespace addr2en
