#include "command.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "addr2en/converter.h"
#include "addr2en/errors.h"
#include "addr2en/gb18030.h"
#include "csv_convert.h"
#include "explanation.h"
#include "output.h"
#include "text_codec.h"

namespace addr2en::cli {
namespace {

using namespace std::string_literals;

// A run of whole lines of standard input, and what their conversion made:
// the result lines, and the failure that stopped it, if one did (the lines
// before it are in `out`).
struct Chunk {
  std::string lines;
  std::size_t firstLine = 0;  // the number of the line before the first
  std::string out;
  std::exception_ptr failure;
};

// Converts chunks, one thread each: its own buffers, the tables shared (read
// only; the pinyin table is read once, by whichever thread first needs it).
class ChunkConverter {
 public:
  ChunkConverter(Encoding encoding, const Tables& tables) : codec_(encoding), converter_(tables) {}

  void Convert(Chunk& chunk) noexcept {
    try {
      ForEachLine(chunk.lines, chunk.firstLine + 1, [&](std::string_view line, std::size_t number) {
        const std::string_view address =
            codec_.ToEngine(line, engineIn_, [number] { return "line " + std::to_string(number); });
        if (codec_.converts()) {
          engineOut_.clear();
          converter_.Append(address, engineOut_);
          codec_.AppendFromEngine(engineOut_, chunk.out);
        } else {
          converter_.Append(address, chunk.out);
        }
        chunk.out += '\n';
      });
    } catch (...) {
      chunk.failure = std::current_exception();
    }
  }

 private:
  Codec codec_;
  Converter converter_;
  std::string engineIn_;
  std::string engineOut_;
};

class Job {
 public:
  Job(const Options& options, const std::string& tableDir, std::FILE* in, std::FILE* out)
      : options_(options),
        pyPath_(options.pyPath.value_or(tableDir + "py.txt")),
        keyPath_(options.keyPath.value_or(tableDir + "key.txt")),
        in_(in),
        outFile_(out),
        out_(out),
        codec_(options.encoding) {}

  Codec& codec() { return codec_; }
  Output& output() { return out_; }

  void Run() {
    if (options_.csv) {
      RunCsv();
    } else if (options_.explain) {
      RunExplain();
    } else if (options_.whole) {
      RunWhole();
    } else {
      RunBatch();
    }
    out_.Flush();
  }

 private:
  // An order export with an English column added. It is read whole and
  // written only once all of it is converted: a failure leaves no half file.
  void RunCsv() {
    const bool fromFile = options_.csvFile && *options_.csvFile != "-";
    const std::string name = fromFile ? *options_.csvFile : kStandardInput;
    const std::string text = fromFile ? ReadFile(name, outFile_) : ReadAll(in_);
    ConvertCsv(text, name, options_, pyPath_, keyPath_, out_);
  }

  // Each address as a block that says how it was converted. The keyword
  // table is read whole, so that a winning line's index is its line number.
  void RunExplain() {
    const Tables tables(pyPath_, keyPath_);
    Converter converter(tables);
    std::string engineIn;
    std::string english;
    ConversionTrace trace;
    const auto explainOne = [&](std::string_view text, auto&& where) {
      const std::string_view address = codec_.ToEngine(text, engineIn, where);
      english.clear();
      converter.Append(address, english, &trace);
      codec_.AppendFromEngine(DescribeConversion(address, trace, english), out_.Buffer());
      out_.FlushIfFull();
    };
    if (!options_.addresses.empty()) {
      for (std::size_t i = 0; i < options_.addresses.size(); ++i) {
        explainOne(options_.addresses[i], [i] { return "argument " + std::to_string(i + 1); });
      }
      return;
    }
    const std::string input = ReadAll(in_);
    if (options_.whole) {
      codec_.RequireWhole(input);
      explainOne(input, [] { return "input"s; });
      return;
    }
    ForEachLine(input, 1, [&](std::string_view line, std::size_t number) {
      explainOne(line, [number] { return "line " + std::to_string(number); });
    });
  }

  // One address, read and converted with the tables afresh, written exactly.
  void RunWhole() {
    const std::string input = ReadAll(in_);
    codec_.RequireWhole(input);
    ConvertAfresh(input, [] { return "input"s; });
    out_.FlushIfFull();
  }

  // One address, converted with both tables read afresh (only the lines it
  // can use are kept), its English appended to the output.
  template <class Where>
  void ConvertAfresh(std::string_view text, Where&& where) {
    std::string scratch;
    const std::string english =
        AddressToEnglish(pyPath_, keyPath_, std::string(codec_.ToEngine(text, scratch, where)));
    codec_.AppendFromEngine(english, out_.Buffer());
  }

  // Many addresses with the tables read once, streamed through fixed
  // buffers: nothing is allocated per address, and memory stays flat
  // whatever the length of the input.
  void RunBatch() {
    // A script that runs the tool once per address gives one argument:
    // reading only the table lines that address can use takes a
    // millisecond, indexing the whole keyword table some forty.
    if (options_.addresses.size() == 1) {
      ConvertAfresh(options_.addresses[0], [] { return "argument 1"s; });
      out_.Buffer() += '\n';
      return;
    }
    const Tables tables(pyPath_, keyPath_);
    Converter converter(tables);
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

    // Standard input goes in chunks of whole lines, converted by worker
    // threads while this one reads ahead and writes the results in order.
    ConvertChunks(tables);
  }

  // The chunks of standard input: kSlots of them at a time, each read into
  // a free slot by this thread, converted by whichever worker is free, then
  // written by this thread in input order and its slot freed. A failure
  // ends the run after the lines before it are written, as in one thread.
  void ConvertChunks(const Tables& tables) {
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4);
    const std::size_t kSlots = workers + 2;
    std::vector<Chunk> slots(kSlots);
    std::vector<bool> done(kSlots, false);
    std::mutex mutex;
    std::condition_variable queued;     // a chunk is waiting, or the run stops
    std::condition_variable converted;  // a chunk is done
    std::size_t read = 0;               // chunks read (and queued) so far
    std::size_t taken = 0;              // chunks a worker has taken
    bool stopping = false;

    std::vector<std::thread> threads;
    // Stops and joins the workers however this function is left.
    struct Joiner {
      std::mutex& mutex;
      bool& stopping;
      std::condition_variable& queued;
      std::vector<std::thread>& threads;
      ~Joiner() {
        {
          const std::lock_guard<std::mutex> lock(mutex);
          stopping = true;
        }
        queued.notify_all();
        for (std::thread& thread : threads) thread.join();
      }
    } joiner{mutex, stopping, queued, threads};
    for (std::size_t w = 0; w < workers; ++w) {
      threads.emplace_back([&, converter = ChunkConverter(options_.encoding, tables)]() mutable {
        for (;;) {
          std::size_t seq;
          {
            std::unique_lock<std::mutex> lock(mutex);
            queued.wait(lock, [&] { return stopping || taken < read; });
            if (stopping) return;
            seq = taken++;
          }
          converter.Convert(slots[seq % kSlots]);
          {
            const std::lock_guard<std::mutex> lock(mutex);
            done[seq % kSlots] = true;
          }
          converted.notify_one();
        }
      });
    }

    bool inputEnded = false;
    for (std::size_t written = 0;; ++written) {
      // Fill every free slot (this thread owns a slot until it is queued).
      while (!inputEnded && read - written < kSlots) {
        if (!NextChunk(slots[read % kSlots])) {
          inputEnded = true;
          break;
        }
        {
          const std::lock_guard<std::mutex> lock(mutex);
          ++read;
        }
        queued.notify_one();
      }
      if (written == read) break;
      Chunk& chunk = slots[written % kSlots];
      {
        std::unique_lock<std::mutex> lock(mutex);
        converted.wait(lock, [&] { return static_cast<bool>(done[written % kSlots]); });
        done[written % kSlots] = false;
      }
      out_.Write(chunk.out);
      if (chunk.failure) std::rethrow_exception(chunk.failure);
    }
  }

  // The next whole lines of standard input, about kChunk bytes of them (more
  // when one line is longer); false at the end of the input.
  bool NextChunk(Chunk& chunk) {
    constexpr std::size_t kChunk = 1 << 19;
    chunk.lines.swap(carry_);
    carry_.clear();
    chunk.out.clear();
    chunk.failure = nullptr;
    chunk.firstLine = linesRead_;
    std::size_t lastBreak = std::string::npos;
    while (!inputEnded_) {
      const std::size_t have = chunk.lines.size();
      chunk.lines.resize(std::max(have + kChunk / 4, kChunk));
      const std::size_t got =
          std::fread(chunk.lines.data() + have, 1, chunk.lines.size() - have, in_);
      chunk.lines.resize(have + got);
      if (got == 0) {
        if (std::ferror(in_)) throw ReadError(kStandardInput, errno);
        inputEnded_ = true;
        break;
      }
      lastBreak = chunk.lines.rfind('\n');
      if (lastBreak != std::string::npos && chunk.lines.size() >= kChunk) break;
    }
    if (!inputEnded_) {
      // The unfinished last line waits for the next chunk.
      carry_.assign(chunk.lines, lastBreak + 1);
      chunk.lines.resize(lastBreak + 1);
    }
    for (const char* at = chunk.lines.data();
         (at = static_cast<const char*>(
              std::memchr(at, '\n', chunk.lines.data() + chunk.lines.size() - at)));
         ++at) {
      ++linesRead_;
    }
    return !chunk.lines.empty();
  }

  const Options& options_;
  std::string carry_;  // the start of a line whose end is not read yet
  std::size_t linesRead_ = 0;
  bool inputEnded_ = false;
  std::string pyPath_;
  std::string keyPath_;
  std::FILE* in_;
  std::FILE* outFile_;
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
