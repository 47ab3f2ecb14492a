// Built with the compiler's defaults alone. The unused parameter and the
// extra semicolon draw warnings under -Wextra and -Wpedantic, which
// addr2en's own flags turn into errors: they must not reach this file.
#include <string>

#include "addr2en/converter.h"

std::string English(const std::string& address, int unusedParameter) {
  return addr2en::AddressToEnglish("py.txt", "key.txt", address);
};
