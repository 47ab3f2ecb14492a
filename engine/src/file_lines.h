#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "line_scan.h"
#include "table_file.h"

namespace addr2en::detail {

// The end of the line that starts at `begin` in `text`, where `limit` is the
// start of the next line or the end of the text: one break before `limit`
// (CR LF, CR or LF) is not part of the line.
inline std::size_t LineEnd(std::string_view text, std::size_t begin, std::size_t limit) noexcept {
  std::size_t end = limit;
  if (end > begin && (text[end - 1] == '\n' || text[end - 1] == '\r')) {
    --end;
    if (text[end] == '\n' && end > begin && text[end - 1] == '\r') --end;
  }
  return end;
}

// Calls onLine(text, begin, limit) for every line of the table file at
// `path`, in order, by the line-list rules (the text ends at its first NUL;
// a line ends at CR LF, a lone CR or a lone LF; one break at the very end
// adds no line): the line starts at text[begin], and LineEnd(text, begin,
// limit) is its end; bytes up to text.size() may be read. The file is read
// in blocks into one small buffer that stays in the cache, so a conversion
// that needs a few lines of a large table pays for the reading and a look
// at the first bytes of each line, not for a buffer of the whole file.
// `text` is valid during the call only. Raises EFOpenError as ReadTableFile
// does.
template <class OnLine>
void ForEachFileLine(const std::string& path, OnLine&& onLine) {
  TableFile file(path);
  std::size_t capacity = std::size_t{1} << 16;
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t have = 0;  // bytes in the buffer: an unfinished line, then new ones
  bool ended = false;
  while (!ended) {
    if (have == capacity) {  // a line longer than the buffer
      auto grown = std::make_unique_for_overwrite<char[]>(capacity * 2);
      std::memcpy(grown.get(), buffer.get(), have);
      buffer = std::move(grown);
      capacity *= 2;
    }
    const std::size_t got = file.Read(buffer.get() + have, capacity - have);
    if (got == 0) ended = true;
    if (const void* nul = std::memchr(buffer.get() + have, '\0', got)) {
      have = static_cast<std::size_t>(static_cast<const char*>(nul) - buffer.get());
      ended = true;
    } else {
      have += got;
    }
    const std::string_view text(buffer.get(), have);
    // Each line start ends the line before it; the last line is finished
    // only at the end of the text, since its break (or the LF of a CR LF)
    // may still be to come.
    std::size_t last = std::string_view::npos;
    ForEachLineStarts(text, [&](const std::uint32_t* starts, std::size_t count) {
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t next = starts[k];
        if (last != std::string_view::npos) onLine(text, last, next);
        last = next;
      }
    });
    if (last == std::string_view::npos) {
      have = 0;  // no line: an empty text
      continue;
    }
    if (ended) {
      onLine(text, last, have);
    } else {
      std::memmove(buffer.get(), buffer.get() + last, have - last);
      have -= last;
    }
  }
}

}  // namespace addr2en::detail
