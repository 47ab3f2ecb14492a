// The fast roads against the plain ones: tables indexed for one address
// against whole tables and the plain model (on tables large enough to
// exercise the trie and the block-wise line walk), and the batch road of
// the command against the per-call road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "addr2en/converter.h"
#include "addr2en/errors.h"
#include "addr2en/gb18030.h"
#include "command.h"
#include "options.h"
#include "pinyin_table.h"
#include "support/reference_model.h"
#include "support/test_support.h"

namespace addr2en {
namespace {

using namespace detail;  // the engine's internals under test

// Tables of hundreds of lines: keywords that share beginnings, one-byte and
// four-byte characters, every kind of line break, lines of no or one byte,
// and a NUL now and then.
class LargeTables {
 public:
  explicit LargeTables(unsigned seed) : random_(seed) {}

  std::string Text(std::size_t maxUnits) {
    std::string text;
    for (std::size_t n = Below(maxUnits + 1); n > 0; --n) text += kUnits[Below(kUnits.size())];
    return text;
  }
  std::string Keyword() {
    std::string keyword;
    for (std::size_t n = 1 + Below(3); n > 0; --n) {
      const std::string& unit = kUnits[Below(kUnits.size())];
      if (unit.find_first_of(" \r\n") == std::string::npos) keyword += unit;
    }
    return keyword;
  }
  std::string KeyFile(bool wellFormed) {
    std::string file;
    for (std::size_t n = 50 + Below(300); n > 0; --n) {
      file += static_cast<char>('0' + (Below(10) < 5 ? Below(3) : Below(10)));
      file += Keyword() + " " + Keyword() + (Below(2) == 0 ? "\r\n" : Below(2) == 0 ? "\n" : "\r");
    }
    if (!wellFormed) file.insert(Below(file.size()), "\n");
    return file;
  }
  std::string PinyinFile() {
    static const std::vector<std::string> readings = {"a", "ab", "b", "", " x ", "b a", "zhong"};
    std::string file;
    for (std::size_t n = 200 + Below(800); n > 0; --n) {
      const std::size_t roll = Below(50);
      if (roll == 0) {
        file += Text(1);  // no or one byte, or a stray character
      } else if (roll == 1) {
        file += '\0';
      } else {
        file += kUnits[Below(8)] + readings[Below(readings.size())];
      }
      file += Break();
    }
    return file;
  }

 private:
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  std::string Break() {
    static const std::vector<std::string> breaks = {"\r\n", "\r\n", "\n", "\r", "\n\r", ""};
    return breaks[Below(breaks.size())];
  }
  inline static const std::vector<std::string> kUnits = {"\xD6\xD0", "\xB9\xFA", "\xC6\xBD",
                                                         "\xBD\xD6", "\xD0\xC2", "\x81\x40",
                                                         "\xA1\xA1", "\xB1\xB1", "\x81\x30\x81\x30",
                                                         "\x81\x30", "\xB1",     "a",
                                                         ",",        " ",        "\r\n",
                                                         "1",        "100871",   "\xBA\xC5"};
  std::mt19937 random_;
};

TEST(EngineRoads, TablesIndexedForOneAddressAgreeWithWholeTablesAndTheModel) {
  LargeTables tables(11);
  const test::TempDir dir;
  for (int round = 0; round < 40; ++round) {
    const std::string keyFile = tables.KeyFile(round % 10 != 0);
    const std::string pyFile = tables.PinyinFile();
    const std::string keyPath = dir.Write("key.txt", keyFile);
    const std::string pyPath = dir.Write("py.txt", pyFile);
    const auto keyLines = reference::SplitLines(keyFile);
    const auto pyLines = reference::SplitLines(pyFile);
    const Tables wholeTables(pyPath, keyPath);
    Converter wholeConverter(wholeTables);
    const PinyinTable wholePinyinTable = PinyinTable::Load(pyPath);
    for (int i = 0; i < 25; ++i) {
      const std::string address = tables.Text(i < 20 ? 10 : 200);
      std::string expected;
      try {
        expected = reference::AddressToEnglish(pyLines, keyLines, address);
      } catch (const EConvertError& error) {
        expected = error.what();
      }
      std::string perCall;
      std::string whole;
      try {
        perCall = AddressToEnglish(pyPath, keyPath, address);
      } catch (const EConvertError& error) {
        perCall = error.what();
      }
      try {
        whole = test::Converted(wholeConverter, address);
      } catch (const EConvertError& error) {
        whole = error.what();
      }
      ASSERT_EQ(perCall, expected) << ::testing::PrintToString(address);
      ASSERT_EQ(whole, expected) << ::testing::PrintToString(address);
      const std::string pinyin = reference::HanziToPinyin(pyLines, address);
      ASSERT_EQ(HanziToPinyin(pyPath, address), pinyin);
      ASSERT_EQ(wholePinyinTable.Transliterate(address), pinyin);
    }
  }
}

// Tables of hundreds of kilobytes with every kind of break, lines of 70 KB
// and a NUL far into the file: a conversion that indexes them for one
// address agrees with the tables loaded whole.
TEST(EngineRoads, LargeTablesAgreeForOneAddressAndWhole) {
  std::mt19937 random(31);
  const auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const std::vector<std::string> chars = {"\xD6\xD0", "\xB9\xFA", "\xC6\xBD", "\xBD\xD6",
                                          "\xD0\xC2", "\xB1\xB1", "a",        ","};
  const std::vector<std::string> breaks = {"\r\n", "\n", "\r", "\r\n"};
  const test::TempDir dir;
  for (int round = 0; round < 12; ++round) {
    std::string py;
    std::string key;
    const std::size_t size = 100000 + below(200000);
    while (py.size() < size) {
      const std::size_t roll = below(3000);
      if (roll == 0) {
        py += std::string(70000, 'x');  // longer than a block
      } else if (roll == 1 && round % 3 == 0) {
        py += '\0';
      }
      py += chars[below(chars.size())] + std::string(below(12), 'a' + static_cast<char>(below(3))) +
            breaks[below(breaks.size())];
    }
    // Some tables get a malformed line, anywhere: no blank, an empty line, a
    // blank or a letter first, or a keyword line cut short at the very end.
    static const std::vector<std::string> malformed = {"1\xD6\xD0Road", "", " 1\xD6\xD0 Road",
                                                       "A\xD6\xD0 Road", "0"};
    const std::size_t badLine = round % 3 == 1 ? below(4000) : std::string::npos;
    for (std::size_t line = 0; key.size() < size; ++line) {
      if (line == badLine) key += malformed[below(malformed.size())] + breaks[below(breaks.size())];
      key += static_cast<char>('0' + below(3));
      for (std::size_t n = 1 + below(3); n > 0; --n) key += chars[below(chars.size() - 1)];
      key += " T" + std::to_string(key.size()) + breaks[below(breaks.size())];
    }
    if (round % 6 == 4) key += malformed[below(malformed.size())];
    const std::string pyPath = dir.Write("py.txt", py);
    const std::string keyPath = dir.Write("key.txt", key);
    const Tables wholeTables(pyPath, keyPath);
    Converter wholeConverter(wholeTables);
    const PinyinTable wholePinyinTable = PinyinTable::Load(pyPath);
    for (int i = 0; i < 20; ++i) {
      std::string address;
      for (std::size_t n = below(12); n > 0; --n) address += chars[below(chars.size())];
      const auto outcome = [&](const std::function<std::string()>& convert) {
        try {
          return convert();
        } catch (const EConvertError& error) {
          return std::string(error.what());
        }
      };
      ASSERT_EQ(outcome([&] { return AddressToEnglish(pyPath, keyPath, address); }),
                outcome([&] { return test::Converted(wholeConverter, address); }))
          << round;
      ASSERT_EQ(HanziToPinyin(pyPath, address), wholePinyinTable.Transliterate(address));
    }
  }
}

// Runs the command on `input` and returns what it wrote.
std::string RunCli(const cli::Options& options, const std::string& tableDir,
                   const std::string& input) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  const int status = cli::RunCommand(options, tableDir, in, out, err);
  std::string written(static_cast<std::size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  written.resize(std::fread(written.data(), 1, written.size(), out));
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return status == 0 ? written : "failed";
}

TEST(EngineRoads, BatchLinesAgreeWithOneConversionEach) {
  LargeTables tables(23);
  const test::TempDir dir;
  const std::string tableDir = dir.path().string() + "/";
  for (int round = 0; round < 3; ++round) {
    dir.Write("key.txt", tables.KeyFile(true));
    dir.Write("py.txt", tables.PinyinFile());
    for (const auto encoding : {cli::Encoding::kGbk, cli::Encoding::kUtf8}) {
      cli::Options options;
      options.encoding = encoding;
      std::string input;
      std::string expected;
      for (int line = 0; line < 150; ++line) {
        std::string address = tables.Text(30);
        if (encoding == cli::Encoding::kUtf8) {
          // Text of the user's encoding: whole characters, no break inside.
          address = Gb18030ToUtf8(address);
        }
        address.erase(std::remove(address.begin(), address.end(), '\n'), address.end());
        while (!address.empty() && address.back() == '\r') address.pop_back();
        input += address + (line % 3 == 0 ? "\r\n" : "\n");
        cli::Options whole = options;
        whole.whole = true;
        expected += RunCli(whole, tableDir, address) + "\n";
      }
      ASSERT_EQ(RunCli(options, tableDir, input), expected);
    }
  }
}

// Input of more chunks than are held at once (so chunk buffers are used
// again), converted by several workers: the lines come out in order, and a
// failure in the first, a middle or a late chunk ends the run right after
// the lines before it.
TEST(EngineRoads, BatchInChunksKeepsOrderAndStopsAtTheFirstFailure) {
  LargeTables tables(41);
  const test::TempDir dir;
  const std::string tableDir = dir.path().string() + "/";
  dir.Write("key.txt", tables.KeyFile(true));
  dir.Write("py.txt", tables.PinyinFile());
  const Tables tablesRead(tableDir + "py.txt", tableDir + "key.txt");
  Converter converter(tablesRead);
  std::vector<std::string> lines;
  std::vector<std::string> results;
  for (int i = 0; i < 120000; ++i) {
    std::string address = tables.Text(30);
    address.erase(std::remove(address.begin(), address.end(), '\n'), address.end());
    while (!address.empty() && address.back() == '\r') address.pop_back();
    lines.push_back(Gb18030ToUtf8(address));
    const auto gb = Utf8ToGb18030(lines.back());
    ASSERT_TRUE(gb.has_value());
    results.push_back(Gb18030ToUtf8(test::Converted(converter, *gb)) + "\n");
  }
  for (const std::size_t bad :
       {std::size_t{0}, std::size_t{20000}, std::size_t{33000}, std::size_t{90000}}) {
    std::string input;
    std::string expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      input += (i + 1 == bad ? lines[i] + "\xFF" : lines[i]) + "\r\n";
      if (bad == 0 || i + 1 < bad) expected += results[i];
    }
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    const int status = cli::RunCommand(cli::Options{}, tableDir, in, out, err);
    const auto readBack = [](std::FILE* file) {
      std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
      std::rewind(file);
      text.resize(std::fread(text.data(), 1, text.size(), file));
      std::fclose(file);
      return text;
    };
    std::fclose(in);
    const std::string written = readBack(out);
    const std::string message = readBack(err);
    // Seven chunks or more: more than the six held at most.
    ASSERT_GT(input.size(), std::size_t{7} << 19);
    ASSERT_EQ(written, expected) << bad;
    if (bad == 0) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(message, "");
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(message, "addr2en: line " + std::to_string(bad) +
                             ": the input is not valid UTF-8; if it is GBK, use --encoding gbk\n");
    }
  }
}

}  // namespace
}  // namespace addr2en
