#pragma once

// Converting Chinese postal addresses to English. Addresses, results and
// table files are GBK/GB18030 bytes; characters are divided as CharLengthAt
// (addr2en/gbk.h) does. Failures are the exceptions of addr2en/errors.h.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace addr2en {

// Converts `address` with the pinyin table at `pyPath` and the keyword table
// at `keyPath`, read for this call: the keyword table at its start (also for
// an empty address), the pinyin table at the first piece that needs pinyin.
//
// The address is cut at the keyword that begins first in what is left (ties
// to the earlier line of the table); each piece is put in front of those made
// before, joined by ","; runs of commas collapse to one. An empty address
// gives "". Characters that are neither keywords nor in the pinyin table come
// through whole.
//
// Raises, in this order: EFOpenError for the keyword table, EConvertError for
// its first malformed line (for a non-empty address only), EFOpenError for the
// pinyin table.
std::string AddressToEnglish(const std::string& pyPath, const std::string& keyPath,
                             const std::string& address);

// What one pass of a conversion did, for a reader who wants to know why an
// address came out as it did.
struct PassTrace {
  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
  std::size_t line = kNoLine;  // the winning line of the keyword table, from 0; kNoLine: none
  std::string before;          // the text before the keyword (with no winner: all that was left)
  std::vector<std::string> parts;  // the parts the pass made, in the order of the English
  std::string lineText;            // the winning line as in the file
  // The engine's function that made the parts (ComposeTermAfter, CarriesName,
  // SpellRest, ...; engine/README.md says where each lives).
  std::string rule;
  // The first line whose keyword came first but did not count where it
  // stood (a designator with nothing in front, a number's designator with no
  // number), from 0, and its text; kNoLine: none was passed over.
  std::size_t passedOver = kNoLine;
  std::string passedOverText;
};

struct ConversionTrace {
  std::string postcode;  // the trailing postcode taken off, in ASCII digits; empty: none
  std::vector<PassTrace> passes;
  // Where PlacePostcode put the postcode: "after the first term part",
  // "before the country" or "at the end"; empty with no postcode.
  std::string postcodePlacement;
};

// Both tables of a batch: the keyword table read and indexed once, when it
// is made; the pinyin table read the first time a conversion needs it.
// Converters on several threads may share one Tables.
class Tables {
 public:
  // Reads the keyword table at `keyPath` now (EFOpenError); a malformed line
  // fails the first non-empty address, as in AddressToEnglish.
  Tables(std::string pyPath, const std::string& keyPath);
  ~Tables();
  Tables(Tables&&) noexcept;
  Tables& operator=(Tables&&) noexcept;

 private:
  friend class Converter;
  struct Loaded;
  std::unique_ptr<Loaded> loaded_;
};

// Converts many addresses with one Tables, which must outlive it, keeping
// its working buffers from one address to the next, so that a batch
// allocates nothing per address once they have grown. One per thread.
class Converter {
 public:
  explicit Converter(const Tables& tables);
  ~Converter();
  Converter(Converter&&) noexcept;
  Converter& operator=(Converter&&) noexcept;

  // Appends to `out` what AddressToEnglish gives for `address` with these
  // tables; with `trace`, also records there what each pass did. Raises
  // EConvertError (malformed keyword line, non-empty address only), then
  // EFOpenError (pinyin table, at the first piece that needs it); `out` is
  // then unchanged.
  void Append(std::string_view address, std::string& out, ConversionTrace* trace = nullptr);

 private:
  struct Working;  // the engine's conversion and its buffers
  std::unique_ptr<Working> working_;
};

}  // namespace addr2en
