#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_pair_set.h"
#include "line_list.h"

namespace addr2en::detail {

// What a winning keyword line makes of the text in front of its keyword.
enum TKeywordKind : int {
  kkReplace = 0,     // the English term alone; the text before is dropped
  kkTermAfter = 1,   // pinyin of the text before, a blank, the term
  kkTermBefore = 2,  // the term, a blank, pinyin of the text before
  kkName = 3,        // the term as a part of its own; the text before, a part after it
  kkNumbered = 4,    // the term, a blank, the number ending the text before; the rest a part
  kkLabel = 5,       // no part of its own; the text before, a part
  kkCountry = 6,     // as kkName, and the country: a trailing postcode goes before it
  // As kkTermAfter; after a name of one character, the keyword's leading
  // characters (a direction or a number) belong to the name.
  kkJoining = 7,
  // A designator whose first characters end the name in front (村镇 of
  // 宏村镇): the name, those characters glued to it, a blank, the term
  // (Hongcun Town). The designator is the keyword's longest ending that has
  // a kind-1 or kind-7 line of its own.
  kkNameEnding = 8,
  // As kkNumbered, but only right after a number (902房: Room 902); anywhere
  // else its keyword is part of a name (房山, 厂房) and the scan goes past it.
  kkAfterNumber = 9,
};

// One parsed keyword line. The views point into the table that holds it,
// which has at least kTermSlack readable bytes after every term.
inline constexpr std::size_t kTermSlack = 16;
struct KeywordLine {
  int kind = 0;  // the kind digit, 0-9
  std::string_view keyword;
  std::string_view term;
  std::string_view text;  // the whole line, as in the file
  int division = 0;       // DivisionLevel of the term: the size of the division it names
  bool oneWord = false;   // IsOneWordName of the term: a name spelled as one word
  // The term holds a placeholder for a name, * or % (compose.h): found once,
  // as the rules ask it of every pass.
  bool placeholder = false;
  bool oneWordTerm = false;  // IsOneWordTerm of the term
};

// Whether a designator's term is one word (or none), a placeholder for the
// name in front of it aside ("* University", compose.h): with nothing in
// front, such a designator is passed over (Cutter::PassesOver).
constexpr bool IsOneWordTerm(std::string_view term) noexcept {
  if (term.starts_with("* ") || term.starts_with("% ")) term.remove_prefix(2);
  for (const char c : term) {
    if (c == ' ' || c == ',') return false;
  }
  return true;
}

// The keyword table: one keyword line per line of the file,
// "<digit><keyword> <English term>". The kind digit is the line's first byte,
// the keyword runs to the first blank, the term is the rest trimmed of
// 0x00-0x20. An empty keyword never matches.
class KeywordTable {
 public:
  // Every line of the file at `path`. Raises EFOpenError.
  static KeywordTable Load(const std::string& path);
  // Only the lines whose keyword can occur in a text with the byte pairs
  // `occurring` are kept for the scan (the malformed-line check still sees
  // every line): a conversion of one short address need not index thousands
  // of keywords it cannot meet. When `within` is a short text, only the
  // keywords that occur in it are kept. Raises EFOpenError.
  static KeywordTable Load(const std::string& path, const BytePairSet& occurring,
                           std::string_view within = {});
  static KeywordTable FromLines(const LineList& lines);
  static KeywordTable FromText(std::string text, const BytePairSet* occurring = nullptr,
                               std::string_view within = {});

  // Raises EConvertError for the first malformed line in file order, if any.
  // A malformed table fails every non-empty address and no empty one, so the
  // check is the caller's to make at the first pass.
  void CheckWellFormed() const;

  // The keyword lines, in file order: for a whole table one per line of the
  // file (a malformed line as an empty one, kind 0), so that an index is a
  // line number; for a table of one conversion only the lines it kept.
  const std::vector<KeywordLine>& Lines() const noexcept { return lines_; }

  struct Match {
    std::size_t position;  // 0-based, in the text searched
    std::size_t line;      // index into Lines()
  };

  // The keyword occurrence that wins a pass over `rest`: the one that begins
  // first, ties to the earlier line. An occurrence counts only where it
  // begins and ends on a character boundary of `rest` (characters divided
  // from its first byte, as CharLengthAt does), and only when it begins
  // before the last byte of `rest`. One walk over `rest`, trying at each
  // character start only the keywords that begin with its bytes.
  std::optional<Match> FindFirst(std::string_view rest) const;

  // Every keyword that begins at `at` in `rest` (a character start before
  // its last byte), each by its earliest line, shortest keyword first: the
  // lines that could win a pass at `at`. Replaces the contents of `lines`.
  void LinesAt(std::string_view rest, std::size_t at, std::vector<std::size_t>& lines) const;

  // The earliest line whose keyword is exactly `keyword`, if any.
  std::optional<std::size_t> LineOf(std::string_view keyword) const;

  // Whether `line` names an institution in one part: a kind-1 line whose
  // term has a placeholder (医科大学 * Medical University), or a kind-3 line
  // whose keyword ends in the keyword of one (中山大学, not 番禺区); its term
  // not empty and without a comma.
  bool NamesInstitution(const KeywordLine& line) const;

 private:
  KeywordTable() = default;
  void Parse(const BytePairSet* occurring, std::string_view within);
  void BuildTrie(bool directRoot);
  std::uint32_t Insert(std::uint32_t node, std::uint32_t code);
  // The slot of `key` in the edge hash, or the empty slot where it would go.
  std::uint64_t EdgeSlot(std::uint64_t hash, std::uint64_t key) const noexcept;
  void GrowEdges();  // doubles the edge hash
  std::uint32_t Child(std::uint32_t node, std::uint32_t code) const noexcept;
  // Child() that also reads the direct root index.
  std::uint32_t Step(std::uint32_t node, std::uint32_t code) const noexcept;

  static constexpr std::uint32_t kNoLine = 0xFFFFFFFF;
  static constexpr std::uint32_t kHasChildren = 0x80000000;
  static constexpr std::uint32_t kEndsHere = 0x40000000;
  static constexpr std::uint32_t kNodeMask = 0x3FFFFFFF;

  std::unique_ptr<std::string> text_;  // the file's bytes; lines_ views into it
  std::vector<KeywordLine> lines_;
  std::optional<std::string> firstMalformedKindText_;

  // A trie of the keywords by character (a keyword can only match where the
  // text's characters from the start on spell it exactly, so each step of
  // the walk takes one whole character of the text). A character's code is
  // its bytes, big-endian. Node 0 is the root. Edges live in one
  // open-addressing hash of (node, code), behind a bit filter that answers
  // most misses from the first-level cache; a large table also finds the
  // root's children of one- and two-byte characters directly.
  struct Node {
    std::uint32_t line = kNoLine;  // earliest line whose keyword ends here
    std::uint32_t children = 0;
  };
  std::vector<Node> nodes_;
  // 65536 codes, or none: the child node, with kHasChildren and kEndsHere.
  std::vector<std::uint32_t> rootChild_;
  std::vector<std::uint64_t> edgeKeys_;  // node << 32 | code; 0 = empty
  std::vector<std::uint32_t> edgeChild_;
  std::vector<std::uint64_t> edgeFilter_;
  std::size_t edgeCount_ = 0;
  unsigned edgeBits_ = 0;
  std::uint64_t filterMask_ = 0;
};

}  // namespace addr2en::detail
