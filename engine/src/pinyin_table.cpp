#include "addr2en/pinyin_table.h"

#include "addr2en/gbk.h"
#include "addr2en/text.h"

namespace addr2en {

void MergeReading(std::string& collected, std::string_view reading) {
  if (collected.empty()) {
    collected.assign(reading);
  } else if (!Contains(collected, reading) && !Contains(reading, collected)) {
    collected += ' ';
    collected += reading;
  } else if (Contains(reading, collected)) {
    collected.assign(reading);
  }
  // Otherwise the reading already lies inside the collection.
}

PinyinTable::PinyinTable() : index_(65536, 0) {}

PinyinTable PinyinTable::Load(const std::string& path) { return FromLines(LineList::Load(path)); }

PinyinTable PinyinTable::FromLines(const LineList& lines) {
  PinyinTable table;
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    const std::string_view line = lines[i];
    if (line.size() < 2) continue;
    const unsigned key =
        (static_cast<unsigned char>(line[0]) << 8) | static_cast<unsigned char>(line[1]);
    std::uint32_t& slot = table.index_[key];
    if (slot == 0) {
      table.contributions_.emplace_back();
      slot = static_cast<std::uint32_t>(table.contributions_.size());
    }
    MergeReading(table.contributions_[slot - 1], Trimmed(line.substr(2)));
  }
  for (std::string& contribution : table.contributions_) {
    if (contribution.find(' ') != std::string::npos) contribution = '(' + contribution + ')';
  }
  return table;
}

void PinyinTable::AppendTransliteration(std::string_view text, std::string& out) const {
  const std::size_t first = out.size();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    const std::string* contribution = length == 2 ? Find(static_cast<unsigned char>(text[i]),
                                                         static_cast<unsigned char>(text[i + 1]))
                                                  : nullptr;
    // A character the table does not list is kept as it is, never dropped.
    if (contribution != nullptr) {
      out += *contribution;
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  if (out.size() > first && out[first] >= 'a' && out[first] <= 'z') out[first] -= 'a' - 'A';
}

std::string PinyinTable::Transliterate(std::string_view text) const {
  std::string out;
  out.reserve(text.size() * 3);
  AppendTransliteration(text, out);
  return out;
}

}  // namespace addr2en
