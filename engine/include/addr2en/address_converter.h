#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addr2en/keyword_table.h"

namespace addr2en {

class LazyPinyinTable;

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
  // first piece that needs it), in that order; `out` may then hold part of
  // the result.
  void Append(std::string_view address, std::string& out);

 private:
  const KeywordTable& keywords_;
  LazyPinyinTable& pinyin_;
  std::string pieceText_;                                    // every piece, in pass order
  std::vector<std::pair<std::size_t, std::size_t>> pieces_;  // offset, length
};

}  // namespace addr2en
