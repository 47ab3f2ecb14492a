#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "line_scan.h"
#include "table_file.h"

namespace addr2en::detail {

// Calls onLines(text) for runs of whole lines of the table file at `path`,
// in order, until it returns false: each run begins at a line start and ends
// just after a break or at the end of the file, as ScanTableLines takes
// them. A table's text ends at its first NUL: that is the walk's to find. The file is read in
// blocks into one small buffer that stays in the cache, so a conversion
// that needs a few lines of a large table pays for the reading and one look
// at each block, not for a buffer of the whole file. `text` is valid during
// the call only. Returns false when onLines did. Raises EFOpenError as
// ReadTableFile does.
template <class OnLines>
bool ForEachFileLines(const std::string& path, OnLines&& onLines) {
  TableFile file(path);
  std::size_t capacity = (std::size_t{1} << 17) - 4096;
  // Uninitialised: a plain new[], which every standard library has.
  auto buffer = std::unique_ptr<char[]>(new char[capacity]);
  std::size_t have = 0;  // bytes in the buffer: an unfinished line, then new ones
  bool ended = false;
  while (!ended) {
    if (have == capacity) {  // a line longer than the buffer
      auto grown = std::unique_ptr<char[]>(new char[capacity * 2]);
      std::memcpy(grown.get(), buffer.get(), have);
      buffer = std::move(grown);
      capacity *= 2;
    }
    const std::size_t got = file.Read(buffer.get() + have, capacity - have);
    if (got == 0) ended = true;
    have += got;
    const char* const bytes = buffer.get();
    std::size_t cut = have;
    if (!ended) {
      // The run ends after the last break that is sure: a CR last may be
      // the first half of a CR LF, still to be read.
      cut = have > 0 && bytes[have - 1] == '\r' ? have - 1 : have;
      while (cut > 0 && bytes[cut - 1] != '\n' && bytes[cut - 1] != '\r') --cut;
    }
    if (cut > 0 && !onLines(std::string_view(bytes, cut))) return false;
    std::memmove(buffer.get(), buffer.get() + cut, have - cut);
    have -= cut;
  }
  return true;
}

}  // namespace addr2en::detail
