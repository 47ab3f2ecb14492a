// The CSV reader and writer of `addr2en --csv`, and the choice of the
// address columns, on any bytes: records tile the text, fields give back
// their record, a value written comes back as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "csv_columns.h"
#include "csv_format.h"
#include "fuzz_input.h"
#include "outcome.h"

using addr2en::fuzz::Check;
namespace cli = addr2en::cli;

namespace {

// The value of `value` after AppendField and a read, as the second of two
// fields (as the first of a text it could begin with a byte-order mark).
std::string RoundTrip(const std::string& value, char separator) {
  std::string text = "x";
  text += separator;
  cli::AppendField(value, separator, text);
  cli::CsvReader reader(text, separator);
  cli::CsvRecord record;
  // These fail when the written value breaks into more fields or records, as an unquoted
  // separator, quote or line break in it would.
  Check(reader.Next(record), "a written field is a record");
  Check(record.fields.size() == 2, "a written field stays one field");
  Check(!reader.Next(record), "a written field stays one record");
  return cli::FieldValue(record.fields[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input leaves no byte to pick the separator.
  if (size == 0) return 0;
  // The first byte picks the separator: the text alone would pick it too often alike.
  const char separator = ",;\t"[data[0] % 3];
  const std::string_view text = addr2en::fuzz::AsText(data + 1, size - 1);
  // Only the range of the detected separator is checked. The reader below uses the byte-picked
  // one, so every separator meets every kind of text.
  const char detected = cli::DetectSeparator(text);
  Check(detected == ',' || detected == ';' || detected == '\t', "a separator is , ; or tab");

  cli::CsvReader reader(text, separator);
  cli::CsvRecord record;
  // at is the offset where the next record must begin; once the loop ends cleanly, it must equal
  // the text's size.
  std::size_t at = 0;
  std::size_t records = 0;
  try {
    while (reader.Next(record)) {
      ++records;
      Check(record.number == records, "records are numbered from 1");
      Check(record.begin == at, "a record begins where the one before ended");
      Check(record.line == cli::LineAt(text, record.begin), "a record knows its line");
      Check(record.end <= record.next && record.next <= text.size(), "a record lies in the text");
      // The bytes between a record's end and the next record's start are its line break.
      const std::string_view lineBreak = text.substr(record.end, record.next - record.end);
      Check(lineBreak == "\n" || lineBreak == "\r\n" || lineBreak == "\r" ||
                (lineBreak.empty() && record.next == text.size()),
            "a record ends with a line break or the text");
      // With next above begin, at grows with each record, so the walk cannot stall at one offset.
      Check(record.next > record.begin, "every record takes a byte");
      std::string joined;
      // Rejoining the raw fields with the separator must give back the record's bytes exactly, so
      // no field loses or gains a byte.
      for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (i > 0) joined += separator;
        joined.append(record.fields[i]);
        const std::string value = cli::FieldValue(record.fields[i]);
        Check(RoundTrip(value, separator) == value, "a value written is read back unchanged");
      }
      // A byte-order mark (3 bytes) before the first record belongs to no field. For a record at 0
      // in a text with a mark, the comparison starts at byte 3.
      const std::size_t first = record.begin == 0 && cli::HasByteOrderMark(text) ? 3 : record.begin;
      Check(joined == text.substr(first, record.end - first),
            "the fields and separators are the record");

      // Only the first record is treated as a header. Its values are offered to the column finder
      // twice: with an empty choice, and naming the first column.
      if (records == 1) {
        std::vector<std::string> header;
        for (const std::string_view raw : record.fields) header.push_back(cli::FieldValue(raw));
        for (const std::string_view choice : {std::string_view(), std::string_view(header[0])}) {
          // A ColumnError is an allowed outcome for either choice; only columns that are returned
          // are checked.
          try {
            const cli::AddressColumns columns = cli::FindAddressColumns(header, choice);
            Check(!columns.joined.empty(), "a choice has a column");
            for (const std::size_t column : columns.joined) {
              Check(column < header.size(), "a column chosen is in the header");
            }
            // For example, joined columns {3, 1} must give last 3.
            Check(columns.last == *std::max_element(columns.joined.begin(), columns.joined.end()),
                  "the English goes after the rightmost column");
            if (choice.empty()) {
              const std::string key = cli::HeaderKey(header[columns.joined[0]]);
              Check(std::find(cli::kAddressHeaders.begin(), cli::kAddressHeaders.end(), key) !=
                        cli::kAddressHeaders.end(),
                    "a column found is headed like an address");
            }
          } catch (const cli::ColumnError&) {
          }
        }
      }
      // The next record must start exactly where this one's line break ends.
      at = record.next;
    }
    Check(at == text.size(), "the records are all of the text");
  } catch (const cli::CsvError& failure) {
    // The records read before the failure are counted, so the failing one is records + 1. Its
    // quote lies at or after at, where that record began.
    Check(failure.record() == records + 1, "an unclosed quote names its record");
    Check(text.find('"', at) != std::string_view::npos, "an unclosed quote is a quote");
  }
  return 0;
}
