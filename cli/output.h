#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace addr2en::cli {

// Standard output could not be written (a closed pipe, a full disk).
class OutputError : public std::runtime_error {
 public:
  OutputError(const std::string& message, bool brokenPipe)
      : std::runtime_error(message), brokenPipe_(brokenPipe) {}
  bool brokenPipe() const noexcept { return brokenPipe_; }

 private:
  bool brokenPipe_;
};

// Buffered writer that reports the first failed write as OutputError.
class Output {
 public:
  explicit Output(std::FILE* file);
  void Write(std::string_view bytes);
  // The bytes not yet written, for callers that append to them in place;
  // FlushIfFull then writes them once they fill a block.
  std::string& Buffer() noexcept { return buffer_; }
  void FlushIfFull() {
    if (buffer_.size() >= kBlock) Flush();
  }
  void Flush();

  static constexpr std::size_t kBlock = 1 << 18;

 private:
  void Fail();
  std::FILE* file_;
  std::string buffer_;
};

// Input that could not be read: "cannot read <name>: <the system's reason>".
class ReadError : public std::runtime_error {
 public:
  ReadError(const std::string& name, int error);
  ReadError(const std::string& name, const std::string& reason);
};

// How messages name standard input.
inline constexpr const char* kStandardInput = "standard input";

// All bytes of `in`, which messages call `name`; `expected`, when known,
// is about how many there are. Raises ReadError.
std::string ReadAll(std::FILE* in, const std::string& name = kStandardInput,
                    std::size_t expected = 0);

// All bytes of the file at `path` (as the user gave it: bytes on POSIX
// systems, UTF-8 on Windows). Raises ReadError naming `path`, also when it
// is the file `output` writes to (a shell's "> FILE" has emptied it).
std::string ReadFile(const std::string& path, std::FILE* output);

}  // namespace addr2en::cli
