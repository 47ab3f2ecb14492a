#include "place.h"

#include <cstddef>
#include <vector>

namespace addr2en::detail {

PostcodePlace PlacePostcode(PartWriter& parts, std::string_view digits) {
  // Parts are in pass order, the reverse of the English: "after" a part in
  // the English is before it here.
  const std::vector<Part>& made = parts.Parts();
  for (std::size_t k = 0; k < made.size(); ++k) {
    if (made[k].Role() == PartRole::kTerm && made[k].length > 0) {
      parts.InsertPart(k, digits, PartRole::kPostcode);
      return PostcodePlace::kAfterFirstTerm;
    }
  }
  for (std::size_t k = made.size(); k > 0; --k) {
    if (made[k - 1].Role() == PartRole::kCountry) {
      parts.InsertPart(k, digits, PartRole::kPostcode);
      return PostcodePlace::kBeforeCountry;
    }
  }
  parts.InsertPart(0, digits, PartRole::kPostcode);
  return PostcodePlace::kAtEnd;
}

std::string_view Describe(PostcodePlace place) noexcept {
  switch (place) {
    case PostcodePlace::kAfterFirstTerm:
      return "after the first term part";
    case PostcodePlace::kBeforeCountry:
      return "before the country";
    case PostcodePlace::kAtEnd:
      break;
  }
  return "at the end";
}

}  // namespace addr2en::detail
