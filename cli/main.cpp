#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "addr2en/gb18030.h"
#include "addr2en/platform.h"
#include "command.h"
#include "options.h"
#include "output.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  using namespace addr2en::cli;
  const std::vector<std::string> args = platform::StartProcess(argc, argv);
  Options options;
  try {
    options = ParseOptions(args);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "addr2en: %s\n%s", error.what(), kUsage);
    return 2;
  }
  if (options.encoding == Encoding::kUtf8) platform::UseUtf8Console();
  // With --encoding gbk an address is GBK bytes. Where the system held the
  // arguments as Unicode text (Windows), those are the bytes of that text,
  // as a GBK terminal passes them elsewhere; text GB18030 cannot hold (an
  // unpaired surrogate) stays as it came.
  if (options.encoding == Encoding::kGbk && platform::ArgumentsAreUnicode()) {
    for (std::string& address : options.addresses) {
      std::string bytes;
      if (addr2en::AppendUtf8AsGb18030(address, bytes)) address = std::move(bytes);
    }
  }
  if (options.help || options.version) {
    // Said like any other output that cannot be written (a full disk); a
    // reader that went away is no error worth a word.
    try {
      Output out(stdout);
      out.Write(options.help ? kHelp : "addr2en " ADDR2EN_VERSION "\n");
      out.Flush();
      return 0;
    } catch (const OutputError& failure) {
      if (!failure.brokenPipe()) std::fprintf(stderr, "addr2en: %s\n", failure.what());
      return 1;
    }
  }
  return RunCommand(options, addr2en::platform::ExecutableDir(), stdin, stdout, stderr);
}
