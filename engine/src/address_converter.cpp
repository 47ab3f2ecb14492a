#include "addr2en/address_converter.h"

#include <cstring>

#include "addr2en/converter.h"
#include "addr2en/text.h"

namespace addr2en {

void AddressConverter::Append(std::string_view address, std::string& out) {
  if (address.empty()) return;
  keywords_.CheckWellFormed();

  // Pieces are written one after the other into one buffer and joined in
  // reverse at the end, so a long address costs no repeated prepending.
  pieceText_.clear();
  pieces_.clear();
  std::size_t begin = 0;
  std::size_t end = address.size();
  while (begin < end) {
    const std::string_view rest = address.substr(begin, end - begin);
    const std::size_t pieceStart = pieceText_.size();
    const auto match = keywords_.FindFirst(rest);
    if (!match) {
      pinyin_.Get().AppendTransliteration(rest, pieceText_);
      pieces_.emplace_back(pieceStart, pieceText_.size() - pieceStart);
      break;
    }
    const KeywordLine& line = keywords_.Lines()[match->line];
    const std::string_view before = rest.substr(0, match->position);
    switch (line.kind) {
      case kkReplace:
        pieceText_ += line.term;
        break;
      case kkTermAfter:
        pinyin_.Get().AppendTransliteration(before, pieceText_);
        pieceText_ += ' ';
        pieceText_ += line.term;
        break;
      case kkTermBefore:
        pieceText_ += line.term;
        pieceText_ += ' ';
        pinyin_.Get().AppendTransliteration(before, pieceText_);
        break;
      default:
        // Kinds 3-9 consume their keyword and the text before it and make an
        // empty piece; repeating the previous piece would duplicate text.
        break;
    }
    pieces_.emplace_back(pieceStart, pieceText_.size() - pieceStart);

    begin += match->position + line.keyword.size();
    while (begin < end && IsTrimByte(static_cast<unsigned char>(address[begin]))) ++begin;
    while (end > begin && IsTrimByte(static_cast<unsigned char>(address[end - 1]))) --end;
  }

  // Empty pieces joined while nothing has been built add nothing; after that
  // every piece goes in front of the others, with a comma.
  std::size_t first = 0;
  while (first < pieces_.size() && pieces_[first].second == 0) ++first;
  const std::size_t outStart = out.size();
  const auto endsWithComma = [&] { return out.size() > outStart && out.back() == ','; };
  for (std::size_t k = pieces_.size(); k > first; --k) {
    const auto [offset, length] = pieces_[k - 1];
    // Runs of commas, from the joins or from the address, collapse to one:
    // the bytes between commas go over in one piece each.
    const char* from = pieceText_.data() + offset;
    const char* const stop = from + length;
    while (from < stop) {
      const auto* comma = static_cast<const char*>(std::memchr(from, ',', stop - from));
      if (comma == nullptr) {
        out.append(from, stop);
        break;
      }
      out.append(from, comma);
      if (!endsWithComma()) out += ',';
      from = comma + 1;
    }
    if (k - 1 > first && !endsWithComma()) out += ',';
  }
}

}  // namespace addr2en
