#pragma once

// Which columns of an order export hold the address: found by the header,
// or named by the user. The rules (docs/order-exports.md writes them down
// for every front end):
// - A header is compared by its key: blanks (space, tab, U+3000) trimmed at
//   both ends, one trailing ':' or '：' dropped, ASCII letters in lower case,
//   '_' and '-' read as a space.
// - Without a choice, the address column is the first column whose key is
//   the earliest of kAddressHeaders: a column headed 收货地址 wins over one
//   headed 地址 wherever the two stand.
// - A choice is a list parted by ',' or '，': each item a column number (1
//   for the first column) or a header, compared by key; the columns are
//   joined in the order given.
// - The English column goes right after the rightmost address column.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace addr2en::cli {

// A header without the column asked for, or without any address column.
// The message says what to do; the caller puts the file and record first.
class ColumnError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The keys of the headers an address column is known by, most wanted
// first (UTF-8).
extern const std::vector<std::string_view> kAddressHeaders;

// The key of a header (UTF-8), as the rules above make it.
std::string HeaderKey(std::string_view header);

struct AddressColumns {
  std::vector<std::size_t> joined;  // from 0, in the order their values are joined
  std::size_t last = 0;             // the rightmost of them: the English column goes after it
};

// The address columns of a header whose fields are `header` (values, UTF-8),
// as `choice` (UTF-8; empty: none given) says. Raises ColumnError.
AddressColumns FindAddressColumns(const std::vector<std::string>& header, std::string_view choice);

// Appends the address of one record to `out`: `parts`, the values of its
// address columns in the order they are joined (a missing field is an empty
// value), one after the other with nothing between them; a part equal to
// the one before it is left out (exports write 北京市 as both province and
// city).
void AppendAddress(const std::vector<std::string>& parts, std::string& out);

}  // namespace addr2en::cli
