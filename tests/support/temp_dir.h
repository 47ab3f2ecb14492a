#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Folders and files for the tests and the fuzz targets. Paths are UTF-8 text:
// Windows would take a narrow string's bytes in its ANSI code page, which
// cannot hold every character.
namespace addr2en::test {

// The path of UTF-8 text, and the UTF-8 text of a path.
std::filesystem::path PathOf(std::string_view utf8);
std::string TextOf(const std::filesystem::path& path);

// Every byte of a file; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);

// A fresh folder of this process under the system's temporary folder,
// removed with everything in it when the object goes. Throws
// std::runtime_error when the folder or a file in it cannot be made, so a
// test never goes on with a file that is not there.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to the file `name` (UTF-8) in the folder, replacing one
  // that is there; returns its path in UTF-8.
  std::string Write(const std::string& name, std::string_view bytes) const;
  // The path in UTF-8 that the file `name` has in the folder, with no file
  // there any more.
  std::string Missing(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace addr2en::test
