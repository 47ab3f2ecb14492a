#include "command.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "addr2en/converter.h"
#include "addr2en/errors.h"
#include "output.h"
#include "transcoder.h"

namespace addr2en::cli {
namespace {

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

  // `where` names the input for the error message ("line 3", "argument 2").
  std::string ToEngine(std::string_view text, const std::string& where) {
    if (!transcoder_) return std::string(text);
    auto converted = transcoder_->ToGb18030(text);
    if (!converted) {
      throw InputError(where + ": the input is not valid UTF-8; if it is GBK, use --encoding gbk");
    }
    return std::move(*converted);
  }

  std::string FromEngine(std::string_view bytes) {
    return transcoder_ ? transcoder_->ToUtf8(bytes) : std::string(bytes);
  }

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
    std::string address;
    if (options_.encoding == Encoding::kUtf8) {
      const std::size_t bad = FirstInvalidUtf8(input);
      if (bad != input.size()) {
        throw InputError("line " + std::to_string(LineOf(input, bad)) +
                         ": the input is not valid UTF-8; if it is GBK, use --encoding gbk");
      }
    }
    address = codec_.ToEngine(input, "input");
    out_.Write(codec_.FromEngine(AddressToEnglish(pyPath_, keyPath_, address)));
  }

  // Many addresses with the tables read once.
  void RunBatch() {
    const KeywordTable keywords = KeywordTable::Load(keyPath_);
    LazyPinyinTable pinyin(pyPath_);
    const auto convertOne = [&](std::string_view text, const std::string& where) {
      const std::string english = ConvertAddress(keywords, pinyin, codec_.ToEngine(text, where));
      out_.Write(codec_.FromEngine(english));
      out_.Write("\n");
    };
    if (!options_.addresses.empty()) {
      for (std::size_t i = 0; i < options_.addresses.size(); ++i) {
        convertOne(options_.addresses[i], "argument " + std::to_string(i + 1));
      }
      return;
    }
    std::string pending;
    std::size_t lineNumber = 0;
    char block[1 << 16];
    std::size_t got;
    const auto convertLine = [&](std::string_view line) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      convertOne(line, "line " + std::to_string(++lineNumber));
    };
    while ((got = std::fread(block, 1, sizeof block, in_)) > 0) {
      pending.append(block, got);
      std::size_t start = 0;
      for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
        convertLine(std::string_view(pending).substr(start, nl - start));
      }
      pending.erase(0, start);
    }
    if (std::ferror(in_)) throw std::runtime_error("cannot read standard input");
    if (!pending.empty()) convertLine(pending);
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
