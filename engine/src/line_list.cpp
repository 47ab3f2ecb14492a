#include "addr2en/line_list.h"

#include "line_scan.h"
#include "table_file.h"

namespace addr2en {
std::string ReadTableFile(const std::string& path) {
  detail::TableFile file(path);
  // One read of the size the file has now; a file that grows meanwhile is
  // read on to its end.
  std::string bytes(file.SizeNow() + 1, '\0');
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
  detail::ScanLines<false>(list.text_, [&](std::size_t begin, std::size_t end, std::size_t) {
    list.lines_.emplace_back(begin, end - begin);
  });
  return list;
}

}  // namespace addr2en
