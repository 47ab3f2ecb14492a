#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "addr2en/converter.h"
#include "cut.h"
#include "keyword_table.h"
#include "lazy_pinyin_table.h"
#include "part_writer.h"

namespace addr2en::detail {

// The conversion itself, behind Converter (addr2en/converter.h) and
// AddressToEnglish, with the tables they loaded: cut, compose, place, join.
// Keeps its passes and parts from one address to the next.
class AddressConverter {
 public:
  AddressConverter(const KeywordTable& keywords, LazyPinyinTable& pinyin)
      : keywords_(keywords), parts_(pinyin) {}

  // As Converter::Append; a trace's lines are indexes into keywords.Lines().
  void Append(std::string_view address, std::string& out, ConversionTrace* trace = nullptr);

 private:
  // Composes every pass into parts_, in pass order.
  void ComposePasses(ConversionTrace* trace);

  const KeywordTable& keywords_;
  std::vector<Pass> passes_;
  PartWriter parts_;
};

}  // namespace addr2en::detail
