// The engine against the plain model of the conversion rules in
// tests/support, on fuzzed tables and addresses. Input as for
// address_fuzzer: a flags line ("P": no pinyin table file), then the pinyin
// table, the keyword table and the address, each after a line "----".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addr2en/converter.h"
#include "fuzz_input.h"
#include "outcome.h"
#include "pinyin_table.h"
#include "support/reference_model.h"
#include "support/temp_dir.h"

namespace {

using namespace addr2en;
using namespace addr2en::detail;

// The model names no path in its file-open failure, so only the kind of
// such a failure is compared.
fuzz::Outcome WithoutPath(fuzz::Outcome outcome) {
  if (outcome.failure == "EFOpenError") outcome.message.clear();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const test::TempDir scratch;
  const auto sections = fuzz::SplitSections(fuzz::AsText(data, size), 4);
  const bool noPinyin = sections[0].find('P') != std::string_view::npos;
  const std::string pyBytes(sections[1]);
  const std::string keyBytes(sections[2]);
  const std::string address(sections[3]);

  const std::string pyPath =
      noPinyin ? scratch.Missing("py.txt") : scratch.Write("py.txt", pyBytes);
  const std::string keyPath = scratch.Write("key.txt", keyBytes);
  std::optional<std::vector<std::string>> pyLines;
  if (!noPinyin) pyLines = reference::SplitLines(pyBytes);
  const std::vector<std::string> keyLines = reference::SplitLines(keyBytes);

  fuzz::ExpectSame(
      WithoutPath(
          fuzz::Capture([&] { return reference::AddressToEnglish(pyLines, keyLines, address); })),
      WithoutPath(fuzz::Capture([&] { return AddressToEnglish(pyPath, keyPath, address); })),
      "the engine converts as the plain model does");
  if (pyLines) {
    fuzz::ExpectSame({reference::HanziToPinyin(*pyLines, address), "", ""},
                     fuzz::Capture([&] { return HanziToPinyin(pyPath, address); }),
                     "the engine spells as the plain model does");
  }
  return 0;
}
