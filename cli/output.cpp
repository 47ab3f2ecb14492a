#include "output.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/process.h"

namespace addr2en::cli {

Output::Output(std::FILE* file) : file_(file) { buffer_.reserve(kBlock * 2); }

void Output::Write(std::string_view bytes) {
  if (bytes.size() < kBlock) {
    buffer_.append(bytes);
    if (buffer_.size() >= kBlock) Flush();
    return;
  }
  // A block or more goes out as it is, after what is waiting.
  Flush();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
}

void Output::Flush() {
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    Fail();
  }
  buffer_.clear();
  if (std::fflush(file_) != 0) Fail();
}

void Output::Fail() {
  const int error = errno;
  throw OutputError(std::string("cannot write to standard output: ") + std::strerror(error),
                    platform::ReaderWentAway(error));
}

ReadError::ReadError(const std::string& name, int error)
    : std::runtime_error("cannot read " + name + ": " + std::strerror(error)) {}

std::string ReadAll(std::FILE* in, const std::string& name) {
  std::string bytes;
  char block[1 << 16];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, in)) > 0) bytes.append(block, got);
  if (std::ferror(in)) throw ReadError(name, errno);
  return bytes;
}

std::string ReadFile(const std::string& path) {
  std::FILE* file = platform::OpenToRead(path);
  if (file == nullptr) throw ReadError(path, errno);
  // Closed however the read ends.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  return ReadAll(file, path);
}

}  // namespace addr2en::cli
