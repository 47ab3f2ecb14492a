#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "addr2en/converter.h"
#include "temp_dir.h"

namespace addr2en::test {

// What `converter` makes of `address` alone.
inline std::string Converted(Converter& converter, std::string_view address) {
  std::string english;
  converter.Append(address, english);
  return english;
}

// GBK (GB18030) bytes of UTF-8 text, so tests can be written in Chinese.
std::string Gbk(std::string_view utf8);

// The outcome of running a program.
struct RunResult {
  int status = -1;  // exit status, 128 + signal, or -1 when it had to be killed
  std::string out;
  std::string err;
};

// Where the standard output of a program goes.
enum class Stdout {
  kFile,        // a file, read back into RunResult::out
  kClosed,      // there is none
  kReaderGone,  // a pipe whose reading end was closed before the program started
  kFull,        // a device that is always full; only where the system has one
};

// Whether the system has a device that is always full (Stdout::kFull).
bool HasFullDevice();

// Runs `argv` (no shell; UTF-8) with `input` on standard input and standard
// output as `out` says. A program still running after 60 seconds is killed.
RunResult Run(const std::vector<std::string>& argv, std::string_view input,
              Stdout out = Stdout::kFile);

// Keeps this process from reading the file at `path` (UTF-8) while the
// object lives: no read permission on POSIX systems; on Windows another
// handle holds it open for writing, which a reader that shares reading only
// is refused.
class ReadLock {
 public:
  explicit ReadLock(const std::string& path);
  ~ReadLock();
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;

  // Why the file can be read all the same (running as root), or empty.
  const std::string& skipReason() const { return skipReason_; }

 private:
  std::string path_;
  std::string skipReason_;
  void* handle_ = nullptr;
};

// Things in `dir` that can be opened by name but are no regular file, each
// with the path that names it: a FIFO, a dangling link and a device on
// POSIX systems; a named pipe whose server waits for a client, the null
// device and the console on Windows. A FIFO or pipe that a reader opens is
// served, so that a read that waits on one ends and fails the test instead
// of hanging it. They last as long as the object.
class NonFiles {
 public:
  explicit NonFiles(const std::filesystem::path& dir);
  ~NonFiles();
  NonFiles(const NonFiles&) = delete;
  NonFiles& operator=(const NonFiles&) = delete;

  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
  struct Server;
  Server* server_;
};

}  // namespace addr2en::test
