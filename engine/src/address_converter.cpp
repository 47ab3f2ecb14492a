#include "address_converter.h"

#include <algorithm>

#include "addr2en/converter.h"
#include "addr2en/gbk.h"
#include "house_number.h"
#include "pinyin_table.h"
#include "text.h"
#include "trailing_postcode.h"

namespace addr2en {

void AddressConverter::Grow(std::size_t bytes) {
  const std::size_t capacity = std::max(size_ + bytes, capacity_ * 2 + 256) + kSlack;
  // Uninitialised, as growing writes nothing (a plain new[], which every
  // standard library has).
  auto grown = std::unique_ptr<char[]>(new char[capacity]);
  if (size_ > 0) std::memcpy(grown.get(), pieceText_.get(), size_);
  pieceText_ = std::move(grown);
  capacity_ = capacity;
}

void AddressConverter::AppendPinyin(std::string_view text) {
  const PinyinTable& table = pinyin_.Get();
  char* const start = Room(table.MaxTransliterationSize(text.size()));
  size_ += static_cast<std::size_t>(table.TransliterateInto(text, start) - start);
}

void AddressConverter::AppendPinyinPart(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return;
  const std::size_t start = size_;
  AppendPinyin(text);
  EndPart(start);
}

namespace {

// A name's term of one word is its own spelling (Guangzhou), which a
// designator glued to it joins: 广州巷 Guangzhou Lane.
// Where a number of digits (ASCII or full-width, letters and hyphens
// inside) that ends `rest` begins, when a Chinese character stands right
// before it; 0 when not.
std::size_t GluedNumberStart(std::string_view rest) {
  const auto number = detail::FindTrailingNumber(rest);
  if (!number || !number->digits.empty() || number->start < 2) return 0;
  std::size_t last = 0;  // the character right before the number
  for (std::size_t i = 0; i < number->start; i += CharLengthAt(rest, i)) last = i;
  if (number->start - last != 2 ||
      !IsChineseCharacter(static_cast<unsigned char>(rest[last]),
                          static_cast<unsigned char>(rest[last + 1]))) {
    return 0;
  }
  return detail::HoldsDigit(rest.substr(number->start, number->end - number->start)) ? number->start
                                                                                     : 0;
}

constexpr std::string_view kIdeographicBlank = "\xA1\xA1";
constexpr std::string_view kFullWidthComma = "\xA3\xAC";

// Whether `text` ends in something other than a blank or a comma (ASCII or
// full-width): glued to what follows it.
bool EndsGlued(std::string_view text) noexcept {
  if (text.empty()) return false;
  const auto last = static_cast<unsigned char>(text.back());
  if (IsTrimByte(last) || last == ',') return false;
  if (text.size() < 2) return true;
  const std::string_view tail = text.substr(text.size() - 2);
  // A two-byte tail is one character only where characters end there; the
  // walk from the front tells.
  std::size_t at = 0;
  while (at + CharLengthAt(text, at) < text.size()) at += CharLengthAt(text, at);
  return !(at == text.size() - 2 && (tail == kIdeographicBlank || tail == kFullWidthComma));
}

bool IsOneWord(std::string_view term) noexcept {
  return !term.empty() && term.find_first_of(" ,") == std::string_view::npos;
}

// Whether `text`, blanks and control bytes in front left out, is one Chinese
// character (not a mark, full-width letter or digit of rows A1-A9).
bool IsOneChineseCharacter(std::string_view text) noexcept {
  std::size_t at = 0;
  while (at < text.size() && IsTrimByte(static_cast<unsigned char>(text[at]))) ++at;
  if (text.size() - at != 2 || CharLengthAt(text, at) != 2) return false;
  const auto lead = static_cast<unsigned char>(text[at]);
  return lead < 0xA1 || lead > 0xA9;
}

}  // namespace

std::size_t AddressConverter::JoinedLength(const KeywordLine& line, std::string_view& term) const {
  // The longest ending of the keyword that is a designator line of its own
  // (路 of 南路, 大街 of 东一大街) stays the designator; without one, the
  // whole keyword joins the name (宏村: Hongcun Village).
  const std::string_view keyword = line.keyword;
  for (std::size_t at = CharLengthAt(keyword, 0); at < keyword.size();
       at += CharLengthAt(keyword, at)) {
    const auto ending = keywords_.LineOf(keyword.substr(at));
    if (ending && keywords_.Lines()[*ending].kind == kkTermAfter) {
      term = keywords_.Lines()[*ending].term;
      return at;
    }
  }
  term = line.term;
  return keyword.size();
}

std::size_t AddressConverter::NameEndingLength(const KeywordLine& line) const {
  const std::string_view keyword = line.keyword;
  for (std::size_t at = CharLengthAt(keyword, 0); at < keyword.size();
       at += CharLengthAt(keyword, at)) {
    if (const auto ending = keywords_.LineOf(keyword.substr(at))) {
      const int kind = keywords_.Lines()[*ending].kind;
      if (kind == kkTermAfter || kind == kkJoining) return at;
    }
  }
  return keyword.size();
}

void AddressConverter::AppendCarriedName(const KeywordLine& name, std::string_view after) {
  // A term of one word is the name's own spelling (Shanghai, Lu'an); one of
  // several is English for a place (Hong Kong), and a building's name is
  // spelled: Xianggang Xinshijie Building.
  const std::string_view term = name.term;
  if (!term.empty() && term.find_first_of(" ,") == std::string_view::npos) {
    AppendBytes(term);
  } else {
    AppendPinyin(name.keyword);
  }
  if (after.empty()) return;
  AppendBlank();
  AppendPinyin(after);
}

std::optional<KeywordTable::Match> AddressConverter::NameDesignatorAfter(std::string_view address,
                                                                         std::size_t from,
                                                                         std::size_t end) {
  // Glued to a designator of a name, or to text that one ends: 环球金融中心.
  if (from >= end) return std::nullopt;
  const std::string_view glued = address.substr(from, std::min<std::size_t>(2, end - from));
  if (IsTrimByte(static_cast<unsigned char>(address[from])) || address[from] == ',' ||
      glued == kIdeographicBlank || glued == kFullWidthComma) {
    return std::nullopt;
  }
  const auto next = keywords_.FindFirst(address.substr(from, end - from));
  // The next pass scans the same text when the name stays a part.
  lookahead_ = {next, from, end};
  if (!next) return std::nullopt;
  const int kind = keywords_.Lines()[next->line].kind;
  if (kind != kkTermAfter && kind != kkJoining) return std::nullopt;
  return next;
}

std::optional<KeywordTable::Match> AddressConverter::PassOver(
    std::string_view rest, std::optional<KeywordTable::Match> match, bool carrying) {
  while (match && PassesOver(rest, match->position, match->line, carrying)) {
    keywords_.LinesAt(rest, match->position, candidates_);
    constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);
    std::size_t other = kNoMatch;
    for (const std::size_t line : candidates_) {
      if (line < other && !PassesOver(rest, match->position, line, carrying)) other = line;
    }
    if (other != kNoMatch) return KeywordTable::Match{match->position, other};
    const std::size_t next = match->position + CharLengthAt(rest, match->position);
    match = keywords_.FindFirst(rest.substr(next));
    if (match) match->position += next;
  }
  return match;
}

bool AddressConverter::PassesOver(std::string_view rest, std::size_t position,
                                  std::size_t lineIndex, bool carrying) const {
  const KeywordLine& line = keywords_.Lines()[lineIndex];
  const std::string_view before = rest.substr(0, position);
  switch (line.kind) {
    case kkTermAfter:
    case kkTermBefore:
    case kkNumbered:
    case kkJoining:
      return !carrying && IsBlankText(before) &&
             line.term.find_first_of(" ,") == std::string_view::npos;
    case kkAfterNumber:
      break;
    default:
      return false;
  }
  // A number of digits or numerals: a letter alone (A楼) names a building.
  const auto number = detail::FindTrailingNumber(before);
  if (!number) return true;
  if (!number->digits.empty()) return false;
  return !detail::HoldsDigit(before.substr(number->start, number->end - number->start));
}

void AddressConverter::Append(std::string_view address, std::string& out, ConversionTrace* trace) {
  if (trace != nullptr) *trace = ConversionTrace{};
  if (address.empty()) return;
  keywords_.CheckWellFormed();

  // Pieces are written one after the other into one buffer and joined in
  // reverse at the end, so a long address costs no repeated prepending.
  // A pass may make two parts, its own (the term) and one of the text before
  // its keyword; that one is written first, so that it follows in the English.
  size_ = 0;
  pieces_.clear();
  lookahead_ = {};
  const auto postcode = detail::FindTrailingPostcode(address);
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Where the postcode goes among the pieces: before the term part of the
  // first pass that made one (other than the country's), else after the
  // country's term part, else first (the end of the English).
  std::size_t postcodeAt = kNone;
  std::size_t countryAt = kNone;
  std::size_t begin = 0;
  std::size_t end = postcode ? postcode->restSize : address.size();
  // A name with nothing before it that runs on into a longer name is no
  // place of its own: it begins that name, which the next pass makes, with
  // the name's line carried to it. So is one with a numbered or direction
  // street glued to it (kind 7: 青岛二路 is Qingdao 2nd Road), and after a
  // number's designator (号, 层), where no place comes any more, one glued
  // to text that a designator ends (上海环球金融中心, 香港新世界大厦).
  bool afterNumber = false;
  std::size_t carriedLine = kNone;
  std::size_t carriedFrom = 0;
  while (begin < end) {
    const std::string_view rest = address.substr(begin, end - begin);
    const std::size_t firstPiece = pieces_.size();
    std::size_t termPiece = kNone;
    const auto match =
        PassOver(rest,
                 lookahead_.begin == begin && lookahead_.end == end ? lookahead_.match
                                                                    : keywords_.FindFirst(rest),
                 carriedLine != kNone);
    lookahead_.begin = kNone;
    if (!match) {
      // A number glued to the end of a name that no designator ends is a
      // part of its own, the smallest: 丽景园12B08 is 12B08,Lijingyuan.
      const std::size_t number = GluedNumberStart(rest);
      AppendPinyinPart(rest.substr(0, number));
      const std::size_t pieceStart = size_;
      AppendPinyin(rest.substr(number));
      EndPart(pieceStart);
      if (postcodeAt == kNone && size_ > pieceStart) postcodeAt = firstPiece;
      if (trace != nullptr)
        trace->passes.push_back({PassTrace::kNoLine, std::string(rest), {}, {}});
      begin = end;
    } else {
      const KeywordLine& line = keywords_.Lines()[match->line];
      const std::size_t carried = carriedLine;
      carriedLine = kNone;
      const std::size_t beforeStart = carried != kNone ? carriedFrom : begin;
      // With a carried name, the text before it is that name and the text
      // after it; only a kind-1 or kind-7 line comes here with one.
      const std::string_view before =
          address.substr(beforeStart, begin + match->position - beforeStart);
      const std::size_t pieceStart = size_;
      switch (line.kind) {
        case kkReplace:
          AppendBytes(line.term);
          EndPart(pieceStart);
          termPiece = firstPiece;
          break;
        case kkJoining:
          if (const std::size_t comma = line.term.rfind(','); comma != std::string_view::npos) {
            // The last part of the term is the designator of the name in
            // front; the parts before it are smaller units of their own:
            // 天府大道北段 with "North Section,Avenue" is North Section,
            // Tianfu Avenue.
            if (carried != kNone) {
              AppendCarriedName(keywords_.Lines()[carried], rest.substr(0, match->position));
              AppendBlank();
            } else if (!IsBlankText(before)) {
              AppendPinyin(before);
              AppendBlank();
            }
            AppendBytes(Trimmed(line.term.substr(comma + 1)));
            EndPart(pieceStart);
            termPiece = firstPiece;
            const std::size_t partsStart = size_;
            AppendBytes(Trimmed(line.term.substr(0, comma)));
            EndPart(partsStart);
            break;
          }
          if (carried == kNone && IsOneChineseCharacter(before)) {
            // A one-character name takes the direction or number after it
            // into itself: 上南路 is Shangnan Road, 下九路 Xiajiu Road.
            std::string_view term;
            const std::size_t joined = JoinedLength(line, term);
            AppendPinyin(address.substr(beforeStart, before.size() + joined));
            AppendBlank();
            AppendBytes(term);
            EndPart(pieceStart);
            termPiece = firstPiece;
            break;
          }
          [[fallthrough]];  // otherwise as kkTermAfter
        case kkTermAfter:
          // With nothing in front, the term alone: a designator of one word
          // was passed over (PassesOver), so this is a name of its own
          // (中关村大街 Zhongguancun Street).
          if (carried != kNone) {
            AppendCarriedName(keywords_.Lines()[carried], rest.substr(0, match->position));
            AppendBlank();
          } else if (!IsBlankText(before)) {
            AppendPinyin(before);
            AppendBlank();
          }
          AppendBytes(line.term);
          EndPart(pieceStart);
          termPiece = firstPiece;
          break;
        case kkNameEnding:
          AppendPinyin(address.substr(beforeStart, before.size() + NameEndingLength(line)));
          AppendBlank();
          AppendBytes(line.term);
          EndPart(pieceStart);
          termPiece = firstPiece;
          break;
        case kkNumbered:
        case kkAfterNumber:
          if (const auto number = detail::FindTrailingNumber(before)) {
            AppendPinyinPart(before.substr(0, number->start));
            const std::size_t termStart = size_;
            AppendBytes(line.term);
            AppendBlank();
            if (number->digits.empty()) {
              AppendPinyin(before.substr(number->start, number->end - number->start));
            } else {
              AppendBytes(number->digits);
            }
            termPiece = pieces_.size();
            EndPart(termStart);
            break;
          }
          [[fallthrough]];  // without a number, as kkTermBefore
        case kkTermBefore:
          AppendBytes(line.term);
          if (!IsBlankText(before)) {
            AppendBlank();
            AppendPinyin(before);
          }
          EndPart(pieceStart);
          termPiece = firstPiece;
          break;
        case kkName:
          if (const auto designator =
                  before.empty() ? NameDesignatorAfter(
                                       address, begin + match->position + line.keyword.size(), end)
                                 : std::nullopt;
              designator &&
              (afterNumber ||
               (designator->position == 0 &&
                (keywords_.Lines()[designator->line].kind == kkJoining || IsOneWord(line.term))))) {
            carriedLine = match->line;
            carriedFrom = begin + match->position;
            break;
          }
          [[fallthrough]];
        case kkCountry:
          AppendPinyinPart(before);
          if (!line.term.empty()) {
            const std::size_t termStart = size_;
            AppendBytes(line.term);
            termPiece = pieces_.size();
            EndPart(termStart);
          }
          break;
        case kkLabel:
          AppendPinyinPart(before);
          break;
        default:
          // Every kind digit has a piece of its own; this keeps a pass that
          // somehow had none from repeating the previous piece.
          EndPart(pieceStart);
          break;
      }
      if (line.kind == kkNumbered || line.kind == kkAfterNumber) afterNumber = true;
      if (termPiece != kNone && pieces_[termPiece].second > 0) {
        if (line.kind == kkCountry) {
          countryAt = termPiece + 1;
        } else if (postcodeAt == kNone) {
          // A place typed right in front of a name (广东 of 广东深圳市) is
          // the larger unit; a name and telephone number set apart by a
          // blank are not: the postcode goes after the unit.
          postcodeAt = line.kind == kkName && termPiece > firstPiece &&
                               pieces_[firstPiece].second > 0 && EndsGlued(before)
                           ? firstPiece
                           : termPiece;
        }
      }
      if (trace != nullptr) trace->passes.push_back({match->line, std::string(before), {}, {}});

      begin += match->position + line.keyword.size();
      while (begin < end && IsTrimByte(static_cast<unsigned char>(address[begin]))) ++begin;
      // A comma typed at the end of the address goes with the trimming: no
      // keyword can begin at the last byte, so a comma left there would be
      // spelled out and open the English with a comma.
      while (end > begin && (IsTrimByte(static_cast<unsigned char>(address[end - 1])) ||
                             address[end - 1] == ',')) {
        --end;
      }
    }
    if (trace != nullptr) {
      for (std::size_t k = pieces_.size(); k > firstPiece; --k) {
        const auto [offset, length] = pieces_[k - 1];
        trace->passes.back().parts.emplace_back(pieceText_.get() + offset, length);
      }
    }
  }
  if (postcode) {
    const std::size_t pieceStart = size_;
    AppendBytes(std::string_view(postcode->digits.data(), postcode->digits.size()));
    const std::size_t at = postcodeAt != kNone ? postcodeAt : countryAt != kNone ? countryAt : 0;
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(at),
                   {pieceStart, size_ - pieceStart});
    if (trace != nullptr) trace->postcode.assign(postcode->digits.data(), postcode->digits.size());
  }

  // Empty pieces joined while nothing has been built add nothing; after that
  // every piece goes in front of the others, with a comma. Runs of commas,
  // from the joins or from the address, collapse to one.
  std::size_t first = 0;
  while (first < pieces_.size() && pieces_[first].second == 0) ++first;
  const std::size_t outStart = out.size();
  out.resize(outStart + size_ + pieces_.size() + kSlack);
  char* o = out.data() + outStart;
  const char* const text = pieceText_.get();
  bool endsWithComma = false;  // of what this address has written so far
  // Commas inside the pieces are rare: without them, pieces go over whole.
  const bool commaInside = size_ > 0 && std::memchr(text, ',', size_) != nullptr;
  for (std::size_t k = pieces_.size(); k > first; --k) {
    const auto [offset, length] = pieces_[k - 1];
    const char* from = text + offset;
    const char* const stop = from + length;
    while (commaInside && from < stop) {
      const auto* comma = static_cast<const char*>(std::memchr(from, ',', stop - from));
      if (comma == nullptr) break;
      if (comma > from) endsWithComma = false;
      o = Copy(o, from, static_cast<std::size_t>(comma - from));
      if (!endsWithComma) *o++ = ',';
      endsWithComma = true;
      from = comma + 1;
    }
    if (stop > from) endsWithComma = false;
    o = Copy(o, from, static_cast<std::size_t>(stop - from));
    if (k - 1 > first && !endsWithComma) {
      *o++ = ',';
      endsWithComma = true;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

}  // namespace addr2en
