/*
 * Picks the address columns of an order export and joins one record's address values. Each header
 * field becomes a key through HeaderKey. FindAddressColumns then either searches kAddressHeaders
 * in list order, or splits the user's choice with Items and resolves each item with ColumnOf, as a
 * column number or a header key. It also records the rightmost column. AppendAddress joins a
 * record's values and drops adjacent repeats.
 */
#include "csv_columns.h"

#include <algorithm>

namespace addr2en::cli {

// Entries are already in key form (lower case, spaces), so they compare directly with HeaderKey
// results; list order is the order of preference.
const std::vector<std::string_view> kAddressHeaders = {
    "收货地址",
    "收件地址",
    "收件人地址",
    "收货人地址",
    "详细收货地址",
    "收货详细地址",
    "详细地址",
    "邮寄地址",
    "通讯地址",
    "通信地址",
    "联系地址",
    "配送地址",
    "地址",
    "shipping address",
    "delivery address",
    "recipient address",
    "receiver address",
    "mailing address",
    "full address",
    "address",
};

namespace {

constexpr std::string_view kIdeographicSpace = "\u3000";
constexpr std::string_view kFullWidthColon = "\uFF1A";
constexpr std::string_view kFullWidthComma = "\uFF0C";

std::string_view Trimmed(std::string_view text) {
  for (;;) {
    if (text.starts_with(' ') || text.starts_with('\t')) {
      text.remove_prefix(1);
    } else if (text.starts_with(kIdeographicSpace)) {
      text.remove_prefix(kIdeographicSpace.size());
    } else if (text.ends_with(' ') || text.ends_with('\t')) {
      text.remove_suffix(1);
    } else if (text.ends_with(kIdeographicSpace)) {
      text.remove_suffix(kIdeographicSpace.size());
    } else {
      return text;
    }
  }
}

// The items of a choice, parted by ',' or '，'.
std::vector<std::string> Items(std::string_view choice) {
  // Starts with one empty item so that separators always yield items: "a," gives "a" and "", and
  // ColumnOf rejects that empty item.
  std::vector<std::string> items(1);
  while (!choice.empty()) {
    if (choice.starts_with(',')) {
      items.emplace_back();
      choice.remove_prefix(1);
    } else if (choice.starts_with(kFullWidthComma)) {
      items.emplace_back();
      choice.remove_prefix(kFullWidthComma.size());
    } else {
      // Single bytes are copied; a full-width comma is matched as a whole UTF-8 sequence above, so
      // other multibyte characters pass through intact.
      items.back() += choice.front();
      choice.remove_prefix(1);
    }
  }
  return items;
}

bool IsNumber(std::string_view text) {
  // At most nine digits keeps stoul below overflow even with a 32-bit unsigned long.
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t ColumnOf(const std::vector<std::string>& keys, const std::string& item) {
  const std::string count = std::to_string(keys.size());
  const std::string_view text = Trimmed(item);
  // An all-digit item is always a number: with 5 columns, "3" gives index 2 and "0" or "6" raise
  // an error. A header like "2024" can only be chosen by its number.
  if (IsNumber(text)) {
    const std::size_t number = std::stoul(std::string(text));
    if (number < 1 || number > keys.size()) {
      throw ColumnError("there is no column " + std::string(text) + ": the header has " + count +
                        "; give --column a number from 1 to " + count + " or a header of the file");
    }
    return number - 1;
  }
  // The raw item goes through the same key rules as headers, so "Address：" matches a column headed
  // "address".
  const std::string key = HeaderKey(item);
  if (key.empty()) {
    throw ColumnError(
        "--column has an empty item; give headers or numbers parted by commas, "
        "for example --column 省,市,区,详细地址");
  }
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) found.push_back(i);
  }
  if (found.empty()) {
    throw ColumnError("no column is headed '" + std::string(text) +
                      "'; give --column a header of the file or a column number from 1 to " +
                      count);
  }
  if (found.size() > 1) {
    throw ColumnError("columns " + std::to_string(found[0] + 1) + " and " +
                      std::to_string(found[1] + 1) + " are both headed '" + std::string(text) +
                      "'; give --column the number of the one to use");
  }
  return found[0];
}

}  // namespace

std::string HeaderKey(std::string_view header) {
  std::string_view text = Trimmed(header);
  // Only one colon is dropped, then blanks are trimmed again: "地址 ：" becomes "地址".
  if (text.ends_with(':')) {
    text.remove_suffix(1);
  } else if (text.ends_with(kFullWidthColon)) {
    text.remove_suffix(kFullWidthColon.size());
  }
  text = Trimmed(text);
  std::string key;
  key.reserve(text.size());
  for (const char c : text) {
    // Only ASCII letters are lowered; UTF-8 bytes are copied unchanged.
    if (c >= 'A' && c <= 'Z') {
      key += static_cast<char>(c - 'A' + 'a');
    } else if (c == '_' || c == '-') {
      key += ' ';
    } else {
      key += c;
    }
  }
  return key;
}

AddressColumns FindAddressColumns(const std::vector<std::string>& header, std::string_view choice) {
  std::vector<std::string> keys;
  keys.reserve(header.size());
  for (const std::string& field : header) keys.push_back(HeaderKey(field));
  AddressColumns columns;
  if (choice.empty()) {
    // The outer loop runs over known headers, so list order decides; among equal keys, the
    // leftmost column wins.
    for (const std::string_view known : kAddressHeaders) {
      const auto found = std::find(keys.begin(), keys.end(), known);
      if (found != keys.end()) {
        columns.joined.push_back(static_cast<std::size_t>(found - keys.begin()));
        break;
      }
    }
    if (columns.joined.empty()) {
      throw ColumnError(
          "no column is headed like an address (地址, 收货地址, 详细地址, 收件地址, address, ...); "
          "name the address column with --column, by its header or its number, for example "
          "--column 详细地址 or --column 7");
    }
  } else {
    for (const std::string& item : Items(choice)) columns.joined.push_back(ColumnOf(keys, item));
  }
  // joined is never empty here: the search path throws when nothing is found, and Items yields at
  // least one item.
  columns.last = *std::max_element(columns.joined.begin(), columns.joined.end());
  return columns;
}

void AppendAddress(const std::vector<std::string>& parts, std::string& out) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Only adjacent duplicates are dropped: ["北京市","北京市","海淀区"] gives "北京市海淀区", while A,B,A keeps
    // all three.
    if (i == 0 || parts[i] != parts[i - 1]) out += parts[i];
  }
}

}  // namespace addr2en::cli
