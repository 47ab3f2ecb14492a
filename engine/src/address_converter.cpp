#include "address_converter.h"

#include <algorithm>

#include "pinyin_table.h"
#include "text.h"

namespace addr2en {

void AddressConverter::Grow(std::size_t bytes) {
  const std::size_t capacity = std::max(size_ + bytes, capacity_ * 2 + 256) + kSlack;
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ > 0) std::memcpy(grown.get(), pieceText_.get(), size_);
  pieceText_ = std::move(grown);
  capacity_ = capacity;
}

void AddressConverter::AppendPinyin(std::string_view text) {
  const PinyinTable& table = pinyin_.Get();
  char* const start = Room(table.MaxTransliterationSize(text.size()));
  size_ += static_cast<std::size_t>(table.TransliterateInto(text, start) - start);
}

void AddressConverter::Append(std::string_view address, std::string& out) {
  if (address.empty()) return;
  keywords_.CheckWellFormed();

  // Pieces are written one after the other into one buffer and joined in
  // reverse at the end, so a long address costs no repeated prepending.
  size_ = 0;
  pieces_.clear();
  std::size_t begin = 0;
  std::size_t end = address.size();
  while (begin < end) {
    const std::string_view rest = address.substr(begin, end - begin);
    const std::size_t pieceStart = size_;
    const auto match = keywords_.FindFirst(rest);
    if (!match) {
      AppendPinyin(rest);
      pieces_.emplace_back(pieceStart, size_ - pieceStart);
      break;
    }
    const KeywordLine& line = keywords_.Lines()[match->line];
    const std::string_view before = rest.substr(0, match->position);
    switch (line.kind) {
      case kkReplace:
        AppendBytes(line.term);
        break;
      case kkTermAfter:
        AppendPinyin(before);
        AppendBlank();
        AppendBytes(line.term);
        break;
      case kkTermBefore:
        AppendBytes(line.term);
        AppendBlank();
        AppendPinyin(before);
        break;
      default:
        // Kinds 3-9 consume their keyword and the text before it and make an
        // empty piece; repeating the previous piece would duplicate text.
        break;
    }
    pieces_.emplace_back(pieceStart, size_ - pieceStart);

    begin += match->position + line.keyword.size();
    while (begin < end && IsTrimByte(static_cast<unsigned char>(address[begin]))) ++begin;
    while (end > begin && IsTrimByte(static_cast<unsigned char>(address[end - 1]))) --end;
  }

  // Empty pieces joined while nothing has been built add nothing; after that
  // every piece goes in front of the others, with a comma. Runs of commas,
  // from the joins or from the address, collapse to one.
  std::size_t first = 0;
  while (first < pieces_.size() && pieces_[first].second == 0) ++first;
  const std::size_t outStart = out.size();
  out.resize(outStart + size_ + pieces_.size() + kSlack);
  char* o = out.data() + outStart;
  const char* const text = pieceText_.get();
  bool endsWithComma = false;  // of what this address has written so far
  // Commas inside the pieces are rare: without them, pieces go over whole.
  const bool commaInside = size_ > 0 && std::memchr(text, ',', size_) != nullptr;
  for (std::size_t k = pieces_.size(); k > first; --k) {
    const auto [offset, length] = pieces_[k - 1];
    const char* from = text + offset;
    const char* const stop = from + length;
    while (commaInside && from < stop) {
      const auto* comma = static_cast<const char*>(std::memchr(from, ',', stop - from));
      if (comma == nullptr) break;
      if (comma > from) endsWithComma = false;
      o = Copy(o, from, static_cast<std::size_t>(comma - from));
      if (!endsWithComma) *o++ = ',';
      endsWithComma = true;
      from = comma + 1;
    }
    if (stop > from) endsWithComma = false;
    o = Copy(o, from, static_cast<std::size_t>(stop - from));
    if (k - 1 > first && !endsWithComma) {
      *o++ = ',';
      endsWithComma = true;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

}  // namespace addr2en
