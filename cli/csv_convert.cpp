#include "csv_convert.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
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
  enum class Kind : std::uint8_t { kBlank, kHeader, kOrder };
  Kind kind = Kind::kOrder;
  std::uint32_t padding = 0;  // empty fields added first, for a record too short
  std::size_t begin = 0;      // the record's first byte
  std::size_t insertAt = 0;   // where the new field goes (before its separator)
  std::size_t next = 0;       // the first byte of the next record
  std::size_t firstPart = 0;  // its address fields, raw, from here in Block::parts
};

// A run of records: parsed by the thread that reads the text, converted by
// a worker, written in order once every block is converted.
struct Block {
  static constexpr std::size_t kRecords = 2048;
  std::size_t recordsBefore = 0;  // rows[i] is record recordsBefore + i + 1
  std::vector<Row> rows;
  std::vector<std::string_view> parts;  // the address fields of each order row
  std::string fields;                   // the new fields, quoted where they must be
  std::vector<std::size_t> ends;        // where each row's new field ends in `fields`
  std::exception_ptr failure;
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

// Reads the records of an export into blocks; the first block holds the
// header, which says where the address columns are.
class BlockReader {
 public:
  BlockReader(std::string_view text, const std::string& name, const Options& options)
      : text_(text),
        name_(name),
        codec_(options.encoding),
        separator_(options.separator ? *options.separator : SeparatorOfHeader(text)),
        choice_(options.column),
        reader_(text, separator_) {
    // The choice as UTF-8: a GBK terminal passes it in GBK.
    if (!codec_.converts() && FirstInvalidUtf8(choice_) != choice_.size()) {
      choice_ = Gb18030ToUtf8(choice_);
    }
  }

  char separator() const noexcept { return separator_; }
  const AddressColumns& columns() const noexcept { return columns_; }

  // Reads the next Block::kRecords records, or those left, into `block`;
  // false when none is left. Raises InputError: an unclosed quote, and for
  // the first block no header, or none that shows the address columns.
  bool Next(Block& block) {
    block.recordsBefore = records_;
    const auto offset = [&](std::string_view field) {
      return static_cast<std::size_t>(field.data() + field.size() - text_.data());
    };
    try {
      while (block.rows.size() < Block::kRecords && reader_.Next(record_)) {
        ++records_;
        Row row;
        row.begin = record_.begin;
        row.next = record_.next;
        if (record_.blank()) {
          row.kind = Row::Kind::kBlank;
          block.rows.push_back(row);
          continue;
        }
        if (!haveHeader_) {
          FindColumns();
          row.kind = Row::Kind::kHeader;
        } else {
          row.firstPart = block.parts.size();
          for (const std::size_t column : columns_.joined) {
            block.parts.push_back(column < record_.fields.size() ? record_.fields[column]
                                                                 : std::string_view());
          }
        }
        const std::size_t last = columns_.last;
        if (last < record_.fields.size()) {
          row.insertAt = offset(record_.fields[last]);
        } else {
          row.insertAt = record_.end;
          row.padding = static_cast<std::uint32_t>(last + 1 - record_.fields.size());
        }
        block.rows.push_back(row);
      }
    } catch (const CsvError& failure) {
      throw InputError(name_ + ": record " + std::to_string(failure.record()) + ", line " +
                       std::to_string(failure.line()) +
                       ": the quoted field that starts on this line is never closed; close it "
                       "with \" (a \" inside a quoted field is written \"\")");
    }
    if (!haveHeader_) {
      throw InputError(name_ +
                       " has no header: an order export starts with a record that names its "
                       "columns; give a file with one");
    }
    return !block.rows.empty();
  }

 private:
  static char SeparatorOfHeader(std::string_view text) {
    const std::size_t header = text.find_first_not_of("\r\n", HasByteOrderMark(text) ? 3 : 0);
    return DetectSeparator(text.substr(std::min(header, text.size())));
  }

  void FindColumns() {
    const std::string where = Where(name_, record_.number, record_.line);
    try {
      columns_ = FindAddressColumns(HeaderText(record_, codec_, where), choice_);
    } catch (const ColumnError& failure) {
      std::string message = where + ", the header: " + failure.what();
      if (!codec_.converts() && HasByteOrderMark(text_)) {
        message += " (the file starts with a UTF-8 byte-order mark: leave out --encoding gbk)";
      }
      throw InputError(message);
    }
    haveHeader_ = true;
  }

  std::string_view text_;
  const std::string& name_;
  Codec codec_;
  char separator_;
  std::string choice_;
  CsvReader reader_;
  CsvRecord record_;
  std::size_t records_ = 0;
  bool haveHeader_ = false;
  AddressColumns columns_;
};

// Makes the new fields of blocks, with buffers of its own. One per thread.
class BlockConverter {
 public:
  BlockConverter(std::string_view text, const std::string& name, const Options& options,
                 const Tables& tables, char separator, std::size_t columns,
                 const std::string& newColumn)
      : text_(text),
        name_(name),
        codec_(options.encoding),
        converter_(tables),
        separator_(separator),
        newColumn_(newColumn),
        parts_(columns) {}

  // Fills block.fields and block.ends, or block.failure.
  void Convert(Block& block) noexcept {
    try {
      block.ends.reserve(block.rows.size());
      for (std::size_t r = 0; r < block.rows.size(); ++r) {
        const Row& row = block.rows[r];
        if (row.kind == Row::Kind::kHeader) {
          AppendField(newColumn_, separator_, block.fields);
        } else if (row.kind == Row::Kind::kOrder) {
          const std::string_view address = Address(block, row);
          const std::string_view engineAddress = codec_.ToEngine(address, engineIn_, [&] {
            return Where(name_, block.recordsBefore + r + 1, LineAt(text_, row.begin));
          });
          engineOut_.clear();
          converter_.Append(engineAddress, engineOut_);
          english_.clear();
          codec_.AppendFromEngine(engineOut_, english_);
          AppendField(english_, separator_, block.fields);
        }
        block.ends.push_back(block.fields.size());
      }
    } catch (...) {
      block.failure = std::current_exception();
    }
  }

 private:
  std::string_view Address(const Block& block, const Row& row) {
    const std::string_view first = block.parts[row.firstPart];
    if (parts_.size() == 1 && !first.starts_with('"')) return first;  // as it is, the common case
    for (std::size_t p = 0; p < parts_.size(); ++p) {
      parts_[p].clear();
      AppendFieldValue(block.parts[row.firstPart + p], parts_[p]);
    }
    address_.clear();
    AppendAddress(parts_, address_);
    return address_;
  }

  std::string_view text_;
  const std::string& name_;
  Codec codec_;
  Converter converter_;
  char separator_;
  const std::string& newColumn_;
  std::vector<std::string> parts_;
  std::string address_;
  std::string engineIn_;
  std::string engineOut_;
  std::string english_;
};

}  // namespace

void ConvertCsv(std::string_view text, const std::string& name, const Options& options,
                const std::string& pyPath, const std::string& keyPath, Output& out) {
  BlockReader reader(text, name, options);
  std::string newColumn = options.newColumn;
  if (options.encoding == Encoding::kGbk) {
    if (auto gbk = Utf8ToGb18030(newColumn)) newColumn = *std::move(gbk);
  }

  // The keyword table is indexed while the text is parsed, and blocks are
  // converted by workers as soon as they are parsed. A fault of the text is
  // told before one of the tables, and both before a fault of an address.
  std::deque<Block> blocks;  // grows at the back only: a worker's block stays put
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t parsed = 0;  // blocks a worker may take
  std::size_t taken = 0;
  bool parsingDone = false;
  bool tablesDone = false;
  bool stopping = false;
  std::optional<Tables> tables;
  std::exception_ptr tablesFailure;

  std::vector<std::jthread> threads;
  // Tells the threads to stop however this function is left; they are
  // joined after it, by their own destructors.
  struct Stopper {
    std::mutex& mutex;
    bool& stopping;
    std::condition_variable& changed;
    ~Stopper() {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
      }
      changed.notify_all();
    }
  } stopper{mutex, stopping, changed};

  threads.emplace_back([&] {
    std::exception_ptr failure;
    try {
      tables.emplace(pyPath, keyPath);
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(mutex);
    tablesFailure = failure;
    tablesDone = true;
    changed.notify_all();
  });

  Block first;
  reader.Next(first);  // the header, and the records after it
  blocks.push_back(std::move(first));
  parsed = 1;

  const std::size_t workers =
      text.size() < (1 << 18) ? 1
                              : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4);
  for (std::size_t w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stopping || tablesDone; });
        if (stopping || tablesFailure) return;
      }
      BlockConverter converter(text, name, options, *tables, reader.separator(),
                               reader.columns().joined.size(), newColumn);
      for (;;) {
        Block* block;
        {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return stopping || taken < parsed || parsingDone; });
          if (stopping || taken == parsed) return;
          block = &blocks[taken++];
        }
        converter.Convert(*block);
        if (block->failure) {
          // The blocks before it were taken before it, and are finished.
          {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
          }
          changed.notify_all();
          return;
        }
      }
    });
  }

  for (;;) {
    Block block;
    if (!reader.Next(block)) break;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      blocks.push_back(std::move(block));
      ++parsed;
    }
    changed.notify_one();
  }
  {
    const std::lock_guard<std::mutex> lock(mutex);
    parsingDone = true;
  }
  changed.notify_all();
  for (std::jthread& thread : threads) thread.join();

  if (tablesFailure) std::rethrow_exception(tablesFailure);
  for (const Block& block : blocks) {
    if (block.failure) std::rethrow_exception(block.failure);
  }
  for (const Block& block : blocks) {
    std::size_t fieldBegin = 0;
    for (std::size_t r = 0; r < block.rows.size(); ++r) {
      const Row& row = block.rows[r];
      if (row.kind == Row::Kind::kBlank) {
        out.Write(text.substr(row.begin, row.next - row.begin));
        continue;
      }
      out.Write(text.substr(row.begin, row.insertAt - row.begin));
      out.Buffer().append(row.padding + 1, reader.separator());
      out.Write(std::string_view(block.fields).substr(fieldBegin, block.ends[r] - fieldBegin));
      out.Write(text.substr(row.insertAt, row.next - row.insertAt));
      fieldBegin = block.ends[r];
    }
  }
}

}  // namespace addr2en::cli
