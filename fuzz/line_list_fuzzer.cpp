// The line list of a table file: any bytes split into lines that, with the
// breaks between them, give back the text up to its first NUL exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "line_list.h"
#include "outcome.h"
#include "support/temp_dir.h"

namespace {

using addr2en::detail::LineList;
using addr2en::fuzz::Check;

// Length of the line break at `pos` of `text`, 0 when there is none.
std::size_t BreakAt(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  if (text[pos] == '\r') return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
  return text[pos] == '\n' ? 1 : 0;
}

void CheckRebuildsText(const LineList& lines, std::string_view text) {
  std::size_t pos = 0;
  for (std::size_t k = 0; k < lines.Count(); ++k) {
    const std::string_view line = lines[k];
    Check(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
          "a line holds no CR, LF or NUL");
    Check(text.substr(pos, line.size()) == line, "lines stand in file order, bytes unchanged");
    pos += line.size();
    const std::size_t lineBreak = BreakAt(text, pos);
    // Only the last line may run to the end without a break, and then it is
    // not empty: a break at the very end adds no line.
    Check(lineBreak > 0 || (k + 1 == lines.Count() && pos == text.size() && !line.empty()),
          "every line but a non-empty last one ends at a break");
    pos += lineBreak;
  }
  Check(pos == text.size(), "the lines and their breaks cover the whole text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const addr2en::test::TempDir scratch;
  const std::string_view input = addr2en::fuzz::AsText(data, size);
  const std::string_view text = input.substr(0, input.find('\0'));

  const LineList fromText = LineList::FromText(std::string(input));
  CheckRebuildsText(fromText, text);

  const LineList fromFile = LineList::Load(scratch.Write("table.txt", input));
  Check(fromFile.Count() == fromText.Count(), "a file gives the lines of its bytes");
  for (std::size_t k = 0; k < fromText.Count(); ++k) {
    Check(fromFile[k] == fromText[k], "a file gives the lines of its bytes");
  }
  return 0;
}
