// addr2en in a hostile environment: standard output closed, gone or full,
// broken input, options it does not know. It must end, with the status
// and message it promises, and never loop or crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace addr2en {
namespace {

using test::Gbk;

const std::string kBinary = ADDR2EN_BINARY;

enum class Stdout { kFile, kClosed, kReaderGone, kFull };

struct Ending {
  int status = -1;  // exit status, 128 + signal, or -1 when it had to be killed
  std::string out;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs addr2en with `args` and `input`, its standard output as `mode` says;
// kills it after 60 seconds, for a run that never ends.
Ending RunAddr2en(const std::vector<std::string>& args, const std::string& input, Stdout mode) {
  const test::TempDir io;
  const std::string in = io.Write("stdin", input);
  const std::string out = (io.path() / "stdout").string();
  const std::string err = (io.path() / "stderr").string();
  int pipeFds[2] = {-1, -1};
  if (mode == Stdout::kReaderGone && ::pipe(pipeFds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    // The test runner may ignore SIGPIPE; addr2en must cope either way,
    // so it starts from the default.
    ::signal(SIGPIPE, SIG_DFL);
    if (!std::freopen(in.c_str(), "rb", stdin) || !std::freopen(err.c_str(), "wb", stderr)) {
      ::_exit(127);
    }
    switch (mode) {
      case Stdout::kFile:
        if (!std::freopen(out.c_str(), "wb", stdout)) ::_exit(127);
        break;
      case Stdout::kClosed:
        ::close(STDOUT_FILENO);
        break;
      case Stdout::kReaderGone:
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        break;
      case Stdout::kFull:
        if (!std::freopen("/dev/full", "wb", stdout)) ::_exit(127);
        break;
    }
    std::vector<char*> argv = {const_cast<char*>(kBinary.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (mode == Stdout::kReaderGone) {
    ::close(pipeFds[0]);  // the reader goes away before a byte is written
    ::close(pipeFds[1]);
  }
  Ending ending;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ending.err = Slurp(err);
      return ending;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ending.out = Slurp(out);
  ending.err = Slurp(err);
  return ending;
}

class HostileCli : public ::testing::Test {
 protected:
  std::vector<std::string> WithTables(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--py", py_, "--key", key_});
    return args;
  }

  test::TempDir dir_;
  std::string key_ = dir_.Write("key.txt", Gbk("0中国 China\r\n1区 District\r\n1路 Road\r\n"));
  std::string py_ = dir_.Write("py.txt", Gbk("海hai\r\n淀dian\r\n青qing\r\n松song\r\n"));
  std::string empty_ = dir_.Write("empty.txt", "");
};

TEST_F(HostileCli, OutputThatCannotBeWrittenEndsWithStatusOne) {
  std::string manyLines;
  for (int i = 0; i < 100000; ++i) manyLines += "海淀区\n";
  struct Case {
    const char* what;
    Stdout mode;
    std::vector<std::string> args;
    std::string input;
    std::string err;  // all of standard error; empty for a quiet end
  };
  const std::vector<Case> cases = {
      {"a full disk, one short line", Stdout::kFull, WithTables({"海淀区"}), "",
       "addr2en: cannot write to standard output: No space left on device\n"},
      {"a full disk, megabytes", Stdout::kFull, WithTables({}), manyLines,
       "addr2en: cannot write to standard output: No space left on device\n"},
      {"a full disk, the help text",
       Stdout::kFull,
       {"--help"},
       "",
       "addr2en: cannot write to standard output: No space left on device\n"},
      {"standard output closed", Stdout::kClosed, WithTables({}), manyLines,
       "addr2en: cannot write to standard output: Bad file descriptor\n"},
      {"a reader that went away: quiet", Stdout::kReaderGone, WithTables({}), manyLines, ""},
      {"a reader that went away, --whole", Stdout::kReaderGone, WithTables({"--whole"}), manyLines,
       ""},
  };
  for (const Case& c : cases) {
    const Ending ending = RunAddr2en(c.args, c.input, c.mode);
    EXPECT_EQ(ending.status, 1) << c.what << "\n" << ending.err;
    EXPECT_EQ(ending.err, c.err) << c.what;
  }
}

TEST_F(HostileCli, InvalidUtf8IsRefusedNamingItsLine) {
  const std::string hint = ": the input is not valid UTF-8; if it is GBK, use --encoding gbk\n";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;  // what was converted before the bad line stays
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--whole"}, "海淀区\r\n青松路\r\n\xE6\xB5", "", "addr2en: line 3" + hint},
      {{}, "abc\n\xC0\x80\n海淀区\n", "Abc\n", "addr2en: line 2" + hint},  // overlong NUL
      {{}, "\x80", "", "addr2en: line 1" + hint},
      {{}, "\xF4\x90\x80\x80\n", "", "addr2en: line 1" + hint},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    const Ending ending = RunAddr2en(WithTables(c.args), c.input, Stdout::kFile);
    EXPECT_EQ(ending.status, 1) << c.err;
    EXPECT_EQ(ending.out, c.out) << c.err;
    EXPECT_EQ(ending.err, c.err);
  }
}

TEST_F(HostileCli, OptionsItDoesNotKnowOrThatLackTheirValue) {
  const std::vector<std::vector<std::string>> cases = {
      {"--key"}, {"--encoding"}, {"海淀区", "--py"}, {"-x"}, {"--help=yes"}, {"---"},
  };
  for (const auto& args : cases) {
    const Ending ending = RunAddr2en(args, "", Stdout::kFile);
    EXPECT_EQ(ending.status, 2) << args.back();
    EXPECT_EQ(ending.out, "") << args.back();
    EXPECT_NE(ending.err.find("usage: addr2en"), std::string::npos) << args.back();
  }
}

TEST_F(HostileCli, EveryInputIsConvertedWithNothingLost) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  std::string tenMegabytes;
  std::string tenMegabytesOut;
  while (tenMegabytes.size() < 10 * 1024 * 1024) {
    tenMegabytes += "海淀区";
    tenMegabytesOut += tenMegabytesOut.empty() ? "Haidian District" : ",Haidian District";
  }
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"no input: no output", WithTables({}), "", ""},
      {"blank lines stay blank lines", WithTables({}), "\n \n\t\r\n", "\n \n\t\n"},
      {"NUL bytes are characters like any other", WithTables({}), std::string("海\0淀区\n", 11),
       std::string("Hai\0dian District\n", 18)},
      {"every byte value, GBK, no tables: comes back as it was",
       {"--py", empty_, "--key", empty_, "--encoding", "gbk", "--whole"},
       everyByte,
       everyByte},
      {"ten megabytes in one address", WithTables({"--whole"}), tenMegabytes, tenMegabytesOut},
  };
  for (const Case& c : cases) {
    const Ending ending = RunAddr2en(c.args, c.input, Stdout::kFile);
    EXPECT_EQ(ending.status, 0) << c.what << "\n" << ending.err;
    EXPECT_TRUE(ending.out == c.out) << c.what;
    EXPECT_EQ(ending.err, "") << c.what;
  }
}

}  // namespace
}  // namespace addr2en
