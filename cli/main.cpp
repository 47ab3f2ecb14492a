#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "executable_dir.h"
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
  return RunCommand(options, ExecutableDir(), stdin, stdout, stderr);
}
