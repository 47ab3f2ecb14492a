#include "pinyin_table.h"

#include <algorithm>
#include <cstring>

#include "addr2en/gbk.h"
#include "reading_index.h"
#include "table_lines.h"
#include "text.h"

namespace addr2en::detail {

namespace {

// A letter a-z made a capital; any other byte unchanged.
void Capitalize(char& c) noexcept {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
}

bool BeginsWithVowel(std::string_view reading) {
  return !reading.empty() && (reading[0] == 'a' || reading[0] == 'o' || reading[0] == 'e');
}

// ü is written as its GBK code, so a reading can end in a two-byte letter
// (Lü'an needs its apostrophe as much as Xi'an).
bool EndsInLetter(std::string_view reading) {
  if (reading.empty()) return false;
  const char c = reading.back();
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (reading.size() >= 2 && reading.substr(reading.size() - 2) == "\xA8\xB9");
}

// The readings of a collection shown in parentheses, as they were merged.
std::vector<std::string_view> Choices(std::string_view contribution) {
  std::vector<std::string_view> choices;
  std::string_view inner = contribution.substr(1, contribution.size() - 2);
  for (;;) {
    const std::size_t blank = inner.find(' ');
    choices.push_back(inner.substr(0, blank));
    if (blank == std::string_view::npos) return choices;
    inner.remove_prefix(blank + 1);
  }
}

}  // namespace

void MergeReading(std::string& collected, std::string_view reading) {
  if (collected.empty()) {
    collected.assign(reading);
  } else if (!Contains(collected, reading) && !Contains(reading, collected)) {
    collected += ' ';
    collected += reading;
  } else if (Contains(reading, collected)) {
    collected.assign(reading);
  }
  // Otherwise the reading already lies inside the collection.
}

PinyinTable PinyinTable::Load(const std::string& path) {
  return FromText(ReadTableFile(path), nullptr);
}

PinyinTable PinyinTable::Load(const std::string& path, const BytePairSet& needed) {
  return FromText(ReadTableFile(path), &needed);
}

PinyinTable PinyinTable::FromLines(const LineList& lines) {
  PinyinTable table;
  for (std::size_t i = 0; i < lines.Count(); ++i) table.AddLine(lines[i]);
  table.Finish();
  return table;
}

PinyinTable PinyinTable::FromText(std::string_view text, const BytePairSet* needed) {
  PinyinTable table;
  ForEachLine(text, [&](std::string_view line) {
    // A line belongs to the character of its first two bytes.
    if (needed != nullptr &&
        (line.size() < 2 || !needed->HasPair(static_cast<unsigned char>(line[0]),
                                             static_cast<unsigned char>(line[1])))) {
      return;
    }
    table.AddLine(line);
  });
  table.Finish();
  return table;
}

void PinyinTable::AddLine(std::string_view line) {
  if (line.size() < 2) return;
  const auto lead = static_cast<unsigned char>(line[0]);
  const auto trail = static_cast<unsigned char>(line[1]);
  std::uint32_t& block = leadBlock_[lead];
  if (block == 0) {
    slots_.resize(slots_.size() + 256, 0);
    block = static_cast<std::uint32_t>(slots_.size() / 256);
  }
  std::uint32_t& slot = slots_[(block - 1) * 256 + trail];
  if (slot == 0) {
    contributions_.emplace_back(Trimmed(line.substr(2)));
    slot = static_cast<std::uint32_t>(contributions_.size());
    return;
  }
  // Real tables give a character a handful of readings; past this size the
  // collection is merged with an index beside it.
  constexpr std::size_t kIndexedSize = 4096;
  std::string& collected = contributions_[slot - 1];
  const std::string_view reading = Trimmed(line.substr(2));
  if (collected.size() < kIndexedSize) {
    MergeReading(collected, reading);
    return;
  }
  std::unique_ptr<ReadingIndex>& index = indexes_[slot - 1];
  if (!index) {
    index = std::make_unique<ReadingIndex>();
    index->Reset(collected);
  }
  MergeReadingIndexed(collected, reading, *index);
}

PinyinTable::~PinyinTable() = default;
PinyinTable::PinyinTable(PinyinTable&&) noexcept = default;
PinyinTable& PinyinTable::operator=(PinyinTable&&) noexcept = default;

void PinyinTable::Finish() {
  indexes_.clear();
  std::vector<std::uint64_t> spanOf;
  spanOf.reserve(contributions_.size());
  for (std::string& contribution : contributions_) {
    const bool several = contribution.find(' ') != std::string::npos;
    if (several) contribution = '(' + contribution + ')';
    std::uint64_t span = (static_cast<std::uint64_t>(packed_.size()) << 32) |
                         ((contribution.size() + 1) & kSpanLength);
    if (several) span |= kSpanSeveral;
    if (!contribution.empty() && !several) {
      const char first = contribution.front();
      if (first == 'a' || first == 'o' || first == 'e') span |= kSpanVowelStart;
      if (EndsInLetter(contribution)) span |= kSpanLetterEnd;
    }
    spanOf.push_back(span);
    packed_ += contribution;
    longest_ = std::max(longest_, contribution.size());
  }
  packed_.append(16, '\0');
  spans_.resize(slots_.size());
  for (unsigned lead = 0; lead < 256; ++lead) {
    const std::uint32_t block = leadBlock_[lead];
    if (block == 0) continue;
    for (std::size_t k = (block - 1) * 256; k < block * 256; ++k) {
      if (slots_[k] == 0) continue;
      spans_[k] = spanOf[slots_[k] - 1];
      if (!IsChineseCharacter(static_cast<unsigned char>(lead),
                              static_cast<unsigned char>(k % 256))) {
        spans_[k] &= ~(kSpanVowelStart | kSpanLetterEnd);
      }
    }
  }
}

void PinyinTable::AppendWordChoices(std::string_view word, bool first, std::string& out) const {
  // One entry a character: its one reading, or its readings to choose from.
  std::vector<std::vector<std::string_view>> readings;
  std::size_t words = 1;
  for (std::size_t i = 0; i < word.size() && words <= kMostWordChoices; i += 2) {
    const std::uint64_t span =
        SpanOf(static_cast<unsigned char>(word[i]), static_cast<unsigned char>(word[i + 1]));
    const std::string_view contribution(packed_.data() + (span >> 32), (span & kSpanLength) - 1);
    if ((span & kSpanSeveral) != 0) {
      readings.push_back(Choices(contribution));
      words *= readings.back().size();
    } else {
      readings.push_back({contribution});
    }
  }
  if (words > kMostWordChoices) {
    AppendCharacters(word, out);
    return;
  }
  out += '(';
  for (std::size_t choice = 0; choice < words; ++choice) {
    if (choice > 0) out += ' ';
    const std::size_t start = out.size();
    std::string_view previous;
    for (std::size_t pick = choice; const std::vector<std::string_view>& options : readings) {
      const std::string_view reading = options[pick % options.size()];
      pick /= options.size();
      if (EndsInLetter(previous) && BeginsWithVowel(reading)) out += '\'';
      out += reading;
      previous = reading;
    }
    if (first && out.size() > start) Capitalize(out[start]);
  }
  out += ')';
}

void PinyinTable::AppendCharacters(std::string_view text, std::string& out) const {
  const std::size_t at = out.size();
  out.resize(at + MaxTransliterationSize(text.size()));
  out.resize(static_cast<std::size_t>(SpellCharacters(text, out.data() + at, false) - out.data()));
}

void PinyinTable::AppendTransliteration(std::string_view text, std::string& out) const {
  const std::size_t first = out.size();
  out.resize(first + MaxTransliterationSize(text.size()));
  if (const char* end = TransliterateInto(text, out.data() + first); end != nullptr) {
    out.resize(static_cast<std::size_t>(end - out.data()));
    return;
  }
  // The text holds a character of several readings: spelled word by word.
  out.resize(first);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto listedChinese = [&](std::size_t at) {
      return CharLengthAt(text, at) == 2 &&
             SpanOf(static_cast<unsigned char>(text[at]),
                    static_cast<unsigned char>(text[at + 1])) != 0 &&
             IsChineseCharacter(static_cast<unsigned char>(text[at]),
                                static_cast<unsigned char>(text[at + 1]));
    };
    if (lead < 0x81 || !listedChinese(i)) {
      std::size_t end = i + length;
      while (end < text.size() && !listedChinese(end)) end += CharLengthAt(text, end);
      AppendCharacters(text.substr(i, end - i), out);
      i = end;
      continue;
    }
    std::size_t end = i;
    bool several = false;
    while (end < text.size() && listedChinese(end)) {
      several |= (SpanOf(static_cast<unsigned char>(text[end]),
                         static_cast<unsigned char>(text[end + 1])) &
                  kSpanSeveral) != 0;
      end += 2;
    }
    const bool capital = i == 0 || IsWordGap(static_cast<unsigned char>(text[i - 1]));
    const std::size_t start = out.size();
    if (several) {
      AppendWordChoices(text.substr(i, end - i), capital, out);
    } else {
      AppendCharacters(text.substr(i, end - i), out);
    }
    // A word spelled character by character (no choices, or too many) gets
    // its capital as a word of one reading does.
    if (capital && out.size() > start) Capitalize(out[start]);
    i = end;
  }
  if (out.size() > first) Capitalize(out[first]);
}

char* PinyinTable::TransliterateInto(std::string_view text, char* out) const noexcept {
  char* const end = SpellCharacters(text, out, true);
  if (end != nullptr && end > out) Capitalize(*out);
  return end;
}

char* PinyinTable::SpellCharacters(std::string_view text, char* out,
                                   bool stopAtSeveral) const noexcept {
  const std::size_t size = text.size();
  char* dst = out;
  const char* const packed = packed_.data();
  // A syllable that begins with a, o or e right after a spelled-out
  // character that ends in a letter gets an apostrophe, so that the
  // syllables read as they are: Xi'an, not Xian.
  bool afterSyllable = false;
  // A word typed after a blank is a word of its own, so it gets its capital
  // (张三 李四: Zhangsan Lisi); Latin letters stay as they were typed.
  bool afterBlank = false;
  for (std::size_t i = 0; i < size;) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Bytes below 0x81 are one-byte characters, never looked up.
    if (lead < 0x81) {
      *dst++ = static_cast<char>(lead);
      ++i;
      afterSyllable = false;
      afterBlank = IsWordGap(lead);
      continue;
    }
    const std::size_t length = CharLengthAt(text, i);
    if (length == 2) {
      const std::uint32_t block = leadBlock_[lead];
      const std::uint64_t span =
          block == 0 ? 0 : spans_[(block - 1) * 256 + static_cast<unsigned char>(text[i + 1])];
      if (span != 0) {
        if (stopAtSeveral && (span & kSpanSeveral) != 0) return nullptr;
        if (afterSyllable && (span & kSpanVowelStart) != 0) *dst++ = '\'';
        afterSyllable = (span & kSpanLetterEnd) != 0;
        const char* from = packed + (span >> 32);
        const std::size_t count = (span & kSpanLength) - 1;
        if (count <= 16) {
          std::memcpy(dst, from, 16);
        } else {
          std::memcpy(dst, from, count);
        }
        // The word's first letter: a character read as nothing passes it on.
        if (afterBlank && !IsChineseCharacter(lead, static_cast<unsigned char>(text[i + 1]))) {
          afterBlank = false;
        } else if (afterBlank && count > 0) {
          Capitalize(*dst);
          afterBlank = false;
        }
        dst += count;
        i += 2;
        continue;
      }
    }
    // A character the table does not list is kept as it is, never dropped.
    afterSyllable = false;
    afterBlank = false;
    std::memcpy(dst, text.data() + i, length);
    dst += length;
    i += length;
  }
  return dst;
}

std::string PinyinTable::Transliterate(std::string_view text) const {
  std::string out;
  out.reserve(text.size() * 3);
  AppendTransliteration(text, out);
  return out;
}

std::string HanziToPinyin(const std::string& pyPath, const std::string& text) {
  return PinyinTable::Load(pyPath, BytePairSet(text)).Transliterate(text);
}

}  // namespace addr2en::detail
