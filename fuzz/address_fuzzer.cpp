// Address conversion with fuzzed tables and address. Input: a flags line
// ("P": no pinyin table file, "K": no keyword table file), then the pinyin
// table, the keyword table and the address, each after a line "----".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addr2en/converter.h"
#include "address_converter.h"
#include "fuzz_input.h"
#include "keyword_table.h"
#include "lazy_pinyin_table.h"
#include "line_list.h"
#include "outcome.h"
#include "pinyin_table.h"
#include "support/reference_model.h"
#include "support/temp_dir.h"

namespace {

using namespace addr2en;
using namespace addr2en::detail;
using fuzz::Capture;
using fuzz::Check;
using fuzz::ExpectSame;

// The batch road's conversion of one address with tables already loaded.
std::string ConvertAddress(const KeywordTable& keywords, LazyPinyinTable& pinyin,
                           std::string_view address) {
  std::string english;
  AddressConverter(keywords, pinyin).Append(address, english);
  return english;
}

// The most bytes one conversion may write when it makes at most one pass
// per byte of the address: each pass adds at most a term, a blank and two
// commas (a part of the text before its keyword), each byte is spelled at
// most once, as itself or as (a share of) one contribution with an
// apostrophe, and a postcode adds its six digits and a comma.
std::size_t OnePassPerByteLimit(const KeywordTable& keywords, const PinyinTable& pinyin,
                                const LineList& pinyinLines, std::size_t addressSize) {
  std::size_t longestTerm = 0;
  for (const KeywordLine& line : keywords.Lines()) {
    longestTerm = std::max(longestTerm, line.term.size());
  }
  std::size_t longestContribution = 1;
  for (std::size_t k = 0; k < pinyinLines.Count(); ++k) {
    const std::string_view line = pinyinLines[k];
    if (line.size() < 2) continue;
    const std::string* contribution =
        pinyin.Find(static_cast<unsigned char>(line[0]), static_cast<unsigned char>(line[1]));
    if (contribution) longestContribution = std::max(longestContribution, contribution->size());
  }
  return addressSize * (longestTerm + 3 + longestContribution + 1) + 7;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const test::TempDir scratch;
  const auto sections = fuzz::SplitSections(fuzz::AsText(data, size), 4);
  const std::string_view flags = sections[0];
  const std::string pyBytes(sections[1]);
  const std::string keyBytes(sections[2]);
  const std::string address(sections[3]);

  const std::string pyPath = flags.find('P') != std::string_view::npos
                                 ? scratch.Missing("py.txt")
                                 : scratch.Write("py.txt", pyBytes);
  const std::string keyPath = flags.find('K') != std::string_view::npos
                                  ? scratch.Missing("key.txt")
                                  : scratch.Write("key.txt", keyBytes);

  // The per-call road reads both tables for this one address.
  const fuzz::Outcome perCall = Capture([&] { return AddressToEnglish(pyPath, keyPath, address); });

  // The batch road loads the tables once and converts address after address
  // with them; every conversion ends as the per-call one does.
  LazyPinyinTable pinyin(pyPath);
  std::optional<KeywordTable> keywords;
  const fuzz::Outcome load = Capture([&] {
    keywords.emplace(KeywordTable::Load(keyPath));
    return std::string();
  });
  for (int round = 0; round < 2; ++round) {
    ExpectSame(
        perCall,
        keywords ? Capture([&] { return ConvertAddress(*keywords, pinyin, address); }) : load,
        "the batch road ends as the per-call road");
  }
  if (flags.find_first_of("PK") != std::string_view::npos) return 0;

  // Tables with no lines, loaded once for the whole run.
  static const KeywordTable noKeywords = KeywordTable::FromLines(LineList::FromText(""));
  static LazyPinyinTable noPinyin(scratch.Write("nopy.txt", ""));

  const PinyinTable& pinyinTable = pinyin.Get();
  if (perCall.failure.empty()) {
    const LineList pinyinLines = LineList::FromText(pyBytes);
    Check(perCall.bytes.size() <=
              OnePassPerByteLimit(*keywords, pinyinTable, pinyinLines, address.size()),
          "a conversion makes at most one pass per byte");
  }

  // Without keywords the address is one piece, spelled whole (a trailing
  // postcode aside, which the plain model places).
  const auto pyLines = reference::SplitLines(pyBytes);
  const std::vector<std::string> noLines;
  const std::string spelled = reference::AddressToEnglish(pyLines, noLines, address);
  ExpectSame({spelled, "", ""},
             Capture([&] { return ConvertAddress(noKeywords, pinyin, address); }),
             "without keywords the address is spelled whole");

  // Without either table every byte comes back, the first letter capitalised
  // and comma runs merged (a trailing postcode moved to the end, after a comma).
  const std::string bare = reference::AddressToEnglish(noLines, noLines, address);
  ExpectSame({bare, "", ""}, Capture([&] { return ConvertAddress(noKeywords, noPinyin, address); }),
             "empty tables give back every byte of the address");
  return 0;
}
