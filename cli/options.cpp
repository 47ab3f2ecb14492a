/*
 * Holds the usage and help texts and turns the argument list into Options. ParseOptions reads the
 * arguments once, left to right. Operands are collected as addresses, and options are matched by
 * name, taking their values after '=' or from the next argument; a repeated option overwrites the
 * earlier one. Only after the loop does it check which options go together, so their order never
 * matters, and for --csv it moves the one operand into csvFile. Every problem is raised as
 * UsageError.
 */
#include "options.h"

namespace addr2en::cli {

// Printed by main after the message of a UsageError, before exit status 2. Its first four lines
// are also the first four of kHelp, so a new option belongs in both.
const char* const kUsage =
    "usage: addr2en [--py FILE] [--key FILE] [--encoding utf-8|gbk] [--whole] [--explain]\n"
    "               [ADDRESS...]\n"
    "       addr2en --csv [--column LIST] [--separator SEP] [--new-column NAME]\n"
    "               [--py FILE] [--key FILE] [--encoding utf-8|gbk] [FILE]\n"
    "Try 'addr2en --help' for more information.\n";

// Written whole to standard output for --help. Nothing in it is read by the parser, so the option
// names listed here must be kept in step with ParseOptions by hand.
const char* const kHelp =
    "usage: addr2en [--py FILE] [--key FILE] [--encoding utf-8|gbk] [--whole] [--explain]\n"
    "               [ADDRESS...]\n"
    "       addr2en --csv [--column LIST] [--separator SEP] [--new-column NAME]\n"
    "               [--py FILE] [--key FILE] [--encoding utf-8|gbk] [FILE]\n"
    "\n"
    "Turns Chinese postal addresses into English, smallest unit first:\n"
    "  addr2en 中国北京市海淀区青松路丽景庄园,2号12B08\n"
    "\n"
    "Each ADDRESS is converted and printed on a line of its own. Without one,\n"
    "every line of standard input is an address and gets one result line, in\n"
    "order (a trailing CR of a line is dropped). A word holding a character of\n"
    "several readings is spelled with each of them in parentheses, as in\n"
    "(Zhongya Chongya) Town: choose the right one.\n"
    "\n"
    "options:\n"
    "  --py FILE         pinyin table (default: py.txt beside the executable)\n"
    "  --key FILE        keyword table (default: key.txt beside the executable)\n"
    "  --encoding ENC    utf-8 (default): input and output are UTF-8;\n"
    "                    gbk: bytes are GBK/GB18030 and pass through unchanged\n"
    "  --whole           all of standard input is one address, line breaks\n"
    "                    included; the result is written with no line break added\n"
    "  --explain         instead of the results, show how each address was\n"
    "                    converted, one block each: the postcode taken off, every\n"
    "                    pass with the keyword line that won it (its number in\n"
    "                    the keyword table and its text), the engine's rule that\n"
    "                    made its parts, a line passed over on the way, the text\n"
    "                    before the keyword and the parts made, then the result\n"
    "  --csv             FILE (standard input when there is none, or it is -)\n"
    "                    is an order export, CSV or TSV, whose first record is\n"
    "                    its header; write it with one column added right after\n"
    "                    the address column(s): the English of each record's\n"
    "                    address. Every other byte stays as it was; nothing is\n"
    "                    written unless all of it converts\n"
    "  --column LIST     the address column(s), by header or number (1 is the\n"
    "                    first), parted by commas and joined in this order:\n"
    "                    --column 省,市,区,详细地址; a value equal to the one\n"
    "                    before it is taken once (北京市 as province and city).\n"
    "                    Default: the column headed like an address (收货地址,\n"
    "                    详细地址, 地址, address, ...: the manual lists them in\n"
    "                    their order)\n"
    "  --separator SEP   comma, semicolon or tab (default: the one the header\n"
    "                    holds most, outside quotes)\n"
    "  --new-column NAME the header of the added column (default: English address)\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "The keyword table has one line \"<kind><keyword> <English term>\" each; the\n"
    "address is cut at the keyword that begins first, and the kind says what\n"
    "the line makes of it and of the text before it (B):\n"
    "  0    the term; B is dropped\n"
    "       \"0北京市 Beijing\": 北京市 -> Beijing\n"
    "  1    B spelled out, a blank, the term (nothing in B: the term alone)\n"
    "       \"1区 District\": 海淀区 -> Haidian District\n"
    "       a * in the term is where B goes; with nothing in B, the part an\n"
    "       institution's line (a * term, a name ending in one) made right in\n"
    "       front goes there\n"
    "       \"1附属第一医院 The First Affiliated Hospital of *\": 重庆医科大学附属\n"
    "       第一医院 -> The First Affiliated Hospital of Chongqing Medical University\n"
    "       a % as a *, but with no name the city a 市 line named before:\n"
    "       \"1香格里拉大酒店 Shangri-La %\": 呼和浩特市...5号香格里拉大酒店 ->\n"
    "       Shangri-La Hohhot,No. 5,...\n"
    "  2    the term, a blank, B spelled out\n"
    "       \"2号 No.\": 2号12B08 -> 12B08,No. 2\n"
    "  3    a name: the term as a part of its own; B, if any, a part after it\n"
    "       \"3长沙 Changsha\": 长沙天心区 -> Tianxin District,Changsha\n"
    "       (after a kind-4 number, glued to a name a kind-1 or 7 line ends, it\n"
    "       begins that name: 100号上海环球金融中心 -> Shanghai Huanqiujinrong Center;\n"
    "       so it does glued to a kind-7 keyword: 青岛二路 -> Qingdao 2nd Road)\n"
    "  4    the term, a blank, the number that ends B (Chinese numerals in\n"
    "       digits; 甲 乙 丙 丁 right before it go with it: 乙14号 -> No. Yi 14);\n"
    "       the rest of B, if any, a part after it (B without a number: as kind 2)\n"
    "       \"4层 Floor\": 颐堤港3层 -> Floor 3,Yidigang; 二〇三室 -> Room 203\n"
    "  5    a label: no part of its own; B, if any, a part\n"
    "       \"5收货地址： Label\": 收货地址：海淀区 -> Haidian District\n"
    "  6    the country: as kind 3; after a division, with text after it, it is\n"
    "       part of a name (海淀区中国卫星通信大厦 -> Zhongguoweixingtongxin Building)\n"
    "       \"6中国 China\": 中国北京市 -> Beijing,China\n"
    "  7    as kind 1; but when B is one Chinese character, the keyword up to\n"
    "       the designator line that ends it joins the name\n"
    "       \"7南路 South Road\": 中山南路 -> Zhongshan South Road, 上南路 -> Shangnan Road;\n"
    "       a term of parts: the last after B, the others parts of their own\n"
    "       \"7大道北段 North Section,Avenue\": 天府大道北段 -> North Section,Tianfu Avenue\n"
    "  8    a designator whose first characters end the name: B and those\n"
    "       characters spelled as one word, a blank, the term\n"
    "       \"8村镇 Town\": 宏村镇 -> Hongcun Town\n"
    "  9    as kind 4, but only right after a number; elsewhere no keyword\n"
    "       \"9房 Room\": 902房 -> Room 902, while 房山 stays a name\n"
    "A designator of one word with nothing before it is no keyword there: it\n"
    "begins the next name (苑义东路 -> Yuanyi East Road); glued to a name of one\n"
    "word it joins it (广州巷 -> Guangzhou Lane).\n"
    "Units are read largest first: after a division (a term ending in Province,\n"
    "City, District, County, Town, Subdistrict...), a designator of a larger one,\n"
    "or of a district after a district, is part of a name (西城区菜市口大街 ->\n"
    "Caishikou Street,Xicheng District). A street's designator (Road, Street,\n"
    "Lane...) glued to another designator, not a section or an institution,\n"
    "is part of that unit's name (中山路社区 -> Zhongshanlu Community); any other\n"
    "designator but a division's glued to a street's is part of the street's\n"
    "name (天心区书院路 -> Shuyuan Road,Tianxin District).\n"
    "After a City or smaller, a kind-3 name\n"
    "of one word is a quarter of its own only where it begins what follows, not\n"
    "glued to a name, and not one character alone stands between it and the next\n"
    "keyword, a number or the end (方庄芳古园一区 -> Fangguyuan Yiqu,Fangzhuang;\n"
    "方庄桥 -> Fangzhuangqiao); after a house number it begins a building's name.\n"
    "Passed over, it is spelled in the longer name and no keyword that ends\n"
    "inside it cuts it (新街口外大街 -> Xinjiekouwai Street).\n"
    "A kind-7 street with nothing before it and a modifier of one character is\n"
    "named by it: 东街 -> Dong Street.\n"
    "A postcode (six digits) at the end goes after the largest unit, before the\n"
    "country: ...,Beijing,100872,China. Syllables that would run together are\n"
    "parted by an apostrophe: Xi'an.\n"
    "\n"
    "An order export is read as spreadsheets write it: fields quoted with \" may\n"
    "hold commas, line breaks and \"\" for a quote; LF, CR LF and CR end records;\n"
    "a UTF-8 byte-order mark is kept. The new field is quoted when it must be. A\n"
    "record too short to reach the address column(s) gets empty fields up to\n"
    "them; a blank line stays as it is. Errors name the file, the record (as a\n"
    "spreadsheet numbers its rows) and the line.\n"
    "\n"
    "The keyword table is read once, when the run starts; the pinyin table when\n"
    "a piece first needs it.\n"
    "\n"
    "exit status: 0 success, 1 a conversion or input/output failure (the message\n"
    "is on standard error; nothing more is written to standard output), 2 a\n"
    "usage error.\n";

namespace {

// Names are matched without regard to ASCII case: "UTF8" and "Utf-8" give kUtf8, and "GBK",
// "GB18030" and "cp936" all give kGbk. The error quotes the value as it was typed.
Encoding ParseEncoding(const std::string& value) {
  std::string lower;
  // Only A to Z are lowered; every other byte, non-ASCII ones included, is kept as it is, so such
  // a value can only fail to match.
  for (char c : value) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "utf-8" || lower == "utf8") return Encoding::kUtf8;
  if (lower == "gbk" || lower == "gb18030" || lower == "cp936") return Encoding::kGbk;
  throw UsageError("unknown encoding '" + value + "' (use utf-8 or gbk)");
}

// Unlike encodings, separators are matched case by case, so "Comma" is refused. Besides a real tab
// byte, a backslash followed by t, as typed in a shell, also means tab.
char ParseSeparator(const std::string& value) {
  if (value == "," || value == "comma") return ',';
  if (value == ";" || value == "semicolon") return ';';
  if (value == "\t" || value == "tab" || value == "\\t") return '\t';
  throw UsageError("unknown separator '" + value + "' (use comma, semicolon or tab)");
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  // Set by "--": every later argument, "--whole" included, is taken as an operand.
  bool operandsOnly = false;
  // Names are pushed in the order met, so the error after the loop names the first such option. A
  // repeated one is pushed again, which changes nothing.
  std::vector<std::string> csvOnly;  // options that mean something with --csv only
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An operand is anything after "--", an empty argument, one not starting with '-', or "-"
    // alone, which the help gives as standard input for --csv. "-5" is none of these, so it fails
    // as "unknown option -5".
    if (operandsOnly || arg.empty() || arg[0] != '-' || arg == "-") {
      options.addresses.push_back(arg);
      continue;
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    // Without '=', the whole argument is the name, and any value comes from the next argument.
    std::string name = arg;
    std::optional<std::string> value;
    // Only arguments starting with "--" are split, at their first '='. "--column=省,市" gives the
    // name "--column" and the value "省,市", and "--py=" gives an empty value. "-h=x" is not split,
    // so it is an unknown option.
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    // A value from '=' is used as it is. Otherwise the next argument is consumed whatever it looks
    // like, so "--py --whole" makes "--whole" the pinyin path; at the end of the list this is an
    // error.
    const auto takeValue = [&]() -> std::string {
      if (value) return *value;
      if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
      return args[++i];
    };
    // Flags refuse an '=' value: "--whole=yes" is an error rather than being read as on.
    const auto noValue = [&] {
      if (value) throw UsageError("option " + name + " takes no value");
    };
    // Paths are stored as given and no file is opened here, so an argument that names no file
    // still passes parsing.
    if (name == "--py") {
      options.pyPath = takeValue();
    } else if (name == "--key") {
      options.keyPath = takeValue();
    } else if (name == "--encoding") {
      options.encoding = ParseEncoding(takeValue());
    } else if (name == "--whole") {
      noValue();
      options.whole = true;
    } else if (name == "--explain") {
      noValue();
      options.explain = true;
    } else if (name == "--csv") {
      noValue();
      options.csv = true;
    } else if (name == "--separator") {
      // The value is parsed on the spot, so a bad separator fails even without --csv. Whether
      // --csv is present is checked after the loop.
      options.separator = ParseSeparator(takeValue());
      csvOnly.push_back(name);
    } else if (name == "--column") {
      options.column = takeValue();
      // An empty list, as from "--column=", is refused at once.
      if (options.column.empty()) throw UsageError("option --column needs a header or a number");
      csvOnly.push_back(name);
    } else if (name == "--new-column") {
      options.newColumn = takeValue();
      csvOnly.push_back(name);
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
  // Checked after the loop, so "--whole x" and "x --whole" fail alike. These checks run even when
  // --help or --version was also given, before main looks at those.
  if (options.whole && !options.addresses.empty()) {
    throw UsageError("--whole reads standard input and takes no ADDRESS");
  }
  // With csvOnly holding "--separator" and "--column", the message is "--separator goes with
  // --csv".
  if (!options.csv && !csvOnly.empty()) throw UsageError(csvOnly[0] + " goes with --csv");
  if (options.csv) {
    // When both are given, the message names --whole.
    if (options.whole || options.explain) {
      throw UsageError(std::string(options.whole ? "--whole" : "--explain") +
                       " does not go with --csv");
    }
    // Two operands, as in "--csv a.csv b.csv", are an error. A single one, "-" included, becomes
    // csvFile as it is.
    if (options.addresses.size() > 1) throw UsageError("--csv reads one FILE");
    if (!options.addresses.empty()) options.csvFile = options.addresses[0];
    // Cleared so that no file name is left to be treated as an address.
    options.addresses.clear();
  }
  return options;
}

}  // namespace addr2en::cli
