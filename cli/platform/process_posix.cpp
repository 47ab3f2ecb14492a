#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "process.h"

namespace addr2en::cli::platform {

std::vector<std::string> StartProcess(int argc, char** argv) {
  // A closed pipe is reported by the write that hits it, not by a signal.
  std::signal(SIGPIPE, SIG_IGN);
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool ArgumentsAreUnicode() { return false; }

void UseUtf8Console() {}

bool ReaderWentAway(int error) { return error == EPIPE; }

std::FILE* OpenToRead(const std::string& path) {
  // A folder opens; reading it fails with EISDIR.
  return std::fopen(path.c_str(), "rb");
}

bool SameFile(std::FILE* a, std::FILE* b) {
  struct stat first {};
  struct stat second {};
  return ::fstat(::fileno(a), &first) == 0 && ::fstat(::fileno(b), &second) == 0 &&
         S_ISREG(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::size_t RegularFileSize(std::FILE* file) {
  struct stat status {};
  if (::fstat(::fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<std::size_t>(status.st_size);
}

}  // namespace addr2en::cli::platform
