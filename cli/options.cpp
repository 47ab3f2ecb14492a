#include "options.h"

namespace addr2en::cli {

const char* const kUsage =
    "usage: addr2en [--py FILE] [--key FILE] [--encoding utf-8|gbk] [--whole] [ADDRESS...]\n"
    "Try 'addr2en --help' for more information.\n";

const char* const kHelp =
    "usage: addr2en [--py FILE] [--key FILE] [--encoding utf-8|gbk] [--whole] [ADDRESS...]\n"
    "\n"
    "Turns Chinese postal addresses into English, smallest unit first:\n"
    "  addr2en 中国北京市海淀区青松路丽景庄园,2号12B08\n"
    "\n"
    "Each ADDRESS is converted and printed on a line of its own. Without one,\n"
    "every line of standard input is an address and gets one result line, in\n"
    "order (a trailing CR of a line is dropped). Characters with several\n"
    "readings are shown with all of them in parentheses: choose the right one.\n"
    "\n"
    "options:\n"
    "  --py FILE         pinyin table (default: py.txt beside the executable)\n"
    "  --key FILE        keyword table (default: key.txt beside the executable)\n"
    "  --encoding ENC    utf-8 (default): input and output are UTF-8;\n"
    "                    gbk: bytes are GBK/GB18030 and pass through unchanged\n"
    "  --whole           all of standard input is one address, line breaks\n"
    "                    included; the result is written with no line break added\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "The tables are read once, when the run starts (with --whole: the keyword\n"
    "table first, the pinyin table when a piece first needs it).\n"
    "\n"
    "exit status: 0 success, 1 a conversion or input/output failure (the message\n"
    "is on standard error; nothing more is written to standard output), 2 a\n"
    "usage error.\n";

namespace {

Encoding ParseEncoding(const std::string& value) {
  std::string lower;
  for (char c : value) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "utf-8" || lower == "utf8") return Encoding::kUtf8;
  if (lower == "gbk" || lower == "gb18030" || lower == "cp936") return Encoding::kGbk;
  throw UsageError("unknown encoding '" + value + "' (use utf-8 or gbk)");
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  bool operandsOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (operandsOnly || arg.empty() || arg[0] != '-' || arg == "-") {
      options.addresses.push_back(arg);
      continue;
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const auto takeValue = [&]() -> std::string {
      if (value) return *value;
      if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
      return args[++i];
    };
    const auto noValue = [&] {
      if (value) throw UsageError("option " + name + " takes no value");
    };
    if (name == "--py") {
      options.pyPath = takeValue();
    } else if (name == "--key") {
      options.keyPath = takeValue();
    } else if (name == "--encoding") {
      options.encoding = ParseEncoding(takeValue());
    } else if (name == "--whole") {
      noValue();
      options.whole = true;
    } else if (name == "--help" || name == "-h") {
      noValue();
      options.help = true;
    } else if (name == "--version") {
      noValue();
      options.version = true;
    } else {
      throw UsageError("unknown option " + name);
    }
  }
  if (options.whole && !options.addresses.empty()) {
    throw UsageError("--whole reads standard input and takes no ADDRESS");
  }
  return options;
}

}  // namespace addr2en::cli
