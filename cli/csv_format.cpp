/*
 * Reads CSV and TSV records in place and quotes fields for writing. CsvReader::Next moves a cursor
 * through the text one record at a time and hands out fields as views into that text. It counts
 * records and lines as it goes, line breaks inside quoted fields included, so each record and each
 * CsvError names the line it starts on. AppendFieldValue undoes the quoting that AppendField adds.
 */
#include "csv_format.h"

namespace addr2en::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBreak(char c) noexcept { return c == '\n' || c == '\r'; }

// The line breaks in `text`: LF, CR LF and a lone CR count one each.
std::size_t LineBreaksIn(std::string_view text) noexcept {
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR counts only when no LF follows it, so "a\r\nb" holds one break, not two. A CR that ends
    // the text counts.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++breaks;
    }
  }
  return breaks;
}

}  // namespace

std::size_t LineAt(std::string_view text, std::size_t offset) noexcept {
  return 1 + LineBreaksIn(text.substr(0, offset));
}

bool HasByteOrderMark(std::string_view text) noexcept { return text.starts_with(kByteOrderMark); }

CsvReader::CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {
  // The quote is not in the table, so after a field's first byte a '"' is an ordinary byte.
  for (const char stop : {separator, '\r', '\n'})
    endsUnquoted_[static_cast<unsigned char>(stop)] = true;
}

bool CsvReader::Next(CsvRecord& record) {
  const std::size_t size = text_.size();
  // A text that ends in a line break leaves at_ equal to its size, so no empty record follows it.
  if (at_ >= size) return false;
  record.begin = at_;
  record.number = ++records_;
  record.line = line_;
  record.fields.clear();
  std::size_t pos = at_ == 0 && HasByteOrderMark(text_) ? kByteOrderMark.size() : at_;
  for (;;) {
    const std::size_t start = pos;
    if (pos < size && text_[pos] == '"') {
      // Kept before line_ moves over the quoted line breaks, so the error names the line where the
      // quote opened.
      const std::size_t fieldLine = line_;
      for (std::size_t from = pos + 1;;) {
        const std::size_t quote = text_.find('"', from);
        if (quote == std::string_view::npos) throw CsvError(record.number, fieldLine);
        line_ += LineBreaksIn(text_.substr(from, quote - from));
        if (quote + 1 < size && text_[quote + 1] == '"') {
          from = quote + 2;
          continue;
        }
        pos = quote + 1;
        break;
      }
    }
    while (pos < size && !endsUnquoted_[static_cast<unsigned char>(text_[pos])]) ++pos;
    record.fields.push_back(text_.substr(start, pos - start));
    // After a trailing separator the loop runs once more at the record's end and adds an empty
    // field, so "a,b," has three fields.
    if (pos < size && text_[pos] == separator_) {
      ++pos;
      continue;
    }
    break;
  }
  record.end = pos;
  if (pos < size) {
    pos += text_[pos] == '\r' && pos + 1 < size && text_[pos + 1] == '\n' ? 2 : 1;
    ++line_;
  }
  record.next = pos;
  at_ = pos;
  return true;
}

char DetectSeparator(std::string_view text) {
  std::size_t commas = 0, tabs = 0, semicolons = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      if (IsBreak(c)) break;
      commas += c == ',';
      tabs += c == '\t';
      semicolons += c == ';';
    }
  }
  // Tabs win a tie with semicolons but not with commas: two commas and two tabs give ','.
  if (tabs > commas && tabs >= semicolons) return '\t';
  if (semicolons > commas && semicolons > tabs) return ';';
  return ',';
}

std::string FieldValue(std::string_view raw) {
  std::string value;
  AppendFieldValue(raw, value);
  return value;
}

void AppendFieldValue(std::string_view raw, std::string& out) {
  if (raw.empty() || raw[0] != '"') {
    out.append(raw);
    return;
  }
  std::size_t from = 1;
  for (;;) {
    const std::size_t quote = raw.find('"', from);
    if (quote == std::string_view::npos) {  // not closed: the rest is value
      out.append(raw.substr(from));
      return;
    }
    out.append(raw.substr(from, quote - from));
    if (quote + 1 < raw.size() && raw[quote + 1] == '"') {
      out += '"';
      from = quote + 2;
    } else {
      out.append(raw.substr(quote + 1));  // what follows the closing quote
      return;
    }
  }
}

void AppendField(std::string_view value, char separator, std::string& out) {
  const char mustQuote[] = {separator, '"', '\r', '\n'};
  if (value.find_first_of(std::string_view(mustQuote, sizeof mustQuote)) ==
      std::string_view::npos) {
    out.append(value);
    return;
  }
  out += '"';
  for (std::size_t from = 0;;) {
    const std::size_t quote = value.find('"', from);
    if (quote == std::string_view::npos) {
      out.append(value.substr(from));
      break;
    }
    // Each '"' is copied and then doubled, so say "hi" becomes say ""hi"" inside the surrounding
    // quotes.
    out.append(value.substr(from, quote + 1 - from));
    out += '"';
    from = quote + 1;
  }
  out += '"';
}

}  // namespace addr2en::cli
