#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace addr2en::detail {

// A table file as a list of lines, in file order, every byte as in the file.
// The text ends at its first NUL byte. A line ends at CR LF, a lone CR or a
// lone LF (LF CR is two breaks); one break at the very end adds no empty line.
class LineList {
 public:
  // Reads the whole file at `path` as bytes. Anything that is not a readable
  // regular file (missing, a folder, a FIFO, no permission) raises
  // EFOpenError("Cannot open file <path>") with the path as passed.
  static LineList Load(const std::string& path);

  // Splits `text` by the rules above.
  static LineList FromText(std::string text);

  std::size_t Count() const noexcept { return lines_.size(); }
  std::string_view operator[](std::size_t index) const noexcept {
    return std::string_view(text_).substr(lines_[index].first, lines_[index].second);
  }

 private:
  std::string text_;
  std::vector<std::pair<std::size_t, std::size_t>> lines_;  // offset, length
};

// The bytes of the file at `path`, or EFOpenError as for LineList::Load.
std::string ReadTableFile(const std::string& path);

}  // namespace addr2en::detail
