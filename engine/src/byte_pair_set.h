#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace addr2en::detail {

// The byte pairs (two adjacent bytes, at any offset) and single bytes that
// occur in a text. A conversion uses it to skip the table lines that cannot
// take part: a keyword whose first two bytes never stand side by side in the
// address can never match it, and a character that is no pair of it is
// never looked up.
class BytePairSet {
 public:
  BytePairSet() = default;
  explicit BytePairSet(std::string_view text) noexcept { AddText(text); }

  void AddText(std::string_view text) noexcept {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto first = static_cast<unsigned char>(text[i]);
      bytes_[first >> 6] |= std::uint64_t{1} << (first & 63);
      if (i + 1 < text.size()) AddPair(first, static_cast<unsigned char>(text[i + 1]));
    }
  }

  void AddPair(unsigned char first, unsigned char second) noexcept {
    const unsigned key = (static_cast<unsigned>(first) << 8) | second;
    pairs_[key >> 6] |= std::uint64_t{1} << (key & 63);
  }

  bool HasByte(unsigned char byte) const noexcept { return (bytes_[byte >> 6] >> (byte & 63)) & 1; }
  bool HasPair(unsigned char first, unsigned char second) const noexcept {
    const unsigned key = (static_cast<unsigned>(first) << 8) | second;
    return (pairs_[key >> 6] >> (key & 63)) & 1;
  }

 private:
  std::array<std::uint64_t, 4> bytes_{};
  std::array<std::uint64_t, 1024> pairs_{};
};

}  // namespace addr2en::detail
