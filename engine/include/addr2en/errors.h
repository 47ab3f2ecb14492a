#pragma once

// The failures a conversion raises. Their messages are the text the user
// sees, in the bytes of the tables and paths they quote (GBK for table
// bytes, the caller's bytes for paths).

#include <stdexcept>
#include <string>
#include <string_view>

namespace addr2en {

// Base of every failure of a conversion.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table that is missing, unreadable or no regular file (a folder, a FIFO, a
// device): "Cannot open file <path>", the path exactly as the caller passed it.
class EFOpenError : public Error {
 public:
  explicit EFOpenError(std::string path);
  const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

// A malformed keyword line (a first byte that is no digit 0-9, or no blank):
// "'<c>' is not a valid integer value", where <c>, the kind text, is the
// line's first byte, or nothing when the line is empty, has no blank, or
// starts with one.
class EConvertError : public Error {
 public:
  explicit EConvertError(std::string kindText);
  const std::string& kindText() const noexcept { return kindText_; }

 private:
  std::string kindText_;
};

// `message` as a sentence: a closing "." is added when its last byte is above
// 0x2E (a letter, a digit, or any byte of a double-byte character); a message
// ending in ".", a blank, 0x21-0x2D or a control byte, and an empty message,
// come back unchanged.
std::string WithClosingPeriod(std::string_view message);

}  // namespace addr2en
