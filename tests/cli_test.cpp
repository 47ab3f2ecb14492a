#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace addr2en {
namespace {

using test::Gbk;

using test::RunResult;

const std::string kBinary = ADDR2EN_BINARY;

// Small tables written as GBK files, and the binary run with them.
class Cli : public ::testing::Test {
 protected:
  Cli() {
    key_ =
        dir_.Write("key.txt", Gbk("0中国 China\r\n0北京市 Beijing\r\n1区 District\r\n1路 Road\r\n"
                                  "1园 Garden\r\n2号 No.\r\n0, \r\n"));
    py_ = dir_.Write("py.txt", Gbk("海hai\r\n淀dian\r\n青qing\r\n松song\r\n丽li\r\n景jing\r\n"
                                   "庄zhuang\r\n") +
                                   "\xB0\xA1\xFF\r\n");  // 啊 reads as a bad byte
  }
  RunResult Addr2en(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {kBinary, "--py", py_, "--key", key_});
    return test::Run(args, input);
  }

  test::TempDir dir_;
  std::string key_;
  std::string py_;
};

TEST_F(Cli, ConvertsOperandsAndLinesOfStandardInput) {
  const RunResult operands = Addr2en({"中国北京市海淀区青松路丽景庄园,2号12B08", "", "海淀区"});
  EXPECT_EQ(operands.status, 0) << operands.err;
  EXPECT_EQ(operands.out,
            "12B08,No. 2,Lijingzhuang Garden,Qingsong Road,Haidian District,Beijing,China\n"
            "\n"
            "Haidian District\n");
  EXPECT_EQ(operands.err, "");

  // CR LF and LF lines, an empty line, and a last line without a break.
  const RunResult lines = Addr2en({}, "海淀区\r\n\n青松路\n丽景园");
  EXPECT_EQ(lines.status, 0) << lines.err;
  EXPECT_EQ(lines.out, "Haidian District\n\nQingsong Road\nLijing Garden\n");
}

TEST_F(Cli, WholeInputIsOneAddressWrittenExactly) {
  // The break is inside the one address (the designator takes the name
  // before it), and none is added after the result.
  const RunResult whole = Addr2en({"--whole"}, "海淀\r\n区");
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(whole.out, "Haidian District");
  const RunResult spelled = Addr2en({"--whole"}, "海淀\r\n青松");
  EXPECT_EQ(spelled.out, "Haidian\r\nQingsong");

  // GBK bytes pass to and from the engine unchanged, bytes no encoding knows included.
  const RunResult gbk =
      Addr2en({"--encoding", "gbk", "--whole"}, Gbk("海淀区") + "\xFF" + Gbk("路"));
  EXPECT_EQ(gbk.status, 0) << gbk.err;
  EXPECT_EQ(gbk.out, "\xFF Road,Haidian District");
}

TEST_F(Cli, KeepsEveryCharacterAndNeverWritesBrokenUtf8) {
  const RunResult result = Addr2en({"𠀀路１２号", "啊"});
  EXPECT_EQ(result.status, 0) << result.err;
  // A four-byte character and full-width digits survive; a table byte that
  // is no GB18030 comes out as U+FFFD.
  EXPECT_EQ(result.out, "No. １２,𠀀 Road\n\xEF\xBF\xBD\n");
}

TEST_F(Cli, FailuresSayWhatIsWrongOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
  };
  const std::string missing = test::TextOf(dir_.path() / test::PathOf("没有") / "key.txt");
  const std::string malformed = dir_.Write("bad.txt", Gbk("1区 District\r\n区 District\r\n"));
  const std::vector<Case> cases = {
      {{"--key", missing, "海淀区"}, "", "", "addr2en: Cannot open file " + missing + ".\n"},
      {{"--py", missing, "海淀区"}, "", "", "addr2en: Cannot open file " + missing + ".\n"},
      {{"--key", malformed, "海淀区"},
       "",
       "",
       "addr2en: '\xEF\xBF\xBD' is not a valid integer value.\n"},
      {{"--key", malformed},
       "\n海淀区\n",
       "\n",  // the empty line converts before the failure
       "addr2en: '\xEF\xBF\xBD' is not a valid integer value.\n"},
      {{},
       "海淀区\n\xE6\xB5\n青松路\n",
       "Haidian District\n",
       "addr2en: line 2: the input is not valid UTF-8; if it is GBK, use --encoding gbk\n"},
      {{"\xED\xA0\x80"},  // an unpaired surrogate (a Windows argument may hold one)
       "",
       "",
       "addr2en: argument 1: the input is not valid UTF-8; if it is GBK, use --encoding gbk\n"},
  };
  for (const Case& c : cases) {
    const RunResult result = Addr2en(c.args, c.input);
    EXPECT_EQ(result.status, 1) << c.err;
    EXPECT_EQ(result.out, c.out) << c.err;
    EXPECT_EQ(result.err, c.err);
  }
}

TEST_F(Cli, UsageErrorsExitWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--py"}, {"--encoding", "latin1"}, {"--whole", "海淀区"}, {"--whole=yes"},
  };
  for (const auto& args : cases) {
    std::vector<std::string> argv = {kBinary};
    argv.insert(argv.end(), args.begin(), args.end());
    const RunResult result = test::Run(argv, "");
    EXPECT_EQ(result.status, 2) << args[0];
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("usage: addr2en"), std::string::npos) << result.err;
  }
  const RunResult help = test::Run({kBinary, "--help"}, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--encoding"), std::string::npos);
  EXPECT_NE(help.out.find("--explain"), std::string::npos);
  for (const char* kind : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  4 ", "\n  5 ", "\n  6 ",
                           "\n  7 ", "\n  8 ", "\n  9 "}) {
    EXPECT_NE(help.out.find(kind), std::string::npos) << "kind" << kind;
  }
  const RunResult version = test::Run({kBinary, "--version"}, "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("addr2en ", 0), 0u);
}

TEST_F(Cli, ExplainShowsEveryPassWithItsLineAndParts) {
  const std::string key =
      dir_.Write("kinds.txt", Gbk("1区 District\r\n4号 No.\r\n3北京 Beijing\r\n0, \r\n"
                                  "1园 Garden\r\n3丽景 Lijing\r\n"));
  const std::string block =
      "address: \"张三 北京海淀区,西康路1号 邮编：100872\"\n"
      "postcode: 100872 (taken off the end, placed after the first term part by PlacePostcode)\n"
      "pass 1: line 3 \"3北京 Beijing\"\n"
      "  rule:   ComposeName\n"
      "  before: \"张三 \"\n"
      "  parts:  \"Beijing\", \"张三\"\n"
      "pass 2: line 1 \"1区 District\"\n"
      "  rule:   ComposeTermAfter\n"
      "  before: \"海淀\"\n"
      "  parts:  \"Haidian District\"\n"
      "pass 3: line 4 \"0, \"\n"
      "  rule:   ComposeReplace\n"
      "  before: \"\"\n"
      "  parts:  \"\"\n"
      "pass 4: line 2 \"4号 No.\"\n"
      "  rule:   ComposeNumbered\n"
      "  before: \"西康路1\"\n"
      "  parts:  \"No. 1\", \"西康路\"\n"
      "result: \"No. 1,西康路,Haidian District,Beijing,100872,张三\"\n"
      "\n";
  const std::string address = "张三 北京海淀区,西康路1号 邮编：100872";
  const RunResult operand = Addr2en({"--key", key, "--explain", address});
  EXPECT_EQ(operand.status, 0) << operand.err;
  EXPECT_EQ(operand.out, block);

  // Lines of standard input, an empty one too, one block each; GBK out with --encoding gbk.
  const RunResult lines = Addr2en({"--key", key, "--explain"}, address + "\r\n\n");
  EXPECT_EQ(lines.out, block + "address: \"\"\nresult: \"\"\n\n");
  const RunResult gbk =
      Addr2en({"--key", key, "--explain", "--encoding", "gbk", "--whole"}, Gbk(address));
  EXPECT_EQ(gbk.out, Gbk(block));

  // With no winning line the rest is spelled; line breaks stay on their line.
  const RunResult whole = Addr2en({"--key", key, "--explain", "--whole"}, "青松\r\n\t");
  EXPECT_EQ(whole.out,
            "address: \"青松\\r\\n\\t\"\n"
            "pass 1: no keyword, all that is left is spelled out\n"
            "  rule:   SpellRest\n"
            "  text:   \"青松\\r\\n\\t\"\n"
            "  parts:  \"Qingsong\\r\\n\\t\"\n"
            "result: \"Qingsong\\r\\n\\t\"\n\n");

  // A name carried into the next pass makes no part of its own; that pass
  // reads it as part of the text before its keyword.
  const RunResult carried = Addr2en({"--key", key, "--explain", "西康路1号丽景青松园"});
  EXPECT_NE(carried.out.find("pass 2: line 6 \"3丽景 Lijing\"\n"
                             "  rule:   CarriesName\n"
                             "  before: \"\"\n"
                             "  parts:  (none)\n"
                             "pass 3: line 5 \"1园 Garden\"\n"
                             "  rule:   ComposeTermAfter\n"
                             "  before: \"丽景青松\"\n"
                             "  parts:  \"Lijing Qingsong Garden\"\n"),
            std::string::npos)
      << carried.out;

  // A failure writes no block.
  const std::string malformed = dir_.Write("bad.txt", Gbk("1区 District\r\n区 District\r\n"));
  const RunResult failed = Addr2en({"--key", malformed, "--explain", "海淀区"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");

  // A line with no keyword still counts: the winner is named by its line in the file.
  const std::string gaps = dir_.Write("gaps.txt", Gbk("1 Nothing\r\n1区 District\r\n"));
  const RunResult numbered = Addr2en({"--key", gaps, "--explain", "海淀区"});
  EXPECT_NE(numbered.out.find("pass 1: line 2 \"1区 District\"\n"), std::string::npos)
      << numbered.out;
}

TEST_F(Cli, FindsItsTablesBesideTheExecutableNotInTheCurrentFolder) {
  const test::TempDir install;
  const auto copy = install.path() / std::filesystem::path(kBinary).filename();
  std::filesystem::copy_file(kBinary, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  std::filesystem::copy_file(key_, install.path() / "key.txt");
  std::filesystem::copy_file(py_, install.path() / "py.txt");
  const RunResult found = test::Run({test::TextOf(copy), "青松路"}, "");
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out, "Qingsong Road\n");

  std::filesystem::remove(install.path() / "key.txt");
  const RunResult missing = test::Run({test::TextOf(copy), "青松路"}, "");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "addr2en: Cannot open file " + test::TextOf(install.path() / "key.txt") + ".\n");
}

}  // namespace
}  // namespace addr2en
