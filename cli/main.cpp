#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "executable_dir.h"
#include "options.h"
#include "output.h"

int main(int argc, char** argv) {
  // A closed pipe is reported by the write that hits it, not by a signal.
  std::signal(SIGPIPE, SIG_IGN);
  using namespace addr2en::cli;
  Options options;
  try {
    options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "addr2en: %s\n%s", error.what(), kUsage);
    return 2;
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
  return RunCommand(options, ExecutableDir(), stdin, stdout, stderr);
}
