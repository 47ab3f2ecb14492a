#include "address_converter.h"

#include "compose.h"
#include "place.h"
#include "trailing_postcode.h"

namespace addr2en::detail {

void AddressConverter::Append(std::string_view address, std::string& out, ConversionTrace* trace) {
  if (trace != nullptr) *trace = ConversionTrace{};
  if (address.empty()) return;
  keywords_.CheckWellFormed();

  const auto postcode = FindTrailingPostcode(address);
  Cut(address, postcode ? postcode->restSize : address.size(), keywords_, passes_);
  parts_.Clear();
  ComposePasses(trace);
  if (postcode) {
    const std::string_view digits(postcode->digits.data(), postcode->digits.size());
    const PostcodePlace place = PlacePostcode(parts_, digits);
    if (trace != nullptr) {
      trace->postcode = digits;
      trace->postcodePlacement = Describe(place);
    }
  }
  parts_.JoinInto(out);
}

void AddressConverter::ComposePasses(ConversionTrace* trace) {
  const KeywordLine* carried = nullptr;
  bool afterNumber = false;
  for (std::size_t k = 0; k < passes_.size(); ++k) {
    const Pass& pass = passes_[k];
    const PassContext at{keywords_, pass, k + 1 < passes_.size() ? &passes_[k + 1] : nullptr,
                         carried, afterNumber};
    const std::size_t firstPart = parts_.Parts().size();
    const std::string_view rule = Compose(at, parts_);
    if (trace != nullptr) {
      PassTrace& traced = trace->passes.emplace_back();
      traced.rule = rule;
      traced.before = pass.before;
      if (pass.line != nullptr) {
        traced.line = pass.lineIndex;
        traced.lineText = pass.line->text;
        // The name carried in is read as part of the text before.
        if (carried != nullptr) {
          const Pass& name = passes_[k - 1];
          traced.before.assign(name.keyword.data(),
                               static_cast<std::size_t>(pass.keyword.data() - name.keyword.data()));
        }
      }
      // In the order of the English.
      for (std::size_t p = parts_.Parts().size(); p > firstPart; --p) {
        traced.parts.emplace_back(parts_.TextOf(parts_.Parts()[p - 1]));
      }
    }
    carried = CarriesName(at) ? pass.line : nullptr;
    if (pass.line != nullptr && pass.line->kind == kkNumbered) afterNumber = true;
  }
}

}  // namespace addr2en::detail
