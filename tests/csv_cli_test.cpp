// addr2en --csv on order exports, through the built binary: the added
// column and every other byte, the column rules, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace addr2en {
namespace {

using test::Gbk;
using test::RunResult;

// Every test runs the built program as a child process through test::Run, so argument parsing,
// reading, quoting and the exit status are all checked along with the conversion.
const std::string kBinary = ADDR2EN_BINARY;

// The UTF-8 byte-order mark: the expected output keeps it in front of the header, and together
// with --encoding gbk it changes the failure message, as one failure case shows.
const std::string kBom = "\xEF\xBB\xBF";

// Each test gets its own temporary folder with a key and a pinyin table in it; the members are
// initialized in declaration order, so dir_ must stay declared before key_ and py_, whose
// initializers write into it.
class CsvCli : public ::testing::Test {
 protected:
  // The binary and both table options go in front, so a test passes only its mode options; a test
  // that gives --key again relies on the later one taking effect, as the last failure case does.
  RunResult Addr2en(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {kBinary, "--py", py_, "--key", key_});
    return test::Run(args, input);
  }

  test::TempDir dir_;
  // GBK with CR LF, like the other table files; the last line maps a comma to empty text.
  std::string key_ = dir_.Write("key.txt", Gbk("0中国 China\r\n0北京市 Beijing\r\n1区 District\r\n"
                                               "1路 Road\r\n1园 Garden\r\n2号 No.\r\n0, \r\n"));
  std::string py_ = dir_.Write("py.txt", Gbk("海hai\r\n淀dian\r\n青qing\r\n松song\r\n丽li\r\n"
                                             "景jing\r\n庄zhuang\r\n"));
};

// Each case must exit 0 with nothing on standard error and give back the input byte for byte, with
// only the new column added right after the last address column used.
TEST_F(CsvCli, AddsTheEnglishColumnAndKeepsEveryOtherByte) {
  struct Case {
    // Label printed with a failing check, so the case can be found in the long list.
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  // The English is quoted only when it has a comma: "海淀区丽景庄园" gives "Lijingzhuang Garden,Haidian
  // District" in quotes, while a lone "Haidian District" stays bare. A short record such as "1"
  // under the three-column header "id,note,地址" comes out as "1,,," so that it reaches the fourth,
  // added column.
  const std::vector<Case> cases = {
      {"BOM, CR LF, quotes, a doubled quote, a line break and a comma in fields, trailing empty "
       "fields",
       {"--csv"},
       kBom + "订单号,收货人,收货地址,备注,,\r\n"
              "1001,\"张\"\"三\",北京市海淀区青松路2号,\"门口,\r\n放下\",,\r\n"
              "1002,李四,\"海淀区丽景庄园\",,,\r\n",
       kBom + "订单号,收货人,收货地址,English address,备注,,\r\n"
              "1001,\"张\"\"三\",北京市海淀区青松路2号,\"No. 2,Qingsong Road,Haidian "
              "District,Beijing\",\"门口,\r\n放下\",,\r\n"
              "1002,李四,\"海淀区丽景庄园\",\"Lijingzhuang Garden,Haidian District\",,,\r\n"},
      {"LF, no break after the last record, the address the last column",
       {"--csv"},
       "name,address\nA,海淀区\nB,青松路2号",
       "name,address,English address\nA,海淀区,Haidian District\nB,青松路2号,\"No. 2,Qingsong "
       "Road\""},
      {"semicolons found from the header; the English needs no quotes",
       {"--csv"},
       "姓名;地址;电话\r\n王五;海淀区;\"139;0000\"\r\n",
       "姓名;地址;English address;电话\r\n王五;海淀区;Haidian District;\"139;0000\"\r\n"},
      {"tabs found from the header",
       {"--csv"},
       "id\t详细地址\n7\t青松路2号\n",
       "id\t详细地址\tEnglish address\n7\t青松路2号\tNo. 2,Qingsong Road\n"},
      {"the separator given: the header has more commas than tabs",
       {"--csv", "--separator", "tab"},
       "a,b\t地址\nx,y\t海淀区\n",
       "a,b\t地址\tEnglish address\nx,y\t海淀区\tHaidian District\n"},
      {"several columns joined in order, a repeated one taken once, the English after the last",
       {"--csv", "--column", "省,市,区,详细地址"},
       "单号,省,市,区,详细地址,备注\n"
       "1,北京市,北京市,海淀区,青松路2号,快\n"
       "2,北京市,,海淀区,丽景庄园,\n",
       "单号,省,市,区,详细地址,English address,备注\n"
       "1,北京市,北京市,海淀区,青松路2号,\"No. 2,Qingsong Road,Haidian District,Beijing\",快\n"
       "2,北京市,,海淀区,丽景庄园,\"Lijingzhuang Garden,Haidian District,Beijing\",\n"},
      {"columns by number and out of their order; the new column named; '，' parts them too",
       {"--csv", "--column", "3，1", "--new-column", "英文地址"},
       "区,x,路\n海淀区,-,青松路2号\n",
       "区,x,路,英文地址\n海淀区,-,青松路2号,\"Haidian District,No. 2,Qingsong Road\"\n"},
      {"a header compared by its key: blanks, a colon and case do not count",
       {"--csv", "--column", "detailed address"},
       "\" Detailed_Address： \",remark\n海淀区,\n",
       "\" Detailed_Address： \",English address,remark\n海淀区,Haidian District,\n"},
      {"收货地址 wins over 地址 wherever they stand",
       {"--csv"},
       "地址,收货地址\n丽景园,海淀区\n",
       "地址,收货地址,English address\n丽景园,海淀区,Haidian District\n"},
      {"blank records kept as they are; a short record filled up to the new column",
       {"--csv"},
       "\r\nid,note,地址\r\n\r\n1\r\n2,,海淀区\r\n",
       "\r\nid,note,地址,English address\r\n\r\n1,,,\r\n2,,海淀区,Haidian District\r\n"},
      {"bytes after a closing quote belong to the field; a quote inside a field is a byte",
       {"--csv"},
       "地址,b\n\"海淀\"区,5\"\n",
       "地址,English address,b\n\"海淀\"区,Haidian District,5\"\n"},
      {"lone CR line ends",
       {"--csv"},
       "地址\r海淀区\r",
       "地址,English address\r海淀区,Haidian District\r"},
      {"GBK in, GBK out, the column named in UTF-8 as a UTF-8 terminal types it",
       {"--csv", "--encoding", "gbk", "--column", "详细地址"},
       Gbk("订单,详细地址\r\n1,北京市海淀区\r\n"),
       Gbk("订单,详细地址,English address\r\n1,北京市海淀区,\"Haidian District,Beijing\"\r\n")},
      {"standard input named '-'",
       {"--csv", "-"},
       "地址\n海淀区\n",
       "地址,English address\n海淀区,Haidian District\n"},
  };
  for (const Case& c : cases) {
    const RunResult result = Addr2en(c.args, c.input);
    // The standard error text is printed with a wrong status, to show why the run failed.
    EXPECT_EQ(result.status, 0) << c.what << "\n" << result.err;
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(result.err, "") << c.what;
  }
}

// The headers an address column is found by, in their order, as the user
// documentation and the manual list them: other front ends follow the
// documentation, so it must be what addr2en does.
TEST_F(CsvCli, FindsTheAddressColumnByTheHeadersTheDocumentationLists) {
  // The documentation and the manual page are read from the source tree, so this test fails when
  // either one drifts from what the program does.
  const std::string source = ADDR2EN_SOURCE_DIR;
  std::vector<std::string> documented;
  {
    const std::string docs = test::FileBytes(test::PathOf(source + "/docs/order-exports.md"));
    const std::string section = docs.substr(docs.find("### Finding the address column"));
    // Items are looked for as "\n  1. ", "\n  2. " and so on, each searched from where the last
    // one ended, so the list must be numbered from 1 without gaps and in order; the first number
    // not found ends it.
    for (std::size_t at = 0, number = 1;; ++number) {
      const std::string item = "\n  " + std::to_string(number) + ". ";
      at = section.find(item, at);
      if (at == std::string::npos) break;
      at += item.size();
      // An item is the rest of its line after the number.
      documented.push_back(section.substr(at, section.find('\n', at) - at));
    }
  }
  // With fewer items the comparisons below would check almost nothing, so the test stops here.
  ASSERT_GE(documented.size(), 4u);
  {
    const std::string page = test::FileBytes(test::PathOf(source + "/packaging/man/addr2en.1.in"));
    const std::string before = "earliest of:\n";
    // The manual's list runs from the line after "earliest of:" to the first full stop at a line
    // end.
    const std::size_t begin = page.find(before) + before.size();
    std::string list = page.substr(begin, page.find(".\n", begin) - begin);
    std::replace(list.begin(), list.end(), '\n', ' ');
    std::vector<std::string> inManual;
    // Splits on ", ", taking the rest as the last item: "a, b" (size 4) gives "a" (comma at 1, at
    // becomes 3), then "b" (no comma, so comma is 4 and at becomes 6, ending the loop). An empty
    // list still gives one empty item.
    for (std::size_t at = 0; at <= list.size();) {
      const std::size_t comma = std::min(list.find(", ", at), list.size());
      inManual.push_back(list.substr(at, comma - at));
      at = comma + 2;
    }
    // The manual must list the same headers as the documentation, in the same order.
    EXPECT_EQ(inManual, documented);
  }
  // Every header from the k-th on, in reverse: the k-th, in the last column, wins.
  for (std::size_t k = 0; k < documented.size(); ++k) {
    std::string header;
    std::string order;
    // Counts i down from the last index to k, both included.
    for (std::size_t i = documented.size(); i-- > k;) {
      // A separator after every header but the k-th, which ends the record.
      header += documented[i] + (i > k ? "," : "");
      order += std::string("海淀区") + (i > k ? "," : "");
    }
    const RunResult result = Addr2en({"--csv"}, header + "\n" + order + "\n");
    EXPECT_EQ(result.out, header + ",English address\n" + order + ",Haidian District\n")
        << documented[k];
  }
}

TEST_F(CsvCli, ReadsTheFileNamedAndLeavesItAsItWas) {
  const std::string input = kBom + "单号,地址\r\n1,\"海淀区\"\r\n";
  const std::string file = dir_.Write("订单.csv", input);
  const RunResult result = Addr2en({"--csv", file});
  EXPECT_EQ(result.status, 0) << result.err;
  // The quoted address field stays quoted in the output; only the new column is added.
  EXPECT_EQ(result.out, kBom + "单号,地址,English address\r\n1,\"海淀区\",Haidian District\r\n");
  // Reading the file does not change it.
  EXPECT_EQ(test::FileBytes(test::PathOf(file)), input);
}

TEST_F(CsvCli, FailuresNameTheFileTheRecordAndWhatToDo) {
  const std::string orders = dir_.Write("orders.csv", "id,name\n1,x\n");
  const std::string folder = test::TextOf(dir_.path());
  const std::string missing = test::TextOf(dir_.path() / "none.csv");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--csv", orders},
       "",
       "addr2en: " + orders +
           ": record 1 (line 1), the header: no column is headed like an address (地址, 收货地址, "
           "详细地址, 收件地址, address, ...); name the address column with --column, by its "
           "header or its number, for example --column 详细地址 or --column 7\n"},
      {{"--csv", "--column", "详细地址"},
       "\n地址,备注\n海淀区,\n",
       "addr2en: standard input: record 2 (line 2), the header: no column is headed '详细地址'; "
       "give --column a header of the file or a column number from 1 to 2\n"},
      {{"--csv", "--column", "3"},
       "地址,备注\n",
       "addr2en: standard input: record 1 (line 1), the header: there is no column 3: the header "
       "has 2; give --column a number from 1 to 2 or a header of the file\n"},
      {{"--csv", "--column", "地址"},
       "地址,地址\n",
       "addr2en: standard input: record 1 (line 1), the header: columns 1 and 2 are both headed "
       "'地址'; give --column the number of the one to use\n"},
      {{"--csv"},
       "地址,备注\n海淀区,\"a\nb\"\n海淀区,\"open\n\n海淀区,\n",
       "addr2en: standard input: record 3, line 4: the quoted field that starts on this line is "
       "never closed; close it with \" (a \" inside a quoted field is written \"\")\n"},
      {{"--csv"},
       "地址\n海淀区\n\"x\n\xE6\xB5\"\n",
       "addr2en: standard input: record 3 (line 3): the input is not valid UTF-8; if it is GBK, "
       "use --encoding gbk\n"},
      {{"--csv"},
       Gbk("地址\n海淀区\n"),
       "addr2en: standard input: record 1 (line 1): the input is not valid UTF-8; if it is GBK, "
       "use --encoding gbk\n"},
      {{"--csv", "--encoding", "gbk"},
       kBom + "地址\n海淀区\n",
       "addr2en: standard input: record 1 (line 1), the header: no column is headed like an "
       "address (地址, 收货地址, 详细地址, 收件地址, address, ...); name the address column with "
       "--column, by its header or its number, for example --column 详细地址 or --column 7 (the "
       "file starts with a UTF-8 byte-order mark: leave out --encoding gbk)\n"},
      {{"--csv"},
       "\r\n",
       "addr2en: standard input has no header: an order export starts with a record that names "
       "its columns; give a file with one\n"},
      {{"--csv", missing}, "", "addr2en: cannot read " + missing + ": No such file or directory\n"},
      {{"--csv", folder}, "", "addr2en: cannot read " + folder + ": Is a directory\n"},
      {{"--csv", "--key", missing},
       "地址\n海淀区\n",
       "addr2en: Cannot open file " + missing + ".\n"},
  };
  for (const Case& c : cases) {
    const RunResult result = Addr2en(c.args, c.input);
    // The expected message is printed with a wrong status, since it names the case.
    EXPECT_EQ(result.status, 1) << c.err;
    EXPECT_EQ(result.out, "") << c.err;
    EXPECT_EQ(result.err, c.err);
  }
}

TEST_F(CsvCli, OptionsThatDoNotGoTogetherAreUsageErrors) {
  // Options that need --csv given without it, --csv with a mode it does not allow, two files, an
  // unknown separator and an empty column list.
  const std::vector<std::vector<std::string>> cases = {
      {"--column", "地址"},          {"--separator", "tab"},    {"--new-column", "x"},
      {"--csv", "--whole"},          {"--csv", "--explain"},    {"--csv", "a.csv", "b.csv"},
      {"--csv", "--separator", "|"}, {"--csv", "--column", ""},
  };
  for (const auto& args : cases) {
    const RunResult result = Addr2en(args, "地址\n海淀区\n");
    // Every case has at least two arguments, so args[1] is always there to name the case.
    EXPECT_EQ(result.status, 2) << args[1];
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("usage: addr2en"), std::string::npos) << result.err;
  }
}

#ifndef _WIN32
// The shell redirects standard input from "/", a directory, so the read fails; this is checked in
// line mode (the empty mode string) and in CSV mode.
TEST_F(CsvCli, StandardInputThatCannotBeReadSaysWhy) {
  for (const std::string mode : {"", "--csv"}) {
    const RunResult result = test::Run({"/bin/sh", "-c", kBinary + " " + mode + " < /"}, "");
    EXPECT_EQ(result.status, 1) << mode;
    EXPECT_EQ(result.err, "addr2en: cannot read standard input: Is a directory\n") << mode;
  }
}

// The first thing one tries for a conversion in place: the shell has
// emptied the file before addr2en runs, or would have it grow by its own
// conversion. Either way the file is not written to.
TEST_F(CsvCli, OutputToTheInputFileIsRefused) {
  const std::string input = "地址\n海淀区\n";
  for (const std::string redirect : {">", ">>"}) {
    // The file is written again on each pass, so the ">>" run starts from the full input once
    // more.
    const std::string file = dir_.Write("orders.csv", input);
    const RunResult result = test::Run(
        {"/bin/sh", "-c",
         kBinary + " --py " + py_ + " --key " + key_ + " --csv " + file + " " + redirect + file},
        "");
    EXPECT_EQ(result.status, 1) << redirect;
    EXPECT_EQ(result.err, "addr2en: cannot read " + file +
                              ": standard output goes to this same file (which \"> FILE\" empties "
                              "before the command starts); write the result to another file\n")
        << redirect;
    // With ">" the shell has already emptied the file; with ">>" the program leaves it exactly as
    // it was.
    EXPECT_EQ(test::FileBytes(test::PathOf(file)), redirect == ">>" ? input : "") << redirect;
  }
}
#endif

// A shop's export of 100,000 orders, made up here: every field but the new
// one comes back byte for byte, and the new one is what addr2en gives for
// the address on a line of its own.
class CsvRoundTrip : public CsvCli {
 protected:
  struct Export {
    std::string csv;                  // the export
    std::string addresses;            // its addresses (the joined columns), one a line
    std::vector<std::string> before;  // each record up to the English column, its separator too
    std::vector<std::string> after;   // each record from the English column on
  };

  // The lists cycle with different lengths (3, 6, 4, 5, 2 and 7 orders, the street every 16), so
  // the combinations keep changing across the export.
  static Export MakeExport(std::size_t orders) {
    const std::vector<std::string> districts = {"海淀区", "", "北京市海淀区", "丽景庄园"};
    const std::vector<std::string> streets = {"青松路2号", "海淀路", "\"青松\"\"路\"", "园12号"};
    const std::vector<std::string> remarks = {"", "\"放门口,谢谢\"", "\"第一行\r\n第二行\"",
                                              "\"说\"\"快\"\"\"", "加急"};
    Export e;
    e.csv = kBom + "订单编号,收货人,联系电话,省,市,区,详细地址,备注,,\r\n";
    e.before.push_back("订单编号,收货人,联系电话,省,市,区,详细地址,");
    e.after.push_back(",备注,,\r\n");
    for (std::size_t i = 0; i < orders; ++i) {
      const std::string province = i % 3 == 0 ? "北京市" : "";
      // The city is set only when i is a multiple of 3, so the province is always set then as
      // well; every other city is empty.
      const std::string city = i % 6 == 0 ? "北京市" : i % 6 == 3 ? "\"北京市\"" : "";
      const std::string district = districts[i % districts.size()];
      const std::string street = streets[(i / 4) % streets.size()];
      const std::string before = "E2026" + std::to_string(100000 + i) + ",\"顾客" +
                                 std::to_string(i) + "\",1380013" + std::to_string(i % 10000) +
                                 "," + province + "," + city + "," + district + "," + street + ",";
      // Every seventh record ends in LF and the rest in CR LF, so one file mixes both line ends.
      const std::string after =
          "," + remarks[i % remarks.size()] + (i % 2 ? ",," : ",x,") + (i % 7 ? "\r\n" : "\n");
      // The input has no English column, so the separator at the end of the part before it is
      // dropped; the part after it begins with the separator that will follow the English.
      e.csv += before.substr(0, before.size() - 1) + after;
      e.before.push_back(before);
      e.after.push_back(after);
      // The city, when there is one, repeats the province: it is left out.
      e.addresses +=
          province + district + (street == "\"青松\"\"路\"" ? "青松\"路" : street) + "\n";
    }
    return e;
  }

  // Quotes the English as the CSV output is expected to: only when it holds a comma, a quote, CR
  // or LF, with each quote doubled, so "No. 2,Qingsong Road" becomes "\"No. 2,Qingsong Road\"".
  static std::string Quoted(const std::string& english) {
    if (english.find_first_of(",\"\r\n") == std::string::npos) return english;
    std::string quoted = "\"";
    for (const char c : english) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  }
};

TEST_F(CsvRoundTrip, HundredThousandOrdersKeepEveryOtherField) {
  const Export e = MakeExport(100000);
  const std::string file = dir_.Write("orders.csv", e.csv);
  const RunResult converted = Addr2en({"--csv", file, "--column", "省,市,区,详细地址"});
  ASSERT_EQ(converted.status, 0) << converted.err;
  // The same addresses converted one a line give the English that each record is expected to
  // carry.
  const RunResult lines = Addr2en({}, e.addresses);
  ASSERT_EQ(lines.status, 0) << lines.err;

  std::string expected = kBom + e.before[0] + "English address" + e.after[0];
  std::size_t line = 0;
  for (std::size_t i = 1; i < e.before.size(); ++i) {
    // Line mode writes one line of English for each address line, taken here in order.
    const std::size_t end = lines.out.find('\n', line);
    expected += e.before[i] + Quoted(lines.out.substr(line, end - line)) + e.after[i];
    line = end + 1;
  }
  // Comparing the sizes first gives a short message when the two differ.
  ASSERT_EQ(converted.out.size(), expected.size());
  EXPECT_TRUE(converted.out == expected);  // not printed: megabytes
  // The input file is unchanged after the conversion.
  EXPECT_EQ(test::FileBytes(test::PathOf(file)), e.csv);
}

TEST_F(CsvRoundTrip, AFailureLateInALargeExportWritesNothing) {
  Export e = MakeExport(100000);
  // The two bytes in the sixth field are not valid UTF-8, and this record comes after all 100,000
  // orders.
  const std::string lastRecord = "E9,x,1,,,\xE6\xB5,青松路,,,\r\n";
  const RunResult result = Addr2en({"--csv", "--column", "省,市,区,详细地址"}, e.csv + lastRecord);
  EXPECT_EQ(result.status, 1);
  // The result is held back until the whole input has converted, so a failure at the very end
  // still leaves standard output empty.
  EXPECT_EQ(result.out, "");
  // Records 1 to 100,001 spread over 100,001 lines and one more for each
  // remark with a line break in it (every fifth order).
  EXPECT_EQ(result.err,
            "addr2en: standard input: record 100002 (line 120002): the input is not valid "
            "UTF-8; if it is GBK, use --encoding gbk\n");
}

}  // namespace
}  // namespace addr2en
