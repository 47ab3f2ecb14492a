// Transliteration with a fuzzed pinyin table. Input: the table, a line
// "----", the text.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "addr2en/gbk.h"
#include "fuzz_input.h"
#include "line_list.h"
#include "outcome.h"
#include "pinyin_table.h"
#include "support/temp_dir.h"
#include "text.h"

namespace {

using namespace addr2en;
using namespace addr2en::detail;
using fuzz::Check;

// What the lines of `lines` give the character lead/trail, scanning every
// line in file order (no index), or nullopt when no line belongs to it.
std::optional<std::string> NaiveLookup(const LineList& lines, char lead, char trail) {
  std::optional<std::string> collected;
  for (std::size_t k = 0; k < lines.Count(); ++k) {
    const std::string_view line = lines[k];
    if (line.size() < 2 || line[0] != lead || line[1] != trail) continue;
    if (!collected) collected.emplace();
    MergeReading(*collected, Trimmed(line.substr(2)));
  }
  if (collected && collected->find(' ') != std::string::npos) *collected = '(' + *collected + ')';
  return collected;
}

// True when a Chinese character of `text` has several readings: its word is
// then written once per reading, which reference_fuzzer checks against the
// plain model.
bool OffersWords(const LineList& lines, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    if (CharLengthAt(text, i) != 2 ||
        !IsChineseCharacter(static_cast<unsigned char>(text[i]),
                            static_cast<unsigned char>(text[i + 1]))) {
      continue;
    }
    const std::optional<std::string> contribution = NaiveLookup(lines, text[i], text[i + 1]);
    if (contribution && contribution->find(' ') != std::string::npos) return true;
  }
  return false;
}

// The text cut into characters from its first byte; each character with a
// line gives its contribution, every other one comes through whole, and the
// pieces follow one another in order with nothing lost. Between two Chinese
// characters with one reading each, an apostrophe goes in front of a reading
// that begins with a, o or e when the one before ends in a letter.
// A Chinese word typed after a blank, a tab or a line break gets a capital.
std::string PieceByPiece(const LineList& lines, std::string_view text) {
  std::string out;
  std::string previous;  // the single reading of the Chinese character just before
  bool afterGap = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    const std::optional<std::string> contribution =
        length == 2 ? NaiveLookup(lines, text[i], text[i + 1]) : std::nullopt;
    const bool chinese =
        contribution && IsChineseCharacter(static_cast<unsigned char>(text[i]),
                                           static_cast<unsigned char>(text[i + 1]));
    const bool single = chinese && contribution->find(' ') == std::string::npos;
    const bool endsInLetter =
        !previous.empty() && (std::isalpha(static_cast<unsigned char>(previous.back())) ||
                              previous.ends_with("\xA8\xB9"));  // ü
    if (single && endsInLetter &&
        std::string_view("aoe").find(contribution->front()) != std::string_view::npos) {
      out += '\'';
    }
    previous = single ? *contribution : std::string();
    std::string piece = contribution ? *contribution : std::string(text.substr(i, length));
    // After a blank, a tab or a line break, the first Chinese character
    // read as something begins a word: its first letter a capital.
    if (afterGap && chinese && !piece.empty()) {
      if (piece[0] >= 'a' && piece[0] <= 'z') piece[0] = static_cast<char>(piece[0] - 32);
      afterGap = false;
    } else if (!chinese || !piece.empty()) {
      afterGap = length == 1 && IsWordGap(static_cast<unsigned char>(text[i]));
    }
    out += piece;
    i += length;
  }
  return CapitalizeFirst(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const test::TempDir scratch;
  const auto sections = fuzz::SplitSections(fuzz::AsText(data, size), 2);
  const std::string tableBytes(sections[0]);
  const std::string text(sections[1]);

  const LineList lines = LineList::FromText(tableBytes);
  const PinyinTable table = PinyinTable::FromLines(lines);
  const std::string inMemory = table.Transliterate(text);

  const std::string pyPath = scratch.Write("py.txt", tableBytes);
  fuzz::ExpectSame({inMemory, "", ""}, fuzz::Capture([&] { return HanziToPinyin(pyPath, text); }),
                   "HanziToPinyin on the file gives what the loaded table gives");

  if (!OffersWords(lines, text)) {
    Check(inMemory == PieceByPiece(lines, text),
          "characters are replaced or kept whole, one after the other");
  }

  static const PinyinTable noLines = PinyinTable::FromLines(LineList::FromText(""));
  Check(noLines.Transliterate(text) == CapitalizeFirst(text),
        "an empty table gives back every byte, the first letter capitalised");
  return 0;
}
