#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "byte_pair_set.h"
#include "line_list.h"

namespace addr2en::detail {

class ReadingIndex;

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
  // Every character of the file at `path`. Raises EFOpenError.
  static PinyinTable Load(const std::string& path);
  // Only the characters that are byte pairs of `needed`; the others are left
  // out as if the file had no line for them. One conversion of a short
  // address merges a handful of characters, not the whole table.
  static PinyinTable Load(const std::string& path, const BytePairSet& needed);
  static PinyinTable FromLines(const LineList& lines);
  static PinyinTable FromText(std::string_view text, const BytePairSet* needed = nullptr);

  ~PinyinTable();
  PinyinTable(PinyinTable&&) noexcept;
  PinyinTable& operator=(PinyinTable&&) noexcept;

  // What the two-byte character lead/trail contributes, or nullptr when no
  // line of the table belongs to it.
  const std::string* Find(unsigned char lead, unsigned char trail) const noexcept {
    const std::uint32_t block = leadBlock_[lead];
    if (block == 0) return nullptr;
    const std::uint32_t slot = slots_[(block - 1) * 256 + trail];
    return slot == 0 ? nullptr : &contributions_[slot - 1];
  }

  // Spells `text`: every two-byte character the table lists becomes its
  // contribution, every other character (one-byte, four-byte, two-byte
  // without a line) is copied; characters never split. A reading that
  // begins with a, o or e, right after a character spelled with one reading
  // that ends in a letter, is preceded by an apostrophe (Xi'an). The first
  // byte of the result is capitalised when it is a-z. Appends to `out`.
  //
  // A character of several readings offers the choice for its whole word
  // (a run of listed Chinese characters): the word once per reading,
  // between blanks in parentheses, `(Zhongya Chongya)` for 重崖, each
  // capitalised when the word begins the text; a reader picks a word, not
  // a syllable. A word whose characters would make more than
  // kMostWordChoices such words shows each character's readings in its
  // place instead, `(zhong chong)(xing hang)`, no apostrophe next to them.
  void AppendTransliteration(std::string_view text, std::string& out) const;
  std::string Transliterate(std::string_view text) const;

  static constexpr std::size_t kMostWordChoices = 4;

  // The same, written from `out` on, which must have room for
  // MaxTransliterationSize(text.size()) bytes; returns the end of what was
  // written, or nullptr (having written an unspecified part) when `text`
  // holds a character of several readings: such text is spelled by
  // AppendTransliteration. For callers that keep their own buffers.
  std::size_t MaxTransliterationSize(std::size_t textSize) const noexcept {
    return textSize + (textSize / 2) * (longest_ + 1) + 16;
  }
  char* TransliterateInto(std::string_view text, char* out) const noexcept;

 private:
  PinyinTable() = default;
  void AddLine(std::string_view line);
  void Finish();
  std::uint64_t SpanOf(unsigned char lead, unsigned char trail) const noexcept {
    const std::uint32_t block = leadBlock_[lead];
    return block == 0 ? 0 : spans_[(block - 1) * 256 + trail];
  }
  // Every character in its place, a collection in parentheses; no capital.
  // TransliterateInto without the capital, and nullptr at the first
  // collection when `stopAtSeveral`.
  char* SpellCharacters(std::string_view text, char* out, bool stopAtSeveral) const noexcept;
  void AppendCharacters(std::string_view text, std::string& out) const;
  // Appends the choices of a word (listed Chinese characters only) that
  // holds a character of several readings; capitalised when `first`.
  void AppendWordChoices(std::string_view word, bool first, std::string& out) const;

  // Two levels, so that a table of a few characters costs a few small blocks:
  // leadBlock_[lead] is 0 or 1 + the block of 256 trail slots; a slot is 0
  // (no line) or 1 + the index of the character's contribution.
  std::array<std::uint32_t, 256> leadBlock_{};
  std::vector<std::uint32_t> slots_;
  std::vector<std::string> contributions_;
  // The contributions again, end to end with room to copy sixteen bytes from
  // any of them, and for each slot of slots_ where its contribution lies
  // (offset << 32 | flags | length + 1; 0: no line), so that the
  // transliteration loop reaches the bytes in one step from the slot. A
  // reading of half a gigabyte or more is beyond what a table file holds.
  static constexpr std::uint64_t kSpanLength = 0x1FFFFFFF;
  static constexpr std::uint64_t kSpanSeveral = 0x20000000;     // readings in parentheses
  static constexpr std::uint64_t kSpanVowelStart = 0x40000000;  // begins with a, o or e
  static constexpr std::uint64_t kSpanLetterEnd = 0x80000000;   // one reading, ends in a letter
  std::string packed_;
  std::vector<std::uint64_t> spans_;
  std::size_t longest_ = 0;
  // While lines are added: an index beside each collection grown large, by
  // contribution (merging a line into a large collection would otherwise
  // read all of it).
  std::unordered_map<std::uint32_t, std::unique_ptr<ReadingIndex>> indexes_;
};

// Spells `text` in pinyin with the table at `pyPath`, read afresh for this
// call (also for an empty text, so a missing table always fails), as
// PinyinTable::Transliterate does. Raises EFOpenError.
std::string HanziToPinyin(const std::string& pyPath, const std::string& text);

}  // namespace addr2en::detail
