#include "page_text.h"

namespace addr2en::web {

// The page hands over GB18030 bytes and reads them back itself.
void AppendEngineBytes(std::string_view text, std::string& out) { out.append(text); }

void AppendPageText(std::string_view bytes, std::string& out) { out.append(bytes); }

}  // namespace addr2en::web
