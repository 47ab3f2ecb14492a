#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace addr2en::fuzz {

// Cuts one fuzz input into `count` sections at the first `count` - 1
// occurrences of the line "----" (the bytes LF - - - - LF); sections that
// the input does not reach are empty. Seed files stay readable this way.
std::vector<std::string_view> SplitSections(std::string_view data, std::size_t count);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace addr2en::fuzz
