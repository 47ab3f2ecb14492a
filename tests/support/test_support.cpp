/*
 * Turns UTF-8 test text into GB18030 bytes, throwing std::runtime_error when the conversion gives
 * nothing.
 */
#include "test_support.h"

#include "addr2en/gb18030.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace addr2en::test {

std::string Gbk(std::string_view utf8) {
  std::optional<std::string> gb = Utf8ToGb18030(utf8);
  if (!gb) throw std::runtime_error("test text is not UTF-8");
  return *std::move(gb);
}

}  // namespace addr2en::test
