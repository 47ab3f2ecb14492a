#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace addr2en {

// Base of every failure a conversion can raise. The message is the text the
// user sees; it is in the bytes of the tables and paths it quotes (GBK for
// table bytes, the caller's bytes for paths).
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table file could not be opened or read: "Cannot open file <path>", the
// path exactly as the caller passed it.
class EFOpenError : public Error {
 public:
  explicit EFOpenError(std::string path);
  const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

// A keyword line whose first byte is no kind digit:
// "'<kind text>' is not a valid integer value". The kind text is the line's
// first byte, or empty when the line is empty, has no blank, or starts with one.
class EConvertError : public Error {
 public:
  explicit EConvertError(std::string kindText);
  const std::string& kindText() const noexcept { return kindText_; }

 private:
  std::string kindText_;
};

// An operation the output cannot take (kept for front ends that have a limit).
class EInvalidOperation : public Error {
 public:
  using Error::Error;
};

// The message as the error box shows it: a closing "." is added when the last
// byte is above 0x2E (a letter, a digit, or any byte of a double-byte
// character); a message ending in ".", a blank, 0x21-0x2D or a control byte,
// and an empty message, come back unchanged.
std::string WithClosingPeriod(std::string_view message);

}  // namespace addr2en
