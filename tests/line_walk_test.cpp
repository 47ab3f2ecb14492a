// The table walk that finds line starts, in each of its implementations
// this processor can run, against the line rules written out plainly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "line_starts.h"

namespace addr2en::detail {
namespace {

struct Walked {
  std::vector<std::uint32_t> starts;
  bool keywordLines = true;
  bool sawNul = false;
};

// Runs `find` over `text` stretch by stretch, as the engine does.
Walked Walk(FindLineStartsFn find, std::string_view text, bool checkKeywordLines,
            const LineFilter* filter) {
  Walked walked;
  LineScanState state;
  std::vector<std::uint32_t> starts(kLineStartsRoom);
  for (std::size_t from = 0; from < text.size(); from += kLineScanStretch) {
    const std::size_t to = std::min(text.size(), from + kLineScanStretch);
    const std::size_t count =
        find(text.data(), text.size(), from, to, checkKeywordLines, filter, state, starts.data());
    walked.starts.insert(walked.starts.end(), starts.begin(), starts.begin() + count);
  }
  walked.keywordLines = state.keywordLines;
  walked.sawNul = state.sawNul;
  return walked;
}

struct Line {
  std::size_t begin, end;
};

// The lines of a text without NUL: a line ends at CR LF, a lone CR or a
// lone LF; one break at the very end adds no line.
std::vector<Line> PlainLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back({begin, i});
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  if (begin < text.size()) lines.push_back({begin, text.size()});
  return lines;
}

bool IsKeywordLine(std::string_view line) {
  return !line.empty() && line[0] >= '0' && line[0] <= '9' &&
         line.find(' ', 1) != std::string_view::npos;
}

std::vector<FindLineStartsFn> Finders() {
  std::vector<FindLineStartsFn> finders{&FindLineStartsPortable};
  for (const FindLineStartsFn vector : {LineStartFinder256(), LineStartFinder512()}) {
    if (vector != nullptr) finders.push_back(vector);
  }
  return finders;
}

TEST(LineWalk, FindsEveryLineAndJudgesKeywordLines) {
  const struct {
    std::string text;
    std::vector<std::uint32_t> starts;
    bool keywordLines;
  } cases[] = {
      {"", {}, true},
      {"1a b", {0}, true},
      {"1a b\n", {0}, true},
      {"1a b\r\n2c d\r3e f\n4g h", {0, 6, 11, 16}, true},
      {"1a b\n\n2c d\n", {0, 5, 6}, false},                 // an empty line
      {"1a b\nxc d\n", {0, 5}, false},                      // no kind digit
      {"1a b\n2cd\n3e f\n", {0, 5, 9}, false},              // no blank
      {"1a b\n2cd", {0, 5}, false},                         // no blank in the last line
      {" 1a b", {0}, false},                                // a blank first
      {"\n", {0}, false},                                   // one empty line
      {"1a b\r", {0}, true},                                // a lone CR at the very end
      {std::string(63, 'x') + "\r\n1a b", {0, 65}, false},  // CR LF across a block
      {"1" + std::string(62, 'x') + " \r\n1a b", {0, 66}, true},
      {"1" + std::string(5000, 'y') + " z\n2a b\n", {0, 5004}, true},  // across a stretch
  };
  for (const FindLineStartsFn find : Finders()) {
    for (const auto& c : cases) {
      const Walked walked = Walk(find, c.text, true, nullptr);
      EXPECT_EQ(walked.starts, c.starts) << c.text;
      EXPECT_EQ(walked.keywordLines, c.keywordLines) << c.text;
      EXPECT_FALSE(walked.sawNul) << c.text;
      EXPECT_EQ(Walk(find, c.text, false, nullptr).starts, c.starts) << c.text;
    }
  }
}

TEST(LineWalk, ReportsANulAnywhere) {
  for (const FindLineStartsFn find : Finders()) {
    for (const std::size_t at : {0, 1, 63, 64, 4095, 4096, 4200, 4290, 4299}) {
      std::string text(4300, 'a');
      for (std::size_t i = 40; i < text.size(); i += 41) text[i] = '\n';
      text[at] = '\0';
      EXPECT_TRUE(Walk(find, text, true, nullptr).sawNul) << at;
      EXPECT_TRUE(Walk(find, text, false, nullptr).sawNul) << at;
    }
  }
}

// Random texts of keyword-like lines: the walk must find what the plain
// rules find, and a filter must never leave out a line it lets through by
// its own definition.
TEST(LineWalk, MatchesThePlainRulesOnRandomTexts) {
  std::mt19937 random(20261212);
  const std::string alphabet = "0123456789  ,ab\xB1\xB1\xD6\xD0\xC2\xB7\r\n\n\n";
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const std::size_t size = random() % (round < 300 ? 300 : 9000);
    const bool wellFormed = random() % 2 == 0;
    while (text.size() < size) {
      if (wellFormed) {
        // Mostly proper lines, so that the keyword-line judgement is not
        // always "no".
        text += static_cast<char>('0' + random() % 10);
        for (std::size_t n = random() % 6; n > 0; --n) text += alphabet[random() % 8 + 12];
        text += ' ';
        for (std::size_t n = random() % 12; n > 0; --n) text += alphabet[random() % 16];
        text += random() % 4 == 0 ? "\r\n" : "\n";
      } else {
        text += alphabet[random() % alphabet.size()];
      }
    }
    const std::vector<Line> lines = PlainLines(text);
    std::vector<std::uint32_t> allStarts;
    bool keywordLines = true;
    for (const Line& line : lines) {
      allStarts.push_back(static_cast<std::uint32_t>(line.begin));
      keywordLines &=
          IsKeywordLine(std::string_view(text).substr(line.begin, line.end - line.begin));
    }

    // A filter of random first bytes and random byte pairs.
    LineFilter filter;
    filter.byFirstByte = true;
    filter.byKeywordPairs = true;
    std::vector<std::pair<unsigned char, unsigned char>> pairs;
    for (int n = 0; n < 12; ++n) {
      const auto first = static_cast<unsigned char>(alphabet[random() % alphabet.size()]);
      const auto second = static_cast<unsigned char>(alphabet[random() % alphabet.size()]);
      filter.firstBytes.Add(first);
      filter.AddPair(first, second);
      pairs.emplace_back(first, second);
    }
    const auto hasPair = [&](unsigned char first, unsigned char second) {
      return std::find(pairs.begin(), pairs.end(), std::make_pair(first, second)) != pairs.end();
    };

    for (const FindLineStartsFn find : Finders()) {
      for (const bool check : {false, true}) {
        const Walked walked = Walk(find, text, check, nullptr);
        ASSERT_EQ(walked.starts, allStarts) << text;
        if (check) {
          ASSERT_EQ(walked.keywordLines, keywordLines) << text;
        }

        // Filtered: a subset of the lines, holding every line the filter
        // must let through.
        const Walked filtered = Walk(find, text, check, &filter);
        ASSERT_TRUE(std::includes(allStarts.begin(), allStarts.end(), filtered.starts.begin(),
                                  filtered.starts.end()))
            << text;
        if (check) {
          ASSERT_EQ(filtered.keywordLines, keywordLines) << text;
        }
        for (const Line& line : lines) {
          const std::string_view bytes =
              std::string_view(text).substr(line.begin, line.end - line.begin);
          if (bytes.empty()) continue;
          bool mustPass = filter.firstBytes.Has(static_cast<unsigned char>(bytes[0]));
          if (check) {
            // The keyword runs from the second byte to the first blank.
            const std::size_t blank = bytes.find(' ', 1);
            mustPass = blank != std::string_view::npos && blank > 1;
            for (std::size_t k = 1; mustPass && k + 1 < blank && k <= 3; ++k) {
              mustPass = hasPair(static_cast<unsigned char>(bytes[k]),
                                 static_cast<unsigned char>(bytes[k + 1]));
            }
          }
          if (!mustPass) continue;
          ASSERT_TRUE(std::binary_search(filtered.starts.begin(), filtered.starts.end(),
                                         static_cast<std::uint32_t>(line.begin)))
              << "line at " << line.begin << " of " << text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace addr2en::detail
