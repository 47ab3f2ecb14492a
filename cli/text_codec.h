#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "addr2en/errors.h"
#include "addr2en/gb18030.h"
#include "options.h"

namespace addr2en::cli {

// Input the user must correct (text that is not valid UTF-8, a CSV file
// without its address column); the message names where it is.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The failure of text that is not valid UTF-8 at `where` ("line 3",
// "argument 2", "orders.csv: record 5 (line 7)").
inline InputError NotUtf8(const std::string& where) {
  return InputError(where + ": the input is not valid UTF-8; if it is GBK, use --encoding gbk");
}

// Calls `each(line, number)` for every line of `text`, numbered from
// `firstNumber`: the bytes up to each LF, a CR before it dropped; the last
// line needs no LF, and a text that ends with one has no empty line after
// it.
template <class Each>
void ForEachLine(std::string_view text, std::size_t firstNumber, Each&& each) {
  std::size_t number = firstNumber;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line, number++);
  }
}

// Moves text between the user's encoding and the engine's GB18030 bytes.
class Codec {
 public:
  explicit Codec(Encoding encoding) : converts_(encoding == Encoding::kUtf8) {}

  // The engine's bytes of `text`, in `scratch` when they must be converted.
  // `where` makes the name of the input for the error message ("line 3",
  // "argument 2"); it is called only when there is an error to report.
  template <class Where>
  std::string_view ToEngine(std::string_view text, std::string& scratch, Where&& where) {
    if (!converts_) return text;
    scratch.clear();
    if (!AppendUtf8AsGb18030(text, scratch)) throw NotUtf8(where());
    return scratch;
  }

  // Raises NotUtf8 naming the line of the first invalid byte when `text`,
  // to be taken whole, is not valid UTF-8 and must be.
  void RequireWhole(std::string_view text) const {
    if (!converts_) return;
    const std::size_t bad = FirstInvalidUtf8(text);
    if (bad == text.size()) return;
    std::size_t line = 1;
    for (std::size_t i = 0; i < bad; ++i) line += text[i] == '\n';
    throw NotUtf8("line " + std::to_string(line));
  }

  // Appends the user's text of the engine's `bytes` to `out`.
  void AppendFromEngine(std::string_view bytes, std::string& out) const {
    if (converts_) {
      AppendGb18030AsUtf8(bytes, out);
    } else {
      out.append(bytes);
    }
  }

  bool converts() const noexcept { return converts_; }

  // The message of an engine failure as the error box shows it. A path is
  // shown as the user typed it; bytes quoted from a table are GB18030.
  std::string Describe(const Error& failure) const {
    const std::string_view raw = failure.what();
    std::string shown(raw);
    if (const auto* convert = dynamic_cast<const EConvertError*>(&failure); convert && converts_) {
      // Appended piece by piece: MinGW's GCC 12 warns of an overlap in
      // "'" + text that cannot happen (its bug 105329).
      shown.assign(1, '\'');
      shown += Gb18030ToUtf8(convert->kindText());
      shown += "' is not a valid integer value";
    }
    if (WithClosingPeriod(raw).size() > raw.size()) shown += '.';
    return shown;
  }

 private:
  bool converts_;
};

}  // namespace addr2en::cli
