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

ReadError::ReadError(const std::string& name, int error) : ReadError(name, std::strerror(error)) {}

ReadError::ReadError(const std::string& name, const std::string& reason)
    : std::runtime_error("cannot read " + name + ": " + reason) {}

std::string ReadAll(std::FILE* in, const std::string& name, std::size_t expected) {
  // Read straight into the string, sized for what is expected and one byte
  // more (to see the end), doubled when that is not enough.
  std::string bytes(expected + 1 > (1 << 16) ? expected + 1 : 1 << 16, '\0');
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    const std::size_t got = std::fread(bytes.data() + have, 1, bytes.size() - have, in);
    have += got;
    if (got == 0) break;
  }
  if (std::ferror(in)) throw ReadError(name, errno);
  bytes.resize(have);
  return bytes;
}

std::string ReadFile(const std::string& path, std::FILE* output) {
  std::FILE* file = platform::OpenToRead(path);
  if (file == nullptr) throw ReadError(path, errno);
  // Closed however the read ends.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  if (platform::SameFile(file, output)) {
    throw ReadError(path,
                    "standard output goes to this same file (which \"> FILE\" empties before the "
                    "command starts); write the result to another file");
  }
  return ReadAll(file, path, platform::RegularFileSize(file));
}

}  // namespace addr2en::cli
