#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "addr2en/converter.h"

namespace addr2en::test {

// What `converter` makes of `address` alone.
inline std::string Converted(Converter& converter, std::string_view address) {
  std::string english;
  converter.Append(address, english);
  return english;
}

// GBK (GB18030) bytes of UTF-8 text, so tests can be written in Chinese.
std::string Gbk(std::string_view utf8);

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to the file `name` in the folder; returns its path.
  std::string Write(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// The outcome of running a program.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `argv` (no shell) with `input` on standard input.
RunResult Run(const std::vector<std::string>& argv, std::string_view input);

}  // namespace addr2en::test
