#include "trailing_postcode.h"

#include "addr2en/gbk.h"
#include "text.h"

namespace addr2en::detail {
namespace {

constexpr std::string_view kYou = "\xD3\xCA";    // 邮
constexpr std::string_view kZheng = "\xD5\xFE";  // 政
constexpr std::string_view kBian = "\xB1\xE0";   // 编
constexpr std::string_view kMa = "\xC2\xEB";     // 码
constexpr std::string_view kFullWidthColon = "\xA3\xBA";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The ASCII digit of a one-byte or full-width digit character, or 0.
char DigitOf(std::string_view ch) noexcept {
  if (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9') return ch[0];
  if (ch.size() == 2 && ch[0] == '\xA3' && ch[1] >= '\xB0' && ch[1] <= '\xB9') {
    return static_cast<char>('0' + (ch[1] - '\xB0'));
  }
  return 0;
}

// Letters, digits and hyphens run on into the number, full-width ones as
// much as ASCII ones: 12B-100000 and Ａ100871 are no postcodes.
bool ContinuesNumber(std::string_view ch) noexcept {
  return ch == "-" || ch == kFullWidthHyphen || IsNumberCharacter(ch);
}

}  // namespace

std::optional<TrailingPostcode> FindTrailingPostcode(std::string_view address) noexcept {
  std::size_t end = address.size();
  while (end > 0 && IsTrimByte(static_cast<unsigned char>(address[end - 1]))) --end;
  // Only a digit byte can end a postcode (ASCII, or the second byte of a
  // full-width digit); most addresses are turned away here.
  if (end == 0) return std::nullopt;
  const auto last = static_cast<unsigned char>(address[end - 1]);
  if (!((last >= '0' && last <= '9') || (last >= 0xB0 && last <= 0xB9))) return std::nullopt;

  // One walk from the first byte (characters can only be divided from
  // there), remembering the little that the end of the address needs.
  struct Seen {
    std::string_view text;
    std::size_t start = 0;
    std::size_t separatorsFrom = 0;  // where the separators right before it begin
  };
  std::array<Seen, 4> recent{};        // the last characters, recent[3] the latest
  std::size_t separatorsFrom = kNone;  // start of the separators that end what is walked
  std::size_t labelCut = kNone;        // while a label and colons or blanks end it
  std::size_t digits = 0;
  std::size_t cut = kNone;  // before the digits, with their label or separators
  std::array<char, 6> postcode{};
  for (std::size_t i = 0; i < end;) {
    const std::size_t length = CharLengthAt(address, i);
    const std::string_view ch = address.substr(i, length);
    const char digit = DigitOf(ch);
    if (digit != 0) {
      if (digits == 0) {
        const Seen& previous = recent[3];
        if (i == 0) {
          cut = kNone;
        } else if (labelCut != kNone) {
          cut = labelCut;
        } else if (IsSeparatorCharacter(previous.text)) {
          cut = separatorsFrom;
        } else if (!ContinuesNumber(previous.text)) {
          cut = i;
        } else {
          cut = kNone;
        }
      }
      if (digits < postcode.size()) postcode[digits] = digit;
      ++digits;
    } else {
      digits = 0;
    }
    const std::size_t separatorsBefore = separatorsFrom == kNone ? i : separatorsFrom;
    separatorsFrom = IsSeparatorCharacter(ch) ? separatorsBefore : kNone;
    if (digit != 0 || !(IsBlankCharacter(ch) || ch == ":" || ch == kFullWidthColon))
      labelCut = kNone;
    if (ch == kBian && recent[3].text == kYou) labelCut = recent[3].separatorsFrom;
    if (ch == kMa && recent[3].text == kBian && recent[2].text == kZheng &&
        recent[1].text == kYou) {
      labelCut = recent[1].separatorsFrom;
    }
    recent = {recent[1], recent[2], recent[3], Seen{ch, i, separatorsBefore}};
    i += length;
  }
  if (digits != postcode.size() || cut == kNone) return std::nullopt;
  if (Trimmed(address.substr(0, cut)).empty()) return std::nullopt;
  return TrailingPostcode{cut, postcode};
}

}  // namespace addr2en::detail
