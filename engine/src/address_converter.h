#pragma once

#include <string>
#include <string_view>

#include "addr2en/converter.h"
#include "compose.h"
#include "cut.h"
#include "keyword_table.h"
#include "lazy_pinyin_table.h"
#include "part_writer.h"

namespace addr2en::detail {

// The conversion itself, behind Converter (addr2en/converter.h) and
// AddressToEnglish, with the tables they loaded: cut, compose, place, join.
// Keeps its buffer of parts from one address to the next.
class AddressConverter {
 public:
  AddressConverter(const KeywordTable& keywords, LazyPinyinTable& pinyin)
      : keywords_(keywords), parts_(pinyin) {}

  // As Converter::Append; a trace's lines are indexes into keywords.Lines().
  void Append(std::string_view address, std::string& out, ConversionTrace* trace = nullptr);

 private:
  // Composes every pass `cut` makes into parts_, in pass order.
  void ComposePasses(Cutter& cut, ConversionTrace* trace);
  // Adds to `trace` what the pass `at` did: the parts from `firstPart` on,
  // by `rule`; `previous` is the pass before, whose name it may carry.
  void RecordPass(const PassContext& at, std::string_view rule, const Pass& previous,
                  std::size_t firstPart, ConversionTrace& trace) const;

  const KeywordTable& keywords_;
  PartWriter parts_;
};

}  // namespace addr2en::detail
