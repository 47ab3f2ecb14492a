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

// All bytes of `in`.
std::string ReadAll(std::FILE* in);

}  // namespace addr2en::cli
