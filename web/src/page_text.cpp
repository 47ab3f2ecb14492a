#include "page_text.h"

#include <cstdio>
#include <stdexcept>

#include "addr2en/gb18030.h"

namespace addr2en::web {

// The page hands over UTF-8, which the browser always makes valid (a lone
// surrogate becomes U+FFFD); what GB18030 cannot hold is refused by name.
void AppendEngineBytes(std::string_view text, std::string& out) {
  std::size_t bad = 0;
  if (AppendUtf8AsGb18030(text, out, &bad)) return;
  if (FirstInvalidUtf8(text) != text.size()) {
    throw std::runtime_error("The address is not valid UTF-8 text.");
  }
  // The character's code point, from its valid UTF-8 bytes.
  const auto lead = static_cast<unsigned char>(text[bad]);
  const int trailing = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  unsigned code = lead & (0x7Fu >> (trailing == 0 ? 0 : trailing + 1));
  for (int i = 1; i <= trailing && bad + i < text.size(); ++i) {
    code = (code << 6) | (static_cast<unsigned char>(text[bad + i]) & 0x3Fu);
  }
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", code);
  throw std::runtime_error(std::string("The character ") + name +
                           " has no GB18030 code, so it cannot be converted.");
}

void AppendPageText(std::string_view bytes, std::string& out) { AppendGb18030AsUtf8(bytes, out); }

}  // namespace addr2en::web
