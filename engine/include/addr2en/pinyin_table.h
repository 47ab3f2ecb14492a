#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addr2en/line_list.h"

namespace addr2en {

// Merges a further reading `reading` into the readings collected so far for
// one character: the first becomes the collection; a reading that neither
// contains nor lies inside the collection is appended after one blank; one
// that contains the whole collection replaces it; one inside it is dropped.
// "Contains" is a byte search, so "hu" lies inside "huo"; an empty reading
// lies in nothing, so it appends a lone blank once something is collected.
void MergeReading(std::string& collected, std::string_view reading);

// The pinyin table, indexed by two-byte character. A line belongs to the
// character of its first two bytes; its reading is the rest of the line
// trimmed of 0x00-0x20. Each character's readings are merged once, in file
// order; a collection holding a blank is shown in parentheses.
class PinyinTable {
 public:
  static PinyinTable Load(const std::string& path);
  static PinyinTable FromLines(const LineList& lines);

  // What the two-byte character lead/trail contributes, or nullptr when no
  // line of the table belongs to it.
  const std::string* Find(unsigned char lead, unsigned char trail) const noexcept {
    const std::uint32_t slot = index_[(static_cast<unsigned>(lead) << 8) | trail];
    return slot == 0 ? nullptr : &contributions_[slot - 1];
  }

  // Spells `text`: every two-byte character the table lists becomes its
  // contribution, every other character (one-byte, four-byte, two-byte
  // without a line) is copied; characters never split. The first byte of
  // the result is capitalised when it is a-z. Appends to `out`.
  void AppendTransliteration(std::string_view text, std::string& out) const;
  std::string Transliterate(std::string_view text) const;

 private:
  PinyinTable();
  std::vector<std::uint32_t> index_;  // 65536 slots: 0 = no line, else 1 + contribution
  std::vector<std::string> contributions_;
};

}  // namespace addr2en
