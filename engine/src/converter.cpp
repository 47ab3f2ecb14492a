#include "addr2en/converter.h"

#include <utility>
#include <vector>

#include "addr2en/text.h"

namespace addr2en {

std::string CapitalizeFirst(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] -= 'a' - 'A';
  return text;
}

std::string HanziToPinyin(const std::string& pyPath, const std::string& text) {
  return PinyinTable::Load(pyPath).Transliterate(text);
}

const PinyinTable& LazyPinyinTable::Get() {
  if (!table_) table_.emplace(PinyinTable::Load(path_));
  return *table_;
}

std::string ConvertAddress(const KeywordTable& keywords, LazyPinyinTable& pinyin,
                           std::string_view address) {
  if (address.empty()) return {};
  keywords.CheckWellFormed();

  // Pieces are written one after the other into one buffer and joined in
  // reverse at the end, so a long address costs no repeated prepending.
  std::string buffer;
  std::vector<std::pair<std::size_t, std::size_t>> pieces;  // offset, length
  std::size_t begin = 0;
  std::size_t end = address.size();
  while (begin < end) {
    const std::string_view rest = address.substr(begin, end - begin);
    const std::size_t pieceStart = buffer.size();
    const auto match = keywords.FindFirst(rest);
    if (!match) {
      pinyin.Get().AppendTransliteration(rest, buffer);
      pieces.emplace_back(pieceStart, buffer.size() - pieceStart);
      break;
    }
    const KeywordLine& line = keywords.Lines()[match->line];
    const std::string_view before = rest.substr(0, match->position);
    switch (line.kind) {
      case kkReplace:
        buffer += line.term;
        break;
      case kkTermAfter:
        pinyin.Get().AppendTransliteration(before, buffer);
        buffer += ' ';
        buffer += line.term;
        break;
      case kkTermBefore:
        buffer += line.term;
        buffer += ' ';
        pinyin.Get().AppendTransliteration(before, buffer);
        break;
      default:
        // Kinds 3-9 consume their keyword and the text before it and make an
        // empty piece; repeating the previous piece would duplicate text.
        break;
    }
    pieces.emplace_back(pieceStart, buffer.size() - pieceStart);

    begin += match->position + line.keyword.size();
    while (begin < end && IsTrimByte(static_cast<unsigned char>(address[begin]))) ++begin;
    while (end > begin && IsTrimByte(static_cast<unsigned char>(address[end - 1]))) --end;
  }

  // Empty pieces joined while nothing has been built add nothing; after that
  // every piece goes in front of the others, with a comma.
  std::size_t first = 0;
  while (first < pieces.size() && pieces[first].second == 0) ++first;
  std::string result;
  result.reserve(buffer.size() + pieces.size());
  for (std::size_t k = pieces.size(); k > first; --k) {
    const auto [offset, length] = pieces[k - 1];
    // Runs of commas, from the joins or from the address, collapse to one.
    for (std::size_t i = offset; i < offset + length; ++i) {
      if (buffer[i] == ',' && !result.empty() && result.back() == ',') continue;
      result += buffer[i];
    }
    if (k - 1 > first && (result.empty() || result.back() != ',')) result += ',';
  }
  return result;
}

std::string AddressToEnglish(const std::string& pyPath, const std::string& keyPath,
                             const std::string& address) {
  const KeywordTable keywords = KeywordTable::Load(keyPath);
  LazyPinyinTable pinyin(pyPath);
  return ConvertAddress(keywords, pinyin, address);
}

}  // namespace addr2en
