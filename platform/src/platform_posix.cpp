/*
 * Finds the executable's folder by reading the /proc/self/exe link, falls back to "./" when that
 * fails, and ends the result with "/".
 */
#include <filesystem>
#include <system_error>

#include "addr2en/platform.h"

namespace addr2en::platform {

std::string ExecutableDir() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "./";
  std::string dir = self.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace addr2en::platform
