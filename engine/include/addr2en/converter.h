#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "addr2en/byte_pair_set.h"
#include "addr2en/keyword_table.h"
#include "addr2en/pinyin_table.h"

namespace addr2en {

// Capitalises the first byte when it is a-z (0x61-0x7A); no other byte changes.
std::string CapitalizeFirst(std::string text);

// Spells `text` in pinyin with the table at `pyPath`, read afresh for this
// call (also for an empty text, so a missing table always fails); only the
// characters of `text` are merged from it. Two-byte
// characters the table lists become their readings, several readings as
// "(a b)"; every other character is copied whole. Raises EFOpenError.
std::string HanziToPinyin(const std::string& pyPath, const std::string& text);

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

// Converts `address` with tables already loaded (AddressConverter, which
// keeps its buffers between addresses, does the work): the address is cut at the
// keyword that begins first in what is left; each piece is put in front of
// those made before, joined by ","; runs of commas collapse to one. Raises
// EConvertError (malformed keyword line, non-empty address only) and
// EFOpenError (pinyin table, at the first piece that needs it), in that order.
std::string ConvertAddress(const KeywordTable& keywords, LazyPinyinTable& pinyin,
                           std::string_view address);

// Converts `address` with the tables at the two paths: "key.txt" is read at
// the start of the call (also for an empty address), "py.txt" at the first
// piece that needs pinyin, each once. Failures in this order: EFOpenError for
// the keyword table, EConvertError for its first malformed line, EFOpenError
// for the pinyin table.
std::string AddressToEnglish(const std::string& pyPath, const std::string& keyPath,
                             const std::string& address);

}  // namespace addr2en
