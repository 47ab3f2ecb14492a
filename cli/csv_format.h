#pragma once

// CSV and TSV records as spreadsheets and shop systems write them (RFC 4180),
// read in place so that every byte can be written back as it came. Pure
// byte work: no files, no encodings, no engine.
//
// The byte-level contract of a text read by CsvReader:
// - A UTF-8 byte-order mark (EF BB BF) at the very start belongs to no
//   field: it comes before the first record's first field.
// - A record ends at LF, CR LF or a lone CR outside quotes (the line break
//   belongs to the record it ends), or at the end of the text. A text that
//   ends with a line break has no empty record after it; an empty text has
//   no record.
// - Fields are parted by the separator, one byte: ',', ';' or '\t'.
// - A field whose first byte is '"' is quoted: it runs to the next '"' that
//   is not doubled, and may hold separators and line breaks; "" inside it is
//   one '"' of its value. Bytes after the closing quote, up to the next
//   separator or line break, belong to the field and to its value as they
//   are (what a lenient spreadsheet does with "Unit 5"B).
// - A '"' anywhere else is a byte like any other.
// - A quoted field that is never closed is an error (CsvError), named by
//   the record and the line where it starts.
// None of these bytes (, ; TAB CR LF ") is ever part of a multibyte
// character of UTF-8 or GBK/GB18030, so a text in either is read alike.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace addr2en::cli {

// A text that breaks the contract above: a quoted field never closed.
class CsvError : public std::runtime_error {
 public:
  CsvError(std::size_t record, std::size_t line)
      : std::runtime_error("unterminated quote"), record_(record), line_(line) {}
  std::size_t record() const noexcept { return record_; }
  std::size_t line() const noexcept { return line_; }

 private:
  std::size_t record_;
  std::size_t line_;
};

// One record as it lies in the text. Offsets are into that text.
struct CsvRecord {
  std::size_t begin = 0;   // its first byte (for the first record: the byte-order mark, if any)
  std::size_t end = 0;     // the first byte of its line break, or of the next record
  std::size_t next = 0;    // the first byte after its line break
  std::size_t number = 0;  // 1 for the first record (blank records count)
  std::size_t line = 0;    // the line it starts on, from 1 (every line break counts)
  std::vector<std::string_view> fields;  // raw, quotes included; a blank record has one empty field

  bool blank() const noexcept { return fields.size() == 1 && fields[0].empty(); }
};

// Reads the records of `text` one after the other. `text` must outlive it.
class CsvReader {
 public:
  CsvReader(std::string_view text, char separator);

  // The next record, or false when the text is used up. Raises CsvError.
  bool Next(CsvRecord& record);

 private:
  std::string_view text_;
  char separator_;
  std::array<bool, 256> endsUnquoted_{};  // the separator, CR and LF
  std::size_t at_ = 0;
  std::size_t records_ = 0;
  std::size_t line_ = 1;
};

// The line of `text` that byte `offset` is on, from 1: one more than the
// line breaks (LF, CR LF, a lone CR) before it.
std::size_t LineAt(std::string_view text, std::size_t offset) noexcept;

// Whether `text` starts with a UTF-8 byte-order mark.
bool HasByteOrderMark(std::string_view text) noexcept;

// The separator of a text whose first record is its header: of ',', '\t'
// and ';', the one found most often outside quotes in that record (ties in
// that order); ',' when none is.
char DetectSeparator(std::string_view text);

// The value of a raw field: a quoted field without its quotes and with ""
// as ", bytes after its closing quote appended; any other field as it is.
std::string FieldValue(std::string_view raw);

// Appends FieldValue(raw) to `out`.
void AppendFieldValue(std::string_view raw, std::string& out);

// Appends `value` as a field `separator` may part from others: quoted, with
// every '"' doubled, when it holds the separator, '"', CR or LF; else as it
// is. FieldValue of what is appended gives `value` back.
void AppendField(std::string_view value, char separator, std::string& out);

}  // namespace addr2en::cli
