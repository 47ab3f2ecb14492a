#include <windows.h>

#include <string>

#include "../executable_dir.h"
#include "process.h"

namespace addr2en::cli {

std::string ExecutableDir() {
  // The path may be longer than MAX_PATH; grow until it fits.
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD got = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (got == 0) return ".\\";
    if (got < self.size()) {
      self.resize(got);
      break;
    }
    self.resize(self.size() * 2);
  }
  // UTF-16 has no byte that could be taken for a separator inside a
  // character, so the last one found is the folder's end.
  const std::size_t cut = self.find_last_of(L"\\/:");
  return platform::Utf8(std::wstring_view(self).substr(0, cut + 1));
}

}  // namespace addr2en::cli
