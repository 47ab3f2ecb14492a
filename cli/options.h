#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace addr2en::cli {

enum class Encoding { kUtf8, kGbk };

struct Options {
  std::optional<std::string> pyPath;
  std::optional<std::string> keyPath;
  Encoding encoding = Encoding::kUtf8;
  bool whole = false;
  bool explain = false;
  // An order export, CSV or TSV: the file (none or "-": standard input),
  // its separator (none: found from the header), the address columns asked
  // for (empty: found from the header) and the header of the added column.
  bool csv = false;
  std::optional<std::string> csvFile;
  std::optional<char> separator;
  std::string column;
  std::string newColumn = "English address";
  bool help = false;
  bool version = false;
  std::vector<std::string> addresses;
};

// A command line that cannot be understood; the message says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Raises UsageError.
Options ParseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;
extern const char* const kHelp;

}  // namespace addr2en::cli
