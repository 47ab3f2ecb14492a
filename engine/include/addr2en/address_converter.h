#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addr2en/keyword_table.h"

namespace addr2en {

class LazyPinyinTable;

// What one pass of a conversion did, for a reader who wants to know why an
// address came out as it did.
struct PassTrace {
  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
  std::size_t line = kNoLine;  // index into KeywordTable::Lines() of the winner; kNoLine: none
  std::string before;          // the text before the keyword (with no winner: all that was left)
  std::vector<std::string> parts;  // the parts the pass made, in the order of the English
};

struct ConversionTrace {
  std::string postcode;  // the trailing postcode taken off, in ASCII digits; empty: none
  std::vector<PassTrace> passes;
};

// Converts addresses with tables already loaded, keeping its working buffers
// from one address to the next, so that a batch of millions of addresses
// allocates nothing per address once the buffers have grown.
class AddressConverter {
 public:
  AddressConverter(const KeywordTable& keywords, LazyPinyinTable& pinyin) noexcept
      : keywords_(keywords), pinyin_(pinyin) {}

  // Appends the English of `address` to `out`: the address is cut at the
  // keyword that begins first in what is left; each piece is put in front of
  // those made before, joined by ","; runs of commas collapse to one. An
  // empty address appends nothing. Raises EConvertError (malformed keyword
  // line, non-empty address only) and EFOpenError (pinyin table, at the
  // first piece that needs it), in that order; `out` is then unchanged.
  // Kinds 3-6 make parts of their own (see TKeywordKind); a trailing postcode
  // (six digits) is taken off first and put after the largest unit that is
  // not the country. With `trace`, what each pass did is recorded there.
  void Append(std::string_view address, std::string& out, ConversionTrace* trace = nullptr);

 private:
  // Short copies are made sixteen bytes at a time, so both ends of a copy
  // have this much room: the buffers are grown by it, and the table texts a
  // copy may come from reserve it.
  static constexpr std::size_t kSlack = kTermSlack;
  static char* Copy(char* to, const char* from, std::size_t count) noexcept {
    if (count <= kSlack) {
      std::memcpy(to, from, kSlack);
    } else {
      std::memcpy(to, from, count);
    }
    return to + count;
  }

  // Room for `bytes` more bytes after the pieces written so far, and kSlack
  // beyond them.
  char* Room(std::size_t bytes) {
    if (capacity_ - size_ < bytes + kSlack) Grow(bytes + kSlack);
    return pieceText_.get() + size_;
  }
  void Grow(std::size_t bytes);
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
  void AppendPinyin(std::string_view text);
  // A part of its own: pinyin of `text` trimmed, or nothing when that is empty.
  void AppendPinyinPart(std::string_view text);
  void EndPart(std::size_t start) { pieces_.emplace_back(start, size_ - start); }

  const KeywordTable& keywords_;
  LazyPinyinTable& pinyin_;
  // Every piece, in pass order. A plain buffer: growing it writes nothing.
  std::unique_ptr<char[]> pieceText_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::vector<std::pair<std::size_t, std::size_t>> pieces_;  // offset, length
};

}  // namespace addr2en
