#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "addr2en/converter.h"
#include "addr2en/errors.h"
#include "pinyin_table.h"
#include "support/reference_model.h"
#include "support/test_support.h"

namespace addr2en {
namespace {

using namespace detail;  // the engine's internals under test

// Pieces that random texts are made of: characters of every width, bytes
// that pair across characters, lone lead bytes, commas, blanks and breaks.
const std::vector<std::string> kUnits = {
    "\xD6\xD0",
    "\xB9\xFA",
    "\xC6\xBD",
    "\xBD\xD6",
    "\xD0\xC2",
    "\x81\x40",
    "\xA1\xA1",
    "\x81\x30\x81\x30",
    "\x81\x30",
    "\xB1",
    "\x80",
    "\xFF",
    "a",
    "b",
    "@",
    ",",
    ",",
    " ",
    "\r",
    "\n",
    "\r\n",
    "1",
    "\t",
    // Postcodes, their labels and what runs on into a number.
    "100871",
    "\xA3\xB1",
    "\xD3\xCA\xB1\xE0",
    "\xA3\xBA",
    "-",
    "\xBA\xC5",
    // Numbers in Chinese numerals, 第 before them, a full-width hyphen.
    "\xB6\xFE",
    "\xCA\xAE",
    "\xA9\x96",
    "\xB5\xDA",
    "\xA3\xAD",
    // Where a term puts its name, and the city (市) it may take.
    "*",
    "%",
    "\xCA\xD0",
};

class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
  }
  std::string Text(std::size_t maxUnits, bool breaks = true) {
    std::string text;
    for (std::size_t n = Below(maxUnits + 1); n > 0; --n) {
      const std::string& unit = kUnits[Below(kUnits.size())];
      if (!breaks && (unit.find_first_of("\r\n ") != std::string::npos)) continue;
      text += unit;
    }
    return text;
  }
  std::string KeyFile() {
    std::string file;
    for (std::size_t n = Below(7); n > 0; --n) {
      const std::size_t roll = Below(40);
      if (roll == 0) {
        file += Text(3);  // most likely malformed
      } else {
        file += static_cast<char>('0' + (roll < 20 ? roll % 3 : roll % 10));
        file += Text(2, false) + " " + Text(2, false);
      }
      file += Below(8) == 0 ? "\n" : "\r\n";
    }
    return file;
  }
  std::string PinyinFile() {
    static const std::vector<std::string> readings = {"a", "ab", "b", "", " x ", "b a"};
    std::string file;
    for (std::size_t n = Below(10); n > 0; --n) {
      file += kUnits[Below(8)] + readings[Below(readings.size())] + "\r\n";
    }
    return file;
  }

 private:
  std::mt19937 engine_;
};

// A conversion's outcome: its bytes, or the failure it raised.
std::string Outcome(const std::function<std::string()>& convert) {
  try {
    return "ok:" + convert();
  } catch (const EConvertError& error) {
    return std::string("convert:") + error.what();
  } catch (const EFOpenError&) {
    return "open";
  }
}

TEST(Equivalence, EngineAgreesWithThePlainModelOnRandomTablesAndAddresses) {
  Random random(20261212);
  const test::TempDir dir;
  for (int round = 0; round < 400; ++round) {
    const std::string keyFile = random.KeyFile();
    const bool pinyinMissing = random.Below(10) == 0;
    const std::string pyFile = random.PinyinFile();
    const std::string keyPath = dir.Write("key.txt", keyFile);
    const std::string pyPath =
        pinyinMissing ? (dir.path() / "none").string() : dir.Write("py.txt", pyFile);
    const std::vector<std::string> keyLines = reference::SplitLines(keyFile);
    const std::optional<std::vector<std::string>> pyLines =
        pinyinMissing ? std::nullopt : std::optional(reference::SplitLines(pyFile));

    // The batch road keeps its tables across many addresses.
    const Tables tables(pyPath, keyPath);
    Converter converter(tables);
    for (int i = 0; i < 15; ++i) {
      const std::string address = random.Text(12);
      const std::string expected =
          Outcome([&] { return reference::AddressToEnglish(pyLines, keyLines, address); });
      const std::string perCall =
          Outcome([&] { return AddressToEnglish(pyPath, keyPath, address); });
      const std::string batch = Outcome([&] { return test::Converted(converter, address); });
      ASSERT_EQ(perCall, expected) << ::testing::PrintToString(keyFile) << "\n"
                                   << ::testing::PrintToString(pyFile) << "\n"
                                   << ::testing::PrintToString(address);
      ASSERT_EQ(batch, expected) << ::testing::PrintToString(address);
      if (!pinyinMissing) {
        ASSERT_EQ(HanziToPinyin(pyPath, address), reference::HanziToPinyin(*pyLines, address));
      }
    }
  }
}

}  // namespace
}  // namespace addr2en
