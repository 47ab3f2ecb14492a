#include "command.h"

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "addr2en/address_converter.h"
#include "addr2en/converter.h"
#include "addr2en/errors.h"
#include "output.h"
#include "transcoder.h"

namespace addr2en::cli {
namespace {

using namespace std::string_literals;

// Input that is not valid UTF-8; the message names where it is.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Moves text between the user's encoding and the engine's GB18030 bytes.
class Codec {
 public:
  explicit Codec(Encoding encoding) {
    if (encoding == Encoding::kUtf8) transcoder_ = std::make_unique<Transcoder>();
  }

  // The engine's bytes of `text`, in `scratch` when they must be converted.
  // `where` makes the name of the input for the error message ("line 3",
  // "argument 2"); it is called only when there is an error to report.
  template <class Where>
  std::string_view ToEngine(std::string_view text, std::string& scratch, Where&& where) {
    if (!transcoder_) return text;
    scratch.clear();
    if (!transcoder_->AppendGb18030(text, scratch)) {
      throw InputError(where() +
                       ": the input is not valid UTF-8; if it is GBK, use --encoding gbk");
    }
    return scratch;
  }

  // Appends the user's text of the engine's `bytes` to `out`.
  void AppendFromEngine(std::string_view bytes, std::string& out) {
    if (transcoder_) {
      transcoder_->AppendUtf8(bytes, out);
    } else {
      out.append(bytes);
    }
  }

  bool converts() const noexcept { return transcoder_ != nullptr; }

  // The message of an engine failure as the error box shows it. A path is
  // shown as the user typed it; bytes quoted from a table are GB18030.
  std::string Describe(const Error& failure) {
    const std::string_view raw = failure.what();
    std::string shown(raw);
    if (const auto* convert = dynamic_cast<const EConvertError*>(&failure);
        convert && transcoder_) {
      shown = "'" + transcoder_->ToUtf8(convert->kindText()) + "' is not a valid integer value";
    }
    if (WithClosingPeriod(raw).size() > raw.size()) shown += '.';
    return shown;
  }

 private:
  std::unique_ptr<Transcoder> transcoder_;
};

std::size_t LineOf(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

class Job {
 public:
  Job(const Options& options, const std::string& tableDir, std::FILE* in, std::FILE* out)
      : options_(options),
        pyPath_(options.pyPath.value_or(tableDir + "py.txt")),
        keyPath_(options.keyPath.value_or(tableDir + "key.txt")),
        in_(in),
        out_(out),
        codec_(options.encoding) {}

  Codec& codec() { return codec_; }
  Output& output() { return out_; }

  void Run() {
    if (options_.whole) {
      RunWhole();
    } else {
      RunBatch();
    }
    out_.Flush();
  }

 private:
  // One address, read and converted with the tables afresh, written exactly.
  void RunWhole() {
    const std::string input = ReadAll(in_);
    if (options_.encoding == Encoding::kUtf8) {
      const std::size_t bad = FirstInvalidUtf8(input);
      if (bad != input.size()) {
        throw InputError("line " + std::to_string(LineOf(input, bad)) +
                         ": the input is not valid UTF-8; if it is GBK, use --encoding gbk");
      }
    }
    std::string scratch;
    const std::string english = AddressToEnglish(
        pyPath_, keyPath_, std::string(codec_.ToEngine(input, scratch, [] { return "input"s; })));
    codec_.AppendFromEngine(english, out_.Buffer());
    out_.FlushIfFull();
  }

  // Many addresses with the tables read once, streamed through fixed
  // buffers: nothing is allocated per address, and memory stays flat
  // whatever the length of the input.
  void RunBatch() {
    const KeywordTable keywords = KeywordTable::Load(keyPath_);
    LazyPinyinTable pinyin(pyPath_);
    AddressConverter converter(keywords, pinyin);
    std::string engineIn;
    std::string engineOut;
    const auto convertOne = [&](std::string_view text, auto&& where) {
      const std::string_view address = codec_.ToEngine(text, engineIn, where);
      std::string& out = out_.Buffer();
      if (codec_.converts()) {
        engineOut.clear();
        converter.Append(address, engineOut);
        codec_.AppendFromEngine(engineOut, out);
      } else {
        converter.Append(address, out);
      }
      out += '\n';
      out_.FlushIfFull();
    };
    if (!options_.addresses.empty()) {
      for (std::size_t i = 0; i < options_.addresses.size(); ++i) {
        convertOne(options_.addresses[i], [i] { return "argument " + std::to_string(i + 1); });
      }
      return;
    }

    constexpr std::size_t kBlock = 1 << 20;
    std::string block(kBlock, '\0');
    std::size_t lineStart = 0;  // the first line not yet converted
    std::size_t scanned = 0;    // no line break before this offset after lineStart
    std::size_t filled = 0;
    std::size_t lineNumber = 0;
    const auto convertLine = [&](std::string_view line) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++lineNumber;
      convertOne(line, [&] { return "line " + std::to_string(lineNumber); });
    };
    for (;;) {
      // Keep the unfinished line, at the front; a line longer than the
      // block makes the block grow.
      if (lineStart > 0) {
        std::memmove(block.data(), block.data() + lineStart, filled - lineStart);
        filled -= lineStart;
        scanned -= lineStart;
        lineStart = 0;
      }
      if (filled == block.size()) block.resize(block.size() * 2);
      const std::size_t got = std::fread(block.data() + filled, 1, block.size() - filled, in_);
      if (got == 0) break;
      filled += got;
      const std::string_view text(block.data(), filled);
      for (std::size_t nl; (nl = text.find('\n', scanned)) != std::string_view::npos;) {
        convertLine(text.substr(lineStart, nl - lineStart));
        lineStart = scanned = nl + 1;
      }
      scanned = filled;
    }
    if (std::ferror(in_)) throw std::runtime_error("cannot read standard input");
    if (filled > lineStart)
      convertLine(std::string_view(block.data() + lineStart, filled - lineStart));
  }

  const Options& options_;
  std::string pyPath_;
  std::string keyPath_;
  std::FILE* in_;
  Output out_;
  Codec codec_;
};

}  // namespace

int RunCommand(const Options& options, const std::string& tableDir, std::FILE* in, std::FILE* out,
               std::FILE* err) {
  std::optional<Job> job;
  try {
    job.emplace(options, tableDir, in, out);
    job->Run();
    return 0;
  } catch (const OutputError& failure) {
    // A reader that went away (addr2en ... | head) is no error worth a word.
    if (!failure.brokenPipe()) std::fprintf(err, "addr2en: %s\n", failure.what());
    return 1;
  } catch (const Error& failure) {
    // What was converted before the failure stays; nothing more is written.
    std::string shown = job ? job->codec().Describe(failure) : std::string(failure.what());
    if (job) {
      try {
        job->output().Flush();
      } catch (const OutputError&) {
      }
    }
    std::fprintf(err, "addr2en: %s\n", shown.c_str());
    return 1;
  } catch (const std::exception& failure) {
    if (job) {
      try {
        job->output().Flush();
      } catch (const OutputError&) {
      }
    }
    std::fprintf(err, "addr2en: %s\n", failure.what());
    return 1;
  }
}

}  // namespace addr2en::cli
