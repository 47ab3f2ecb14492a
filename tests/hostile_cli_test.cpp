// addr2en in a hostile environment: standard output closed, gone or full,
// broken input, options it does not know. It must end, with the status
// and message it promises, and never loop or crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace addr2en {
namespace {

using test::Gbk;

// Path of the program under test, taken from the ADDR2EN_BINARY macro; the build must define it or
// this file does not compile.
const std::string kBinary = ADDR2EN_BINARY;

using test::Stdout;

// Runs addr2en with `args` and `input`, its standard output as `mode` says.
test::RunResult RunAddr2en(std::vector<std::string> args, const std::string& input, Stdout mode) {
  // Puts the program path first, so each case lists only its options, addresses and input; `args`
  // is a copy, so the caller's vector is left as it was.
  args.insert(args.begin(), kBinary);
  return test::Run(args, input, mode);
}

// Each test gets its own temporary folder holding a keyword table, a pinyin table and an empty
// file; members are set up in declaration order, so `dir_` must stay above the fields that write
// into it.
class HostileCli : public ::testing::Test {
 protected:
  std::vector<std::string> WithTables(std::vector<std::string> args) const {
    // Table options go in front of whatever the case adds, so the case's own options and addresses
    // follow them.
    args.insert(args.begin(), {"--py", py_, "--key", key_});
    return args;
  }

  test::TempDir dir_;
  std::string key_ = dir_.Write("key.txt", Gbk("0中国 China\r\n1区 District\r\n1路 Road\r\n"));
  std::string py_ = dir_.Write("py.txt", Gbk("海hai\r\n淀dian\r\n青qing\r\n松song\r\n"));
  std::string empty_ = dir_.Write("empty.txt", "");
};

TEST_F(HostileCli, OutputThatCannotBeWrittenEndsWithStatusOne) {
  // A hundred thousand lines, about a megabyte if the literal is UTF-8, so the output cannot fit
  // in a single buffered write.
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
      {"a full disk, --csv", Stdout::kFull, WithTables({"--csv"}), "地址\n" + manyLines,
       "addr2en: cannot write to standard output: No space left on device\n"},
      {"a reader that went away, --csv", Stdout::kReaderGone, WithTables({"--csv"}),
       "地址\n" + manyLines, ""},
  };
  for (const Case& c : cases) {
    // Where the system offers no full device, those cases are passed over rather than failed.
    if (c.mode == Stdout::kFull && !test::HasFullDevice()) continue;
    const test::RunResult ending = RunAddr2en(c.args, c.input, c.mode);
    // Every case must end with status 1; a reader that went away differs from the others only in
    // leaving standard error empty.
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
  // With --whole the input is a single address, so no output appears before the bad bytes; without
  // it, the lines before the bad one stay converted and the lines after it are not read.
  const std::vector<Case> cases = {
      {{"--whole"}, "海淀区\r\n青松路\r\n\xE6\xB5", "", "addr2en: line 3" + hint},
      {{}, "abc\n\xC0\x80\n海淀区\n", "Abc\n", "addr2en: line 2" + hint},  // overlong NUL
      {{}, "\x80", "", "addr2en: line 1" + hint},
      {{}, "\xF4\x90\x80\x80\n", "", "addr2en: line 1" + hint},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    // Output goes to a file, so what was written before the failure can be compared byte for byte.
    const test::RunResult ending = RunAddr2en(WithTables(c.args), c.input, Stdout::kFile);
    EXPECT_EQ(ending.status, 1) << c.err;
    EXPECT_EQ(ending.out, c.out) << c.err;
    EXPECT_EQ(ending.err, c.err);
  }
}

TEST_F(HostileCli, OptionsItDoesNotKnowOrThatLackTheirValue) {
  // Options missing their value, an unknown short option, --help given a value, and three dashes:
  // each must end with status 2, usage text on standard error and nothing on standard output.
  const std::vector<std::vector<std::string>> cases = {
      {"--key"}, {"--encoding"}, {"海淀区", "--py"}, {"-x"}, {"--help=yes"}, {"---"},
  };
  for (const auto& args : cases) {
    const test::RunResult ending = RunAddr2en(args, "", Stdout::kFile);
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
  // Each 海淀区 adds one more piece, and pieces are joined with commas, so the expected text grows in
  // step with the input.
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
  // A CR before a line end does not come back. The NUL case gives explicit byte counts because a
  // `const char*` literal alone would end at its first NUL.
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
    const test::RunResult ending = RunAddr2en(c.args, c.input, Stdout::kFile);
    EXPECT_EQ(ending.status, 0) << c.what << "\n" << ending.err;
    // Compared with `==` so that a failure does not print ten megabytes.
    EXPECT_TRUE(ending.out == c.out) << c.what;
    EXPECT_EQ(ending.err, "") << c.what;
  }
}

// Byte 0x1A, which ends a file read in Windows' text mode, ends nothing, and
// no line gains a CR: a megabyte of lines holding it, in both encodings,
// gives the result of one line once for each.
TEST_F(HostileCli, ByteOneAEndsNothing) {
  // The 0x1A byte sits between two characters of the first piece.
  const std::string line = "海\x1A淀区青松路\n";
  for (const std::string encoding : {"utf-8", "gbk"}) {
    const std::string input = encoding == "gbk" ? Gbk(line) : line;
    const test::RunResult one =
        RunAddr2en(WithTables({"--encoding", encoding}), input, Stdout::kFile);
    ASSERT_EQ(one.status, 0) << one.err;
    // The byte must survive a single conversion, or the megabyte run below would prove nothing.
    ASSERT_NE(one.out.find('\x1A'), std::string::npos) << encoding;
    std::string megabyte;
    std::string expected;
    // The expected output is the one-line result repeated once per input line, so an early end at
    // 0x1A or an added CR would break the match.
    while (megabyte.size() < 1024 * 1024) {
      megabyte += input;
      expected += one.out;
    }
    const test::RunResult many =
        RunAddr2en(WithTables({"--encoding", encoding}), megabyte, Stdout::kFile);
    EXPECT_EQ(many.status, 0) << many.err;
    EXPECT_TRUE(many.out == expected)
        << encoding << ": " << many.out.size() << " bytes of " << expected.size();
  }
}

}  // namespace
}  // namespace addr2en
