#pragma once

#include <string_view>

#include "part_writer.h"

namespace addr2en::detail {

// Where PlacePostcode put a postcode, in the order of the English.
enum class PostcodePlace {
  kAfterFirstTerm,  // after the term part of the first pass that made one
  kBeforeCountry,   // no such part: before the (first) country
  kAtEnd,           // neither: at the end
};

// Puts `digits`, a postcode taken off the end of the address, among the
// parts by their roles: the English reads "... Haidian District,100871" and
// "Beijing,100871,China", with the postcode after the largest place named.
PostcodePlace PlacePostcode(PartWriter& parts, std::string_view digits);

// The rule as --explain words it.
std::string_view Describe(PostcodePlace place) noexcept;

}  // namespace addr2en::detail
