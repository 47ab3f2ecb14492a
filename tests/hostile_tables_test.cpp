// Table files that are no tables: every one ends in a clear failure or a
// defined conversion, never a crash, a hang or a silent partial read.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "addr2en/converter.h"
#include "addr2en/errors.h"
#include "pinyin_table.h"
#include "support/test_support.h"

namespace addr2en {
namespace {

using namespace detail;  // the engine's internals under test

using test::Gbk;

// What a conversion comes to: its bytes, or "failure: " and the message.
std::string Outcome(const std::string& py, const std::string& key, const std::string& address) {
  try {
    return AddressToEnglish(py, key, address);
  } catch (const Error& error) {
    return std::string("failure: ") + error.what();
  }
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

class HostileTables : public ::testing::Test {
 protected:
  HostileTables()
      : key_(dir_.Write("key.txt", Gbk("0中国 China\r\n1区 District\r\n1路 Road\r\n"))),
        py_(dir_.Write("py.txt", Gbk("海hai\r\n淀dian\r\n"))) {}

  test::TempDir dir_;
  std::string key_;
  std::string py_;
};

TEST_F(HostileTables, AnythingButAReadableRegularFileCannotBeOpened) {
  const std::filesystem::path& dir = dir_.path();
  std::filesystem::create_directory(dir / "folder");
  // Opening a FIFO or a pipe for reading could wait for a writer.
  const test::NonFiles nonFiles(dir);
  std::vector<std::string> paths = {
      test::TextOf(dir / "missing.txt"),
      test::TextOf(dir / "folder"),
      test::TextOf(dir / test::PathOf("没有") / test::PathOf("键.txt")),  // quoted byte for byte
      key_ + "/",  // a file taken for a folder
      "",
  };
  paths.insert(paths.end(), nonFiles.paths().begin(), nonFiles.paths().end());
  for (const std::string& path : paths) {
    const std::string failure = "failure: Cannot open file " + path;
    EXPECT_EQ(Outcome(py_, path, ""), failure);
    EXPECT_EQ(Outcome(path, key_, Gbk("海淀区")), failure);
    EXPECT_THROW(HanziToPinyin(path, ""), EFOpenError) << path;
  }
}

TEST_F(HostileTables, AFileThatMayNotBeReadCannotBeOpened) {
  const std::string locked = dir_.Write("locked.txt", "1区 District\n");
  const test::ReadLock lock(locked);
  if (!lock.skipReason().empty()) GTEST_SKIP() << lock.skipReason();
  EXPECT_EQ(Outcome(py_, locked, ""), "failure: Cannot open file " + locked);
  EXPECT_EQ(Outcome(locked, key_, Gbk("海淀区")), "failure: Cannot open file " + locked);
}

TEST_F(HostileTables, TablesUnderAChinesePathAreRead) {
  std::filesystem::create_directory(dir_.path() / test::PathOf("表格"));
  const std::string key = dir_.Write("表格/键.txt", Gbk("1区 District\n"));
  const std::string py = dir_.Write("表格/拼音.txt", Gbk("海hai\n淀dian\n"));
  EXPECT_EQ(Outcome(py, key, Gbk("海淀区")), "Haidian District");
}

TEST_F(HostileTables, BinaryTablesGiveDefinedOutcomes) {
  const std::string address = Gbk("海淀区");
  struct Case {
    const char* what;
    std::string key;
    std::string py;
    std::string outcome;
  };
  const std::vector<Case> cases = {
      {"empty tables: the address is spelled whole, unknown characters kept", "", "", address},
      {"a NUL byte first: no lines", std::string(1, '\0') + Gbk("1区 District\n"), "", address},
      {"the text ends at its first NUL byte",
       Gbk("1区 District\n") + std::string("\0", 1) + "garbage", Gbk("海hai\n淀dian\n"),
       "Haidian District"},
      {"a UTF-8 byte-order mark makes the first keyword line malformed",
       "\xEF\xBB\xBF" + Gbk("1区 District\n"), "", "failure: '\xEF' is not a valid integer value"},
      {"UTF-16: the first line ends at the NUL after the mark and has no blank",
       std::string("\xFF\xFE"
                   "1\0 \0",
                   6),
       "", "failure: '' is not a valid integer value"},
      {"a pinyin table with a mark: its first line belongs to the mark's bytes", "",
       "\xEF\xBB\xBF" + Gbk("海hai\n淀dian\n"), Gbk("海") + "dian" + Gbk("区")},
      {"a UTF-16 pinyin table ends at its first NUL", "", std::string("\xFF\xFE\x77\x6D\0\0", 6),
       address},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(dir_.Write("p.txt", c.py), dir_.Write("k.txt", c.key), address), c.outcome)
        << c.what;
  }
}

TEST_F(HostileTables, RandomBytesAreATableOrAMalformedLineNeverACrash) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    const std::string noise = dir_.Write("noise.txt", RandomBytes(64 * 1024, seed));
    // As a pinyin table: bytes below 0x80 are never looked up.
    EXPECT_EQ(Outcome(noise, key_, "abc 12B08"), "Abc 12B08") << seed;
    EXPECT_NO_THROW(HanziToPinyin(noise, RandomBytes(4096, seed + 100))) << seed;
    // As a keyword table: its first line decides, a digit first or not.
    const std::string outcome = Outcome(py_, noise, RandomBytes(4096, seed + 200));
    if (outcome.rfind("failure: ", 0) == 0) {
      EXPECT_NE(outcome.find("is not a valid integer value"), std::string::npos) << seed;
    }
  }
}

TEST_F(HostileTables, HugeTablesAreReadToTheirLastLine) {
  // A 50 MB pinyin table: the fixture's lines over and over, and one more
  // reading at the very end.
  std::string py;
  const std::string lines = Gbk("海hai\r\n淀dian\r\n");
  py.reserve(50 * 1024 * 1024 + 64);
  while (py.size() < 50 * 1024 * 1024) py += lines;
  py += Gbk("海hoi");
  const std::string bigPy = dir_.Write("big_py.txt", py);
  EXPECT_EQ(HanziToPinyin(bigPy, Gbk("海淀")), "(Haidian Hoidian)");

  // A keyword table of a million lines; the last one is the only one that
  // matches the end of the address.
  std::string key;
  key.reserve(16 * 1000 * 1000);
  char line[32];
  for (int i = 0; i < 1000 * 1000; ++i) {
    std::snprintf(line, sizeof line, "0k%06d T%06d\n", i, i);
    key += line;
  }
  key += Gbk("1区 District\n");
  const std::string bigKey = dir_.Write("big_key.txt", key);
  EXPECT_EQ(Outcome(py_, bigKey, Gbk("海淀区") + "k999999"), "T999999,Haidian District");
  EXPECT_EQ(Outcome(py_, bigKey, ""), "");
}

}  // namespace
}  // namespace addr2en
