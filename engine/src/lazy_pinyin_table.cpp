/*
 * Builds the pinyin table on first need, once, under a lock.
 */
#include "lazy_pinyin_table.h"

namespace addr2en::detail {

void LazyPinyinTable::Load() {
  const std::lock_guard<std::mutex> lock(loading_);
  // A caller that waited on the lock finds the table built and returns.
  if (table_) return;
  table_.emplace(needed_ ? PinyinTable::Load(path_, *needed_) : PinyinTable::Load(path_));
  // Release: the table is complete before loaded_ reads true.
  loaded_.store(true, std::memory_order_release);
}

}  // namespace addr2en::detail
