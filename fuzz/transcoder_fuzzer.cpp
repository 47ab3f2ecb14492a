// The GB18030 codec against the C library's converter its table was made
// from, both ways, on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "addr2en/gb18030.h"
#include "fuzz_input.h"
#include "outcome.h"
#include "support/system_gb18030.h"

using addr2en::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static addr2en::test::SystemGb18030 system;
  const std::string_view bytes = addr2en::fuzz::AsText(data, size);

  // As GB18030: always valid UTF-8, and the converter's own characters.
  const std::string utf8 = addr2en::Gb18030ToUtf8(bytes);
  Check(addr2en::FirstInvalidUtf8(utf8) == utf8.size(), "the output is valid UTF-8");
  Check(utf8 == system.ToUtf8(bytes), "GB18030 converts as the system's converter does");

  // As UTF-8: refused at its first invalid byte (or at the character without
  // a code) with nothing appended, or the converter's bytes, which come back
  // unchanged.
  std::string out = "kept";
  std::size_t bad = size;
  const bool converted = addr2en::AppendUtf8AsGb18030(bytes, out, &bad);
  std::size_t stopped = size;
  const auto expected = system.ToGb18030(bytes, &stopped);
  Check(converted == expected.has_value(), "UTF-8 is refused as the system's converter refuses it");
  if (!converted) {
    const std::size_t invalid = addr2en::FirstInvalidUtf8(bytes);
    Check(bad == (invalid != size ? invalid : stopped), "a refusal names its first fault");
    Check(out == "kept", "a refused text appends nothing");
  } else {
    Check(std::string_view(out).substr(4) == *expected,
          "UTF-8 converts as the system's converter does");
    Check(addr2en::Gb18030ToUtf8(std::string_view(out).substr(4)) == bytes,
          "UTF-8 comes back unchanged through GB18030");
  }
  return 0;
}
