#pragma once

#include <string>
#include <string_view>

#include "addr2en/converter.h"

namespace addr2en::cli {

// Why `address` came out as `english`, for a reader editing the tables: the
// postcode taken off and where it was placed, then each pass with the
// keyword line that won it (its number in the keyword table, from 1, and its
// text), the engine's rule that made its parts (a function name, so that a
// reader of the engine finds it), the first line passed over on the way to
// it, if any, the text before the keyword and the parts made, then the
// result. GB18030 bytes like the
// engine's, ending with an empty line; control bytes inside the quoted texts
// are written as escapes (\r, \n, \t, \xNN) so that each item keeps its line.
std::string DescribeConversion(std::string_view address, const ConversionTrace& trace,
                               std::string_view english);

}  // namespace addr2en::cli
