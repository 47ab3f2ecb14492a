/*
 * Keeps one private temporary folder for the process, writes named files into it byte for byte or
 * removes a name so that its path points at nothing, and deletes the folder with all its files on
 * destruction.
 */
#include "scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace addr2en::fuzz {

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "addr2en-fuzz-XXXXXX").string();
  // mkdtemp fills in the six X characters in place, so pattern then names the folder it has just
  // made.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  dir_ = pattern + "/";
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string ScratchDir::Write(const std::string& name, std::string_view bytes) const {
  const std::string path = dir_ + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
  return path;
}

std::string ScratchDir::Missing(const std::string& name) const {
  const std::string path = dir_ + name;
  std::remove(path.c_str());
  return path;
}

}  // namespace addr2en::fuzz
