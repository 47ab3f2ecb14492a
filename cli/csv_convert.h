#pragma once

#include <string>
#include <string_view>

#include "options.h"
#include "output.h"

namespace addr2en::cli {

// Converts an order export, CSV or TSV, as `options` ask: `text` is all of
// it, `name` names it in messages ("orders.csv", "standard input"), the
// tables are read from `pyPath` and `keyPath`. Writes the whole new text to
// `out` once all of it is converted: every byte of `text` in its place, and in every record but
// blank ones one field more, right after the rightmost address column (csv_columns.h): the header
// gets options.newColumn, every other record the English of its address, in the encoding of the
// text, quoted when it must be (csv_format.h). A record too short to reach the address columns gets
// empty fields up to them first; a blank record stays as it is.
//
// Raises InputError (no header, no address column, a column that does not
// exist, an unterminated quote, an address or header that is not UTF-8),
// naming `name`, the record (blank ones count) and its line, or the engine's
// Error; nothing is written then.
void ConvertCsv(std::string_view text, const std::string& name, const Options& options,
                const std::string& pyPath, const std::string& keyPath, Output& out);

}  // namespace addr2en::cli
