/*
 * Converts between UTF-8 text and filesystem paths, reads whole files, and manages a scratch
 * folder per object. TempDir creates a new folder under the system's temporary folder, named from
 * the process id and a counter shared by every instance, and its destructor removes the folder
 * with all its contents; Write and Missing name files inside it.
 */
#include "temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace addr2en::test {

std::filesystem::path PathOf(std::string_view utf8) {
  // Going through char8_t makes the path read the bytes as UTF-8 instead of the native narrow
  // encoding.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string TextOf(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  // A file that cannot be opened gives an empty string here, since its buffer yields nothing.
  bytes << in.rdbuf();
  return bytes.str();
}

TempDir::TempDir() {
  // A folder left by an earlier process with the same id is skipped, never
  // emptied: it may still be in use.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  const std::string prefix = "addr2en-test-" + std::to_string(::getpid()) + "-";
  do {
    // The counter is shared and atomic, so names such as addr2en-test-4242-0 and -1 differ across
    // objects and threads; create_directory returns false for a name that exists, moving on to the
    // next number.
    path_ = parent / (prefix + std::to_string(counter++));
  } while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
  const std::filesystem::path file = path_ / PathOf(name);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check makes a failed flush count as a failed write.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + TextOf(file));
  return TextOf(file);
}

std::string TempDir::Missing(const std::string& name) const {
  const std::filesystem::path file = path_ / PathOf(name);
  // Removing a file that is not there is no error, so Missing works whether or not the file
  // exists.
  std::filesystem::remove(file);
  return TextOf(file);
}

}  // namespace addr2en::test
