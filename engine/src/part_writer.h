#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_table.h"
#include "lazy_pinyin_table.h"

namespace addr2en::detail {

// What a part is to placing the postcode (place.h), which goes after a term
// part and never after the text that merely stood before a keyword.
enum class PartRole : unsigned char {
  kText,     // text before a keyword, smaller units of a term, an empty part
  kTerm,     // the part a pass made of its keyword line, or of a rest with no keyword; a
             // place glued in front of a name, a name with a number glued to it
  kCountry,  // the term part of a country line (kind 6)
  kPostcode,
};

struct Part {
  std::uint64_t offset;  // into the writer's bytes
  // The role in two bits keeps a part as small as two offsets: a long
  // address makes a part every few bytes, all held until the join. 62 bits
  // of length hold any part on 32- and 64-bit systems alike.
  std::uint64_t length : 62;
  std::uint64_t role : 2;  // a PartRole

  PartRole Role() const noexcept { return static_cast<PartRole>(role); }
};

// The parts of one address, in pass order, and the result they join into.
// Their bytes go one after the other into one buffer and are joined in
// reverse at the end (the English begins with the last pass), so a long
// address costs no repeated prepending. The buffer is kept from one address
// to the next: a batch allocates nothing per address once it has grown.
class PartWriter {
 public:
  explicit PartWriter(LazyPinyinTable& pinyin) noexcept : pinyin_(pinyin) {}

  // Starts the parts of another address.
  void Clear() noexcept {
    size_ = 0;
    partStart_ = 0;
    parts_.clear();
  }

  // Add to the part under way.
  void AppendBytes(std::string_view bytes) {
    // Before the first growth there is no buffer, and memcpy must not be
    // given a null pointer even for no bytes.
    if (bytes.empty()) return;
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void AppendBlank() {
    *Room(1) = ' ';
    ++size_;
  }
  // Pinyin of `text` (PinyinTable::TransliterateInto). The pinyin table is
  // read here the first time a conversion needs it, so its EFOpenError
  // comes from here.
  void AppendPinyin(std::string_view text) {
    const PinyinTable& table = pinyin_.Get();
    char* const start = Room(table.MaxTransliterationSize(text.size()));
    if (const char* end = table.TransliterateInto(text, start); end != nullptr) {
      size_ += static_cast<std::size_t>(end - start);
      return;
    }
    // A character of several readings: its word is written once per reading.
    choices_.clear();
    table.AppendTransliteration(text, choices_);
    AppendBytes(choices_);
  }

  // Ends the part under way: all written since the last part ended, maybe nothing.
  void EndPart(PartRole role) {
    parts_.push_back({partStart_, size_ - partStart_, static_cast<std::uint64_t>(role)});
    partStart_ = size_;
  }
  // A part of its own: pinyin of `text` trimmed; no part when that is empty.
  void AppendPinyinPart(std::string_view text, PartRole role = PartRole::kText);

  // Puts `prefix` in front of the last part and `suffix` after it, when it
  // is the last thing written (no part under way). False, with nothing
  // changed, when there is no such part.
  bool WrapLastPart(std::string_view prefix, std::string_view suffix);

  // A part holding `bytes`, put at `index` of the parts.
  void InsertPart(std::size_t index, std::string_view bytes, PartRole role);

  const std::vector<Part>& Parts() const noexcept { return parts_; }
  std::string_view TextOf(const Part& part) const noexcept {
    return {text_.get() + part.offset, static_cast<std::size_t>(part.length)};
  }

  // Appends the result to `out`: the parts from last to first, joined by
  // ",". Empty parts at the end of the English add nothing; runs of commas,
  // from the joins or from the parts, collapse to one.
  void JoinInto(std::string& out) const;

 private:
  // Short copies are made sixteen bytes at a time, so both ends of a copy
  // have this much room: the buffers are grown by it, and the table texts a
  // copy may come from (keyword terms, pinyin readings) reserve it.
  static constexpr std::size_t kSlack = kTermSlack;
  static char* Copy(char* to, const char* from, std::size_t count) noexcept {
    if (count <= kSlack) {
      std::memcpy(to, from, kSlack);
    } else {
      std::memcpy(to, from, count);
    }
    return to + count;
  }

  // Room for `bytes` more bytes after those written so far, and kSlack beyond them.
  char* Room(std::size_t bytes) {
    if (capacity_ - size_ < bytes + kSlack) Grow(bytes + kSlack);
    return text_.get() + size_;
  }
  void Grow(std::size_t bytes);

  LazyPinyinTable& pinyin_;
  // A plain buffer: growing it writes nothing.
  std::unique_ptr<char[]> text_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t partStart_ = 0;  // where the part under way begins
  std::vector<Part> parts_;
  std::string choices_;  // the rare spelling that offers readings to choose from
};

}  // namespace addr2en::detail
