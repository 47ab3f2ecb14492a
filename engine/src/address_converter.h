#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addr2en/converter.h"
#include "keyword_table.h"

namespace addr2en {

class LazyPinyinTable;

// The conversion itself, behind Converter (addr2en/converter.h) and
// AddressToEnglish, with the tables they loaded.
class AddressConverter {
 public:
  AddressConverter(const KeywordTable& keywords, LazyPinyinTable& pinyin) noexcept
      : keywords_(keywords), pinyin_(pinyin) {}

  // As Converter::Append; a trace's lines are indexes into
  // keywords.Lines().
  void Append(std::string_view address, std::string& out, ConversionTrace* trace = nullptr);

 private:
  // Short copies are made sixteen bytes at a time, so both ends of a copy
  // have this much room: the buffers are grown by it, and the table texts a
  // copy may come from reserve it.
  static constexpr std::size_t kSlack = kTermSlack;
  static char* Copy(char* to, const char* from, std::size_t count) noexcept {
    if (count <= kSlack) {
      std::memcpy(to, from, kSlack);
    } else {
      std::memcpy(to, from, count);
    }
    return to + count;
  }

  // Room for `bytes` more bytes after the pieces written so far, and kSlack
  // beyond them.
  char* Room(std::size_t bytes) {
    if (capacity_ - size_ < bytes + kSlack) Grow(bytes + kSlack);
    return pieceText_.get() + size_;
  }
  void Grow(std::size_t bytes);
  void AppendBytes(std::string_view bytes) {
    // Before the first growth there is no buffer, and memcpy must not be
    // given a null pointer even for no bytes.
    if (bytes.empty()) return;
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void AppendBlank() {
    *Room(1) = ' ';
    ++size_;
  }
  void AppendPinyin(std::string_view text);
  // A part of its own: pinyin of `text` trimmed, or nothing when that is empty.
  void AppendPinyinPart(std::string_view text);
  // For a kkJoining line after a one-character name: how many bytes of its
  // keyword join the name, and (in `term`) the English that follows it.
  std::size_t JoinedLength(const KeywordLine& line, std::string_view& term) const;
  // For a kind-8 line: how many bytes of its keyword end the name in front.
  std::size_t NameEndingLength(const KeywordLine& line) const;
  // A name carried to the building it begins, and the text after it:
  // "Shanghai Huanqiujinrong" of 上海环球金融中心.
  void AppendCarriedName(const KeywordLine& name, std::string_view after);
  // The designator line (kind 1 or 7) that ends the name the text after a
  // name (address[from, end)) runs on into; none when that text begins with
  // a blank or comma, or the next line is of another kind. Keeps its scan in
  // lookahead_.
  std::optional<KeywordTable::Match> NameDesignatorAfter(std::string_view address, std::size_t from,
                                                         std::size_t end);
  // The winner of a pass over `rest`, from `match`, its first keyword: a
  // keyword that does not count where it stands (PassesOver) gives way to
  // the earliest other line that begins there and counts, or else the scan
  // goes on from the next character. `carrying`: a name waits for the
  // designator at the front of `rest`.
  std::optional<KeywordTable::Match> PassOver(std::string_view rest,
                                              std::optional<KeywordTable::Match> match,
                                              bool carrying);
  // Whether `line` does not count at `position` of `rest`: a kind-9
  // keyword with no number before it, and a designator of one word with
  // nothing before it, which begins the name that follows (苑义东路,
  // 街道口) instead of standing bare.
  bool PassesOver(std::string_view rest, std::size_t position, std::size_t line,
                  bool carrying) const;
  void EndPart(std::size_t start) { pieces_.emplace_back(start, size_ - start); }

  const KeywordTable& keywords_;
  LazyPinyinTable& pinyin_;
  // Every piece, in pass order. A plain buffer: growing it writes nothing.
  std::unique_ptr<char[]> pieceText_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::vector<std::pair<std::size_t, std::size_t>> pieces_;  // offset, length
  // The last scan made ahead of a pass, of address[begin, end).
  struct Lookahead {
    std::optional<KeywordTable::Match> match;
    std::size_t begin = static_cast<std::size_t>(-1);
    std::size_t end = 0;
  };
  Lookahead lookahead_;
  std::vector<std::size_t> candidates_;  // PassOver's lines at one position
};

}  // namespace addr2en
