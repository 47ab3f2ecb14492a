#include "addr2en/converter.h"

#include "addr2en/address_converter.h"

namespace addr2en {

std::string CapitalizeFirst(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] -= 'a' - 'A';
  return text;
}

std::string HanziToPinyin(const std::string& pyPath, const std::string& text) {
  return PinyinTable::Load(pyPath, BytePairSet(text)).Transliterate(text);
}

void LazyPinyinTable::Load() {
  const std::lock_guard<std::mutex> lock(loading_);
  if (table_) return;
  table_.emplace(needed_ ? PinyinTable::Load(path_, *needed_) : PinyinTable::Load(path_));
  loaded_.store(true, std::memory_order_release);
}

std::string ConvertAddress(const KeywordTable& keywords, LazyPinyinTable& pinyin,
                           std::string_view address) {
  std::string result;
  AddressConverter(keywords, pinyin).Append(address, result);
  return result;
}

std::string AddressToEnglish(const std::string& pyPath, const std::string& keyPath,
                             const std::string& address) {
  // Every piece of the address, and every keyword that can match it, is
  // made of its byte pairs: the tables are read whole, but only what the
  // address can use is indexed.
  const BytePairSet occurring(address);
  const KeywordTable keywords = KeywordTable::Load(keyPath, occurring, address);
  LazyPinyinTable pinyin(pyPath, occurring);
  return ConvertAddress(keywords, pinyin, address);
}

}  // namespace addr2en
