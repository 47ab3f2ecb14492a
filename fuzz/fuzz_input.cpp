/*
 * Splits one fuzz input into the fixed number of sections its fuzzer reads.
 */
#include "fuzz_input.h"

namespace addr2en::fuzz {

std::vector<std::string_view> SplitSections(std::string_view data, std::size_t count) {
  constexpr std::string_view kSeparator = "\n----\n";
  std::vector<std::string_view> sections;
  // Stops one short of count: the last section keeps everything left, further "----" lines
  // included.
  while (sections.size() + 1 < count) {
    const std::size_t at = data.find(kSeparator);
    if (at == std::string_view::npos) break;
    sections.push_back(data.substr(0, at));
    data.remove_prefix(at + kSeparator.size());
  }
  sections.push_back(data);
  // Pads with empty views. For example, count 4 and no separator give the whole input, then three
  // empty sections.
  sections.resize(count);
  return sections;
}

}  // namespace addr2en::fuzz
