#pragma once

#include <string_view>

#include "cut.h"
#include "keyword_table.h"
#include "part_writer.h"

namespace addr2en::detail {

// A pass as the rules that compose it see it: its neighbour and what the
// passes before it left.
struct PassContext {
  const KeywordTable& keywords;
  const Pass& pass;
  const Pass* next;                // the pass after it, if any
  const KeywordLine* carriedName;  // the name the pass before carried into this one, if any
  bool afterNumber;                // a pass before was won by a number's designator (kind 4)
};

// Writes the parts of `at` by the kind of its winning line (one function per
// kind, TKeywordKind says what each makes) and returns the name of the
// function that made them, which --explain shows.
std::string_view Compose(const PassContext& at, PartWriter& parts);

// Whether the name (kind 3) that won `at` carries into the next pass instead
// of being a part of its own; the next pass then writes it before its own text.
bool CarriesName(const PassContext& at) noexcept;

}  // namespace addr2en::detail
