#include "part_writer.h"

#include <algorithm>

#include "text.h"

namespace addr2en::detail {

void PartWriter::Grow(std::size_t bytes) {
  const std::size_t capacity = std::max(size_ + bytes, capacity_ * 2 + 256) + kSlack;
  // Uninitialised, as growing writes nothing (a plain new[], which every
  // standard library has).
  auto grown = std::unique_ptr<char[]>(new char[capacity]);
  if (size_ > 0) std::memcpy(grown.get(), text_.get(), size_);
  text_ = std::move(grown);
  capacity_ = capacity;
}

void PartWriter::AppendPinyinPart(std::string_view text, PartRole role) {
  text = Trimmed(text);
  if (text.empty()) return;
  AppendPinyin(text);
  EndPart(role);
}

bool PartWriter::WrapLastPart(std::string_view prefix, std::string_view suffix) {
  if (parts_.empty() || partStart_ != size_ ||
      parts_.back().offset + parts_.back().length != size_) {
    return false;
  }
  Room(prefix.size());  // may move the buffer: the part is found after it
  Part& part = parts_.back();
  char* const start = text_.get() + part.offset;
  const auto length = static_cast<std::size_t>(part.length);
  if (!prefix.empty()) {
    std::memmove(start + prefix.size(), start, length);
    std::memcpy(start, prefix.data(), prefix.size());
    size_ += prefix.size();
  }
  AppendBytes(suffix);
  part.length = size_ - part.offset;
  partStart_ = size_;
  return true;
}

void PartWriter::InsertPart(std::size_t index, std::string_view bytes, PartRole role) {
  const std::size_t start = size_;
  AppendBytes(bytes);
  parts_.insert(parts_.begin() + static_cast<std::ptrdiff_t>(index),
                Part{start, size_ - start, static_cast<std::uint64_t>(role)});
  partStart_ = size_;
}

void PartWriter::JoinInto(std::string& out) const {
  // Empty parts joined while nothing has been written add nothing; after
  // that every part goes in front of the others, with a comma.
  std::size_t first = 0;
  while (first < parts_.size() && parts_[first].length == 0) ++first;
  const std::size_t outStart = out.size();
  out.resize(outStart + size_ + parts_.size() + kSlack);
  char* o = out.data() + outStart;
  const char* const text = text_.get();
  bool endsWithComma = false;  // of what this address has written so far
  // Commas inside the parts are rare: without them, parts go over whole.
  const bool commaInside = size_ > 0 && std::memchr(text, ',', size_) != nullptr;
  for (std::size_t k = parts_.size(); k > first; --k) {
    const Part& part = parts_[k - 1];
    const char* from = text + part.offset;
    const char* const stop = from + static_cast<std::size_t>(part.length);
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

}  // namespace addr2en::detail
