#pragma once

#include <optional>
#include <string>
#include <vector>

// A deliberately plain model of the conversion rules, written the long way
// round (every pass parses every line and searches for every keyword; every
// character scans every pinyin line; pieces are prepended), so that the
// engine's indexed code can be checked against it on random tables.
namespace addr2en::reference {

// Lines of a table file's bytes.
std::vector<std::string> SplitLines(std::string text);

// Pinyin of `text` with the given pinyin lines.
std::string HanziToPinyin(const std::vector<std::string>& pyLines, const std::string& text);

// English of `address`. `pyLines` empty (nullopt) stands for a pinyin table
// that cannot be opened: EFOpenError("py") at the first piece that needs it.
// Raises EConvertError for a malformed keyword line as the engine does.
std::string AddressToEnglish(const std::optional<std::vector<std::string>>& pyLines,
                             const std::vector<std::string>& keyLines, const std::string& address);

}  // namespace addr2en::reference
