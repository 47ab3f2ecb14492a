#include "line_list.h"

#include "table_file.h"
#include "table_lines.h"

namespace addr2en::detail {
std::string ReadTableFile(const std::string& path) {
  TableFile file(path);
  // One read of the size the file has now; a file that grows meanwhile is
  // read on to its end. The capacity left over holds the slack a keyword
  // table adds after its text, so that a table of megabytes is not copied.
  std::string bytes(file.SizeNow() + 64, '\0');
  std::size_t have = 0;
  while (const std::size_t got = file.Read(bytes.data() + have, bytes.size() - have)) {
    have += got;
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
  }
  bytes.resize(have);
  return bytes;
}

LineList LineList::Load(const std::string& path) { return FromText(ReadTableFile(path)); }

LineList LineList::FromText(std::string text) {
  LineList list;
  list.text_ = std::move(text);
  const std::string_view all = list.text_;
  ForEachLine(all, [&](std::string_view line) {
    list.lines_.emplace_back(static_cast<std::size_t>(line.data() - all.data()), line.size());
  });
  return list;
}

}  // namespace addr2en::detail
