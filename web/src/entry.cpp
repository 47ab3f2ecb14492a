// The page's way into the engine. The page writes the two tables into the
// module's in-memory file system ("key.txt" and "py.txt" in its current
// folder), puts an address into the input buffer and calls a conversion;
// the result, or the message of a failure, is then in the output buffer.
//
// Text crosses this boundary as UTF-8 (page_text.h converts it); the
// engine sees only its own bytes.

#include <emscripten/emscripten.h>
#include <malloc.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "addr2en/converter.h"
#include "addr2en/errors.h"
#include "page_text.h"

namespace {

// Paths as the user sees them in a message ("Cannot open file key.txt.").
constexpr const char* kKeyPath = "key.txt";
constexpr const char* kPyPath = "py.txt";

// The tables of the conversions, read from the files the first time a
// conversion needs them and kept until the page replaces a file. Reading
// them afresh for every address would give the same results (the files
// change only through the page), only slower.
class Session {
 public:
  addr2en::Converter& Converter() {
    if (!converter_) {
      tables_.emplace(kPyPath, kKeyPath);
      converter_.emplace(*tables_);
    }
    return *converter_;
  }

  // Reads both tables now, not at the first conversion that needs them: the
  // keyword table when the tables are made, the pinyin table at the first
  // piece spelled out. An everyday address goes through too: the browser
  // compiles the module's code as it is first called, which made the first
  // conversion after the start several times slower than the rest. A table
  // that cannot be read is left for the conversion that needs it to report.
  void Prepare() noexcept {
    try {
      std::string address;
      addr2en::web::AppendEngineBytes("中国北京市海淀区青松路丽景庄园,2号12B08 100085", address);
      std::string english;
      Converter().Append(address, english);
    } catch (const std::exception&) {
    }
  }

  void Forget() noexcept {
    converter_.reset();
    tables_.reset();
  }

 private:
  std::optional<addr2en::Tables> tables_;
  std::optional<addr2en::Converter> converter_;
};

Session tables;
std::string input;
std::string output;
std::string engineIn;
std::string engineOut;
// Whether the text crossing the boundary is already the engine's own bytes
// (GB18030), as a GBK file's fields are: they then go in and come out as
// they are, as `addr2en --encoding gbk` reads and writes them.
bool textIsGb18030 = false;

// The message of a failure as the desktop's error box shows it: a byte the
// table holds is shown as the character it is, and a closing period is
// added by the box's rule.
std::string Describe(const addr2en::Error& failure) {
  const std::string_view raw = failure.what();
  std::string shown;
  if (const auto* convert = dynamic_cast<const addr2en::EConvertError*>(&failure)) {
    // The kind text is one byte of a table line, often half a character:
    // converted apart, it cannot swallow the quote after it.
    shown = "'";
    addr2en::web::AppendPageText(convert->kindText(), shown);
    shown += "' is not a valid integer value";
  } else if (dynamic_cast<const addr2en::EFOpenError*>(&failure) != nullptr) {
    shown = raw;  // the path is the page's own ASCII name
  } else {
    addr2en::web::AppendPageText(raw, shown);
  }
  if (addr2en::WithClosingPeriod(raw).size() > raw.size()) shown += '.';
  return shown;
}

// Runs `convert`, which appends to `output`; on a failure `output` holds the
// message instead. Returns 0 on success, 1 on a failure.
template <class Convert>
int Run(Convert&& convert) noexcept {
  output.clear();
  try {
    convert();
    return 0;
  } catch (const addr2en::Error& failure) {
    output = Describe(failure);
  } catch (const std::bad_alloc&) {
    output = "Not enough memory for this conversion.";
  } catch (const std::exception& failure) {
    output = failure.what();
  }
  return 1;
}

// One address in the page's text, its English appended to `output`.
void ConvertOne(addr2en::Converter& converter, std::string_view address) {
  if (textIsGb18030) {
    converter.Append(address, output);
    return;
  }
  engineIn.clear();
  addr2en::web::AppendEngineBytes(address, engineIn);
  engineOut.clear();
  converter.Append(engineIn, engineOut);
  addr2en::web::AppendPageText(engineOut, output);
}

}  // namespace

extern "C" {

// The input buffer, with room for `size` bytes: the page writes the text of
// the next conversion there. Valid until the next call of this function.
EMSCRIPTEN_KEEPALIVE char* addr2en_input(std::size_t size) {
  input.resize(size);
  return input.data();
}

// Converts the `size` bytes of the input buffer as one address, line breaks
// and all. Returns 0 and leaves the English in the output buffer, or returns
// 1 and leaves the failure's message there.
EMSCRIPTEN_KEEPALIVE int addr2en_convert(std::size_t size) {
  return Run([size] { ConvertOne(tables.Converter(), std::string_view(input.data(), size)); });
}

// Converts every line of the `size` bytes of the input buffer as an address
// (lines end at LF; a CR before it is no part of the line; text after the
// last LF is one more line). The output buffer receives one result line,
// ended by LF, for each. A failure leaves only its message there.
EMSCRIPTEN_KEEPALIVE int addr2en_convert_lines(std::size_t size) {
  return Run([size] {
    addr2en::Converter& converter = tables.Converter();
    for (std::string_view rest(input.data(), size); !rest.empty();) {
      const std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ConvertOne(converter, line);
      output += '\n';
    }
  });
}

// Makes the text of the conversions from now on GB18030 bytes (`yes` not 0)
// or UTF-8 (0, as at the start). A failure's message stays UTF-8.
EMSCRIPTEN_KEEPALIVE void addr2en_text_is_gb18030(int yes) { textIsGb18030 = yes != 0; }

EMSCRIPTEN_KEEPALIVE const char* addr2en_output() { return output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t addr2en_output_size() { return output.size(); }

// The page replaced a table file: the next conversion reads both afresh.
EMSCRIPTEN_KEEPALIVE void addr2en_tables_changed() { tables.Forget(); }

// Reads the tables ahead of the first conversion.
EMSCRIPTEN_KEEPALIVE void addr2en_prepare() { tables.Prepare(); }

// Bytes of the heap in use, for tests that look for leaks.
EMSCRIPTEN_KEEPALIVE std::size_t addr2en_heap_in_use() {
  return static_cast<std::size_t>(mallinfo().uordblks);
}

}  // extern "C"
