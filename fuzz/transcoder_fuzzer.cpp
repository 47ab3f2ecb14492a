// The command-line tool's UTF-8 <-> GB18030 transcoding, whose tables must
// give what the system's converter gives, character by character.
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "addr2en/gbk.h"
#include "fuzz_input.h"
#include "outcome.h"
#include "transcoder.h"

namespace {

using addr2en::fuzz::Check;

// UTF-8 of `gb` the slow way: the system's converter on one character at a
// time (divided as the engine divides them), U+FFFD for each it refuses.
std::string PlainUtf8(std::string_view gb) {
  static const iconv_t cd = iconv_open("UTF-8", "GB18030");
  std::string out;
  for (std::size_t i = 0; i < gb.size();) {
    const std::size_t length = addr2en::CharLengthAt(gb, i);
    char in[4];
    gb.copy(in, length, i);
    char converted[16];
    char* src = in;
    std::size_t srcLeft = length;
    char* dst = converted;
    std::size_t dstLeft = sizeof converted;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(converted, sizeof converted - dstLeft);
    }
    i += length;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static addr2en::cli::Transcoder transcoder;
  const std::string_view bytes = addr2en::fuzz::AsText(data, size);

  // As GB18030: always valid UTF-8, and the converter's own characters.
  const std::string utf8 = transcoder.ToUtf8(bytes);
  Check(addr2en::cli::FirstInvalidUtf8(utf8) == utf8.size(), "the output is valid UTF-8");
  Check(utf8 == PlainUtf8(bytes), "the tables convert as the system's converter does");

  // As UTF-8: refused at its first invalid byte, or converted and back unchanged.
  std::string out = "kept";
  std::size_t bad = size;
  const bool converted = transcoder.AppendGb18030(bytes, out, &bad);
  const std::size_t invalid = addr2en::cli::FirstInvalidUtf8(bytes);
  if (invalid != size) {
    Check(!converted && bad == invalid, "invalid UTF-8 is refused where it begins");
  }
  if (!converted) {
    Check(out == "kept", "a refused text appends nothing");
  } else {
    Check(transcoder.ToUtf8(std::string_view(out).substr(4)) == bytes,
          "UTF-8 comes back unchanged through GB18030");
  }
  return 0;
}
