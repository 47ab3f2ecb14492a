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
  Cutter cut(address, postcode ? postcode->restSize : address.size(), keywords_);
  parts_.Clear();
  ComposePasses(cut, trace);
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

namespace {

// Whether the keyword of `pass` ends in 市: its part names the city.
bool NamesCity(const Pass& pass) noexcept {
  const std::string_view keyword = pass.keyword;
  return keyword.size() >= 2 && keyword[keyword.size() - 2] == '\xCA' && keyword.back() == '\xD0';
}

}  // namespace

void AddressConverter::ComposePasses(Cutter& cut, ConversionTrace* trace) {
  std::size_t cityPart = kNoCityPart;
  Pass previous;  // for the trace of a name carried into the pass after it
  Pass pass;
  const KeywordLine* carried = nullptr;
  bool afterNumber = false;
  while (cut.Next(pass, carried != nullptr)) {
    // The next pass is cut ahead only for the rule that reads it: each pass
    // is composed right after its own scan, while its text is in the cache.
    PassContext at{keywords_, pass, MayCarryName(pass) ? cut.Peek() : nullptr, carried,
                   afterNumber};
    at.carriesName = CarriesName(at);
    at.previous = &previous;
    at.cityPart = cityPart;
    const std::size_t firstPart = parts_.Parts().size();
    const std::string_view rule = Compose(at, parts_);
    if (NamesCity(pass) && parts_.Parts().size() > firstPart) cityPart = parts_.Parts().size() - 1;
    if (trace != nullptr) {
      // The part the pass before made is now this pass's.
      RecordPass(at, rule, previous, firstPart - (rule == kComposeAroundPart ? 1 : 0), *trace);
    }
    carried = at.carriesName ? pass.line : nullptr;
    if (pass.line != nullptr &&
        (pass.line->kind == kkNumbered || pass.line->kind == kkAfterNumber)) {
      afterNumber = true;
    }
    previous = pass;
  }
}

void AddressConverter::RecordPass(const PassContext& at, std::string_view rule,
                                  const Pass& previous, std::size_t firstPart,
                                  ConversionTrace& trace) const {
  const Pass& pass = at.pass;
  PassTrace& traced = trace.passes.emplace_back();
  traced.rule = rule;
  traced.before = pass.before;
  if (pass.passedOver != kNoPassedOver) {
    traced.passedOver = pass.passedOver;
    traced.passedOverText = keywords_.Lines()[pass.passedOver].text;
  }
  if (pass.line != nullptr) {
    traced.line = pass.lineIndex;
    traced.lineText = pass.line->text;
    // The name carried in is read as part of the text before.
    if (at.carriedName != nullptr) {
      traced.before.assign(previous.keyword.data(),
                           static_cast<std::size_t>(pass.keyword.data() - previous.keyword.data()));
    }
  }
  // In the order of the English.
  for (std::size_t p = parts_.Parts().size(); p > firstPart; --p) {
    traced.parts.emplace_back(parts_.TextOf(parts_.Parts()[p - 1]));
  }
}

}  // namespace addr2en::detail
