#include "csv_convert.h"

#include <algorithm>
#include <cstdint>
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

// One record of the text, and what becomes of it; the next record begins
// where it ends. Record n is rows[n - 1]: blank records are rows too.
struct Row {
  enum class Kind : std::uint8_t { kBlank, kHeader, kOrder };
  Kind kind = Kind::kOrder;
  std::uint32_t padding = 0;  // empty fields added first, for a record too short
  std::size_t begin = 0;      // the record's first byte
  std::size_t insertAt = 0;   // where the new field goes (before its separator)
  std::size_t firstPart = 0;  // its address fields, raw, from here in Parsed::parts
};

struct Parsed {
  std::string_view text;
  char separator = ',';
  AddressColumns columns;
  std::vector<Row> rows;
  std::vector<std::string_view> parts;  // columns.joined.size() for each order row
};

std::string Where(const std::string& name, std::size_t record, std::size_t line) {
  return name + ": record " + std::to_string(record) + " (line " + std::to_string(line) + ")";
}

// The end of rows[r]: where the next record begins.
std::size_t EndOf(const Parsed& parsed, std::size_t r) {
  return r + 1 < parsed.rows.size() ? parsed.rows[r + 1].begin : parsed.text.size();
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
  parsed.text = text;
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
        row.padding = static_cast<std::uint32_t>(last + 1 - record.fields.size());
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

// The new fields of a run of records, as they are written (quoted where
// they must be), one after the other; fields[i] ends at ends[i].
struct NewFields {
  std::string fields;
  std::vector<std::size_t> ends;
  std::exception_ptr failure;
};

// Makes the new fields of rows [from, to) of `parsed`; a blank row's is empty.
void ConvertRows(const Parsed& parsed, std::size_t from, std::size_t to, const std::string& name,
                 const std::string& newColumn, const Options& options, const Tables& tables,
                 NewFields& made) {
  Codec codec(options.encoding);
  Converter converter(tables);
  std::vector<std::string> parts(parsed.columns.joined.size());
  std::string address;
  std::string engineIn;
  std::string engineOut;
  std::string english;
  made.ends.reserve(to - from);
  for (std::size_t r = from; r < to; ++r) {
    const Row& row = parsed.rows[r];
    if (row.kind == Row::Kind::kHeader) {
      AppendField(newColumn, parsed.separator, made.fields);
    } else if (row.kind == Row::Kind::kOrder) {
      const std::string_view first = parsed.parts[row.firstPart];
      std::string_view text = first;  // the common case: one address column, not quoted
      if (parts.size() > 1 || first.starts_with('"')) {
        for (std::size_t p = 0; p < parts.size(); ++p) {
          parts[p].clear();
          AppendFieldValue(parsed.parts[row.firstPart + p], parts[p]);
        }
        address.clear();
        AppendAddress(parts, address);
        text = address;
      }
      const std::string_view engineAddress = codec.ToEngine(
          text, engineIn, [&] { return Where(name, r + 1, LineAt(parsed.text, row.begin)); });
      engineOut.clear();
      converter.Append(engineAddress, engineOut);
      english.clear();
      codec.AppendFromEngine(engineOut, english);
      AppendField(english, parsed.separator, made.fields);
    }
    made.ends.push_back(made.fields.size());
  }
}

}  // namespace

void ConvertCsv(std::string_view text, const std::string& name, const Options& options,
                const std::string& pyPath, const std::string& keyPath, Output& out) {
  // The keyword table is indexed while the text is parsed. A fault of the
  // text is told before one of the tables.
  std::optional<Tables> loaded;
  std::exception_ptr tablesFailure;
  std::jthread loader([&] {
    try {
      loaded.emplace(pyPath, keyPath);
    } catch (...) {
      tablesFailure = std::current_exception();
    }
  });
  const Parsed parsed = Parse(text, name, options);
  loader.join();
  if (tablesFailure) std::rethrow_exception(tablesFailure);
  std::string newColumn = options.newColumn;
  if (options.encoding == Encoding::kGbk) {
    if (auto gbk = Utf8ToGb18030(newColumn)) newColumn = *std::move(gbk);
  }

  // Contiguous runs of records, one per thread; the new fields only are
  // kept, the rest of each record is written from the text.
  const std::size_t rows = parsed.rows.size();
  const std::size_t threads =
      rows < 4096 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4);
  std::vector<NewFields> made(threads);
  {
    std::vector<std::jthread> running;
    for (std::size_t t = 0; t < threads; ++t) {
      const auto work = [&, t] {
        try {
          ConvertRows(parsed, rows * t / threads, rows * (t + 1) / threads, name, newColumn,
                      options, *loaded, made[t]);
        } catch (...) {
          made[t].failure = std::current_exception();
        }
      };
      if (t + 1 == threads) {
        work();
      } else {
        running.emplace_back(work);
      }
    }
  }
  for (const NewFields& run : made) {
    if (run.failure) std::rethrow_exception(run.failure);
  }

  std::size_t r = 0;
  for (const NewFields& run : made) {
    std::size_t fieldBegin = 0;
    for (const std::size_t fieldEnd : run.ends) {
      const Row& row = parsed.rows[r];
      const std::size_t end = EndOf(parsed, r++);
      if (row.kind == Row::Kind::kBlank) {
        out.Write(text.substr(row.begin, end - row.begin));
        continue;
      }
      out.Write(text.substr(row.begin, row.insertAt - row.begin));
      out.Buffer().append(row.padding + 1, parsed.separator);
      out.Write(std::string_view(run.fields).substr(fieldBegin, fieldEnd - fieldBegin));
      out.Write(text.substr(row.insertAt, end - row.insertAt));
      fieldBegin = fieldEnd;
    }
  }
}

}  // namespace addr2en::cli
