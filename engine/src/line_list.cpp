#include "addr2en/line_list.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "addr2en/errors.h"

namespace addr2en {

std::string ReadTableFile(const std::string& path) {
  // Only a regular file is a table: a folder cannot be read, and opening a
  // FIFO or a device would block or never end.
  std::error_code error;
  const auto status = std::filesystem::status(std::filesystem::path(path), error);
  if (error || !std::filesystem::is_regular_file(status)) throw EFOpenError(path);

  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  if (!in.is_open()) throw EFOpenError(path);
  std::string bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw EFOpenError(path);
  return bytes;
}

LineList LineList::Load(const std::string& path) { return FromText(ReadTableFile(path)); }

LineList LineList::FromText(std::string text) {
  // The text ends at its first NUL byte.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);

  LineList list;
  list.text_ = std::move(text);
  const std::string& t = list.text_;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\r' && t[i] != '\n') continue;
    list.lines_.emplace_back(lineStart, i - lineStart);
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    lineStart = i + 1;
  }
  // Text after the last break is one more line; a break at the very end adds none.
  if (lineStart < t.size()) list.lines_.emplace_back(lineStart, t.size() - lineStart);
  return list;
}

}  // namespace addr2en
