#pragma once

#include <string>
#include <string_view>

namespace addr2en::fuzz {

// A private folder for the table files of one fuzzing process, removed when
// the process ends normally. Files are rewritten for every input.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Writes `bytes` to the file `name` in the folder and returns its path.
  std::string Write(const std::string& name, std::string_view bytes) const;
  // The path `name` would have, with no file there.
  std::string Missing(const std::string& name) const;

 private:
  std::string dir_;
};

}  // namespace addr2en::fuzz
