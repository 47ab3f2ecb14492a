#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "byte_pair_set.h"
#include "pinyin_table.h"

namespace addr2en::detail {

// The pinyin table of a conversion, read from its file the first time a
// piece needs it and kept for the rest of the conversion (or of a batch).
class LazyPinyinTable {
 public:
  // Every character of the table.
  explicit LazyPinyinTable(std::string path) : path_(std::move(path)) {}
  // Only the characters that are byte pairs of `needed`: enough for any
  // text whose pairs all lie in `needed`, such as the pieces of an address.
  LazyPinyinTable(std::string path, const BytePairSet& needed)
      : path_(std::move(path)), needed_(std::make_unique<BytePairSet>(needed)) {}

  // Threads of one batch may share the table: the first to need it reads
  // it, the others wait for it (and each raises the failure, if any).
  const PinyinTable& Get() {
    if (!loaded_.load(std::memory_order_acquire)) Load();
    return *table_;
  }

 private:
  void Load();
  std::string path_;
  std::unique_ptr<BytePairSet> needed_;
  std::optional<PinyinTable> table_;
  std::mutex loading_;
  std::atomic<bool> loaded_{false};
};

}  // namespace addr2en::detail
