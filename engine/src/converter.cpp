#include "addr2en/converter.h"

#include "address_converter.h"
#include "byte_pair_set.h"
#include "keyword_table.h"
#include "lazy_pinyin_table.h"

namespace addr2en {

using detail::AddressConverter;
using detail::BytePairSet;
using detail::KeywordTable;
using detail::LazyPinyinTable;

std::string AddressToEnglish(const std::string& pyPath, const std::string& keyPath,
                             const std::string& address) {
  // Every piece of the address, and every keyword that can match it, is
  // made of its byte pairs: the tables are read whole, but only what the
  // address can use is indexed.
  const BytePairSet occurring(address);
  const KeywordTable keywords = KeywordTable::Load(keyPath, occurring, address);
  LazyPinyinTable pinyin(pyPath, occurring);
  std::string english;
  AddressConverter(keywords, pinyin).Append(address, english);
  return english;
}

struct Tables::Loaded {
  Loaded(std::string pyPath, const std::string& keyPath)
      : keywords(KeywordTable::Load(keyPath)), pinyin(std::move(pyPath)) {}
  KeywordTable keywords;
  LazyPinyinTable pinyin;
};

Tables::Tables(std::string pyPath, const std::string& keyPath)
    : loaded_(std::make_unique<Loaded>(std::move(pyPath), keyPath)) {}
Tables::~Tables() = default;
Tables::Tables(Tables&&) noexcept = default;
Tables& Tables::operator=(Tables&&) noexcept = default;

struct Converter::Working {
  Working(const KeywordTable& keywords, LazyPinyinTable& pinyin) : converter(keywords, pinyin) {}
  AddressConverter converter;
};

// The pinyin table is shared by the converters of a batch, whichever reads it first.
Converter::Converter(const Tables& tables)
    : working_(std::make_unique<Working>(tables.loaded_->keywords, tables.loaded_->pinyin)) {}
Converter::~Converter() = default;
Converter::Converter(Converter&&) noexcept = default;
Converter& Converter::operator=(Converter&&) noexcept = default;

void Converter::Append(std::string_view address, std::string& out, ConversionTrace* trace) {
  working_->converter.Append(address, out, trace);
}

}  // namespace addr2en
