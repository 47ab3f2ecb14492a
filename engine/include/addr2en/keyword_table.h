#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addr2en/line_list.h"

namespace addr2en {

// What a winning keyword line makes of the text in front of its keyword.
enum TKeywordKind : int {
  kkReplace = 0,     // the English term alone; the text before is dropped
  kkTermAfter = 1,   // pinyin of the text before, a blank, the term
  kkTermBefore = 2,  // the term, a blank, pinyin of the text before
};

struct KeywordLine {
  int kind = 0;  // the kind digit, 0-9; 3-9 make an empty piece
  std::string keyword;
  std::string term;
};

// The keyword table: one keyword line per line of the file,
// "<digit><keyword> <English term>". The kind digit is the line's first byte,
// the keyword runs to the first blank, the term is the rest trimmed of
// 0x00-0x20. An empty keyword never matches.
class KeywordTable {
 public:
  static KeywordTable Load(const std::string& path);
  static KeywordTable FromLines(const LineList& lines);

  // Raises EConvertError for the first malformed line in file order, if any.
  // A malformed table fails every non-empty address and no empty one, so the
  // check is the caller's to make at the first pass.
  void CheckWellFormed() const;

  const std::vector<KeywordLine>& Lines() const noexcept { return lines_; }

  struct Match {
    std::size_t position;  // 0-based, in the text searched
    std::size_t line;      // index into Lines()
  };

  // The keyword occurrence that wins a pass over `rest`: the one that begins
  // first, ties to the earlier line. An occurrence counts only where it
  // begins and ends on a character boundary of `rest` (characters divided
  // from its first byte, as CharLengthAt does), and only when it begins
  // before the last byte of `rest`.
  std::optional<Match> FindFirst(std::string_view rest) const;

 private:
  std::vector<KeywordLine> lines_;
  std::optional<std::string> firstMalformedKindText_;
  // Keyword lines bucketed by their first byte; one-byte keywords and longer
  // ones by their first two bytes. Each bucket lists line indices in file order.
  std::vector<std::uint32_t> bucketStart_;  // 65536 + 256 + 1 offsets
  std::vector<std::uint32_t> bucketLines_;
};

}  // namespace addr2en
