#include "csv_convert.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

#include "addr2en/converter.h"
#include "addr2en/gb18030.h"
#include "csv_columns.h"
#include "csv_format.h"
#include "text_codec.h"

namespace addr2en::cli {
namespace {

// One record of the text, and what becomes of it.
struct Row {
  enum class Kind { kBlank, kHeader, kOrder };
  Kind kind = Kind::kOrder;
  std::size_t begin = 0;     // the record's first byte
  std::size_t insertAt = 0;  // where the new field goes (before its separator)
  std::size_t next = 0;      // the first byte of the next record
  std::size_t padding = 0;   // empty fields added first, for a record too short
  std::size_t number = 0;
  std::size_t line = 0;
  std::size_t firstPart = 0;  // its address fields, raw, from here in Parsed::parts
};

struct Parsed {
  char separator = ',';
  AddressColumns columns;
  std::vector<Row> rows;
  std::vector<std::string_view> parts;  // columns.joined.size() for each order row
};

std::string Where(const std::string& name, std::size_t record, std::size_t line) {
  return name + ": record " + std::to_string(record) + " (line " + std::to_string(line) + ")";
}

// The header's values as UTF-8, which the column rules compare.
std::vector<std::string> HeaderText(const CsvRecord& record, const Codec& codec,
                                    const std::string& where) {
  std::vector<std::string> header;
  for (const std::string_view raw : record.fields) {
    std::string value = FieldValue(raw);
    if (!codec.converts()) {
      value = Gb18030ToUtf8(value);
    } else if (FirstInvalidUtf8(value) != value.size()) {
      throw NotUtf8(where);
    }
    header.push_back(std::move(value));
  }
  return header;
}

Parsed Parse(std::string_view text, const std::string& name, const Options& options) {
  const Codec codec(options.encoding);
  Parsed parsed;
  if (options.separator) {
    parsed.separator = *options.separator;
  } else {
    const std::size_t header = text.find_first_not_of("\r\n", HasByteOrderMark(text) ? 3 : 0);
    parsed.separator = DetectSeparator(text.substr(std::min(header, text.size())));
  }
  // The choice as UTF-8: a GBK terminal passes it in GBK.
  std::string choice = options.column;
  if (!codec.converts() && FirstInvalidUtf8(choice) != choice.size()) {
    choice = Gb18030ToUtf8(choice);
  }

  CsvReader reader(text, parsed.separator);
  CsvRecord record;
  bool haveHeader = false;
  const auto offset = [&](std::string_view field) {
    return static_cast<std::size_t>(field.data() + field.size() - text.data());
  };
  try {
    while (reader.Next(record)) {
      Row row;
      row.begin = record.begin;
      row.next = record.next;
      row.number = record.number;
      row.line = record.line;
      if (record.blank()) {
        row.kind = Row::Kind::kBlank;
        parsed.rows.push_back(row);
        continue;
      }
      if (!haveHeader) {
        const std::string where = Where(name, record.number, record.line);
        try {
          parsed.columns = FindAddressColumns(HeaderText(record, codec, where), choice);
        } catch (const ColumnError& failure) {
          std::string message = where + ", the header: " + failure.what();
          if (!codec.converts() && HasByteOrderMark(text)) {
            message += " (the file starts with a UTF-8 byte-order mark: leave out --encoding gbk)";
          }
          throw InputError(message);
        }
        haveHeader = true;
        row.kind = Row::Kind::kHeader;
      } else {
        row.firstPart = parsed.parts.size();
        for (const std::size_t column : parsed.columns.joined) {
          parsed.parts.push_back(column < record.fields.size() ? record.fields[column]
                                                               : std::string_view());
        }
      }
      const std::size_t last = parsed.columns.last;
      if (last < record.fields.size()) {
        row.insertAt = offset(record.fields[last]);
      } else {
        row.insertAt = record.end;
        row.padding = last + 1 - record.fields.size();
      }
      parsed.rows.push_back(row);
    }
  } catch (const CsvError& failure) {
    throw InputError(name + ": record " + std::to_string(failure.record()) + ", line " +
                     std::to_string(failure.line()) +
                     ": the quoted field that starts on this line is never closed; close it "
                     "with \" (a \" inside a quoted field is written \"\")");
  }
  if (!haveHeader) {
    throw InputError(name +
                     " has no header: an order export starts with a record that names its "
                     "columns; give a file with one");
  }
  return parsed;
}

// Converts rows [from, to) of `parsed` and appends their new text to `out`.
void ConvertRows(std::string_view text, const Parsed& parsed, std::size_t from, std::size_t to,
                 const std::string& name, const std::string& newColumn, const Options& options,
                 const Tables& tables, std::string& out) {
  Codec codec(options.encoding);
  Converter converter(tables);
  std::vector<std::string> parts(parsed.columns.joined.size());
  std::string address;
  std::string engineIn;
  std::string engineOut;
  std::string english;
  for (std::size_t r = from; r < to; ++r) {
    const Row& row = parsed.rows[r];
    if (row.kind == Row::Kind::kBlank) {
      out.append(text.substr(row.begin, row.next - row.begin));
      continue;
    }
    std::string_view added = newColumn;
    if (row.kind == Row::Kind::kOrder) {
      for (std::size_t p = 0; p < parts.size(); ++p) {
        parts[p] = FieldValue(parsed.parts[row.firstPart + p]);
      }
      address.clear();
      AppendAddress(parts, address);
      const std::string_view engineAddress =
          codec.ToEngine(address, engineIn, [&] { return Where(name, row.number, row.line); });
      engineOut.clear();
      converter.Append(engineAddress, engineOut);
      english.clear();
      codec.AppendFromEngine(engineOut, english);
      added = english;
    }
    out.append(text.substr(row.begin, row.insertAt - row.begin));
    out.append(row.padding + 1, parsed.separator);
    AppendField(added, parsed.separator, out);
    out.append(text.substr(row.insertAt, row.next - row.insertAt));
  }
}

}  // namespace

std::string ConvertCsv(std::string_view text, const std::string& name, const Options& options,
                       const std::string& pyPath, const std::string& keyPath) {
  const Parsed parsed = Parse(text, name, options);
  std::string newColumn = options.newColumn;
  if (options.encoding == Encoding::kGbk) {
    if (auto gbk = Utf8ToGb18030(newColumn)) newColumn = *std::move(gbk);
  }
  const Tables tables(pyPath, keyPath);

  // Contiguous runs of records, one per thread, each converted into its own
  // text; joined in order once all are done, so that a failure anywhere
  // leaves nothing written.
  const std::size_t rows = parsed.rows.size();
  const std::size_t threads =
      rows < 4096 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4);
  std::vector<std::string> outs(threads);
  std::vector<std::exception_ptr> failures(threads);
  {
    std::vector<std::jthread> running;
    for (std::size_t t = 0; t < threads; ++t) {
      const auto work = [&, t] {
        try {
          outs[t].reserve((text.size() / threads) * 3 / 2);
          ConvertRows(text, parsed, rows * t / threads, rows * (t + 1) / threads, name, newColumn,
                      options, tables, outs[t]);
        } catch (...) {
          failures[t] = std::current_exception();
        }
      };
      if (t + 1 == threads) {
        work();
      } else {
        running.emplace_back(work);
      }
    }
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  if (threads == 1) return std::move(outs[0]);
  std::size_t size = 0;
  for (const std::string& out : outs) size += out.size();
  std::string all;
  all.reserve(size);
  for (const std::string& out : outs) all += out;
  return all;
}

}  // namespace addr2en::cli
