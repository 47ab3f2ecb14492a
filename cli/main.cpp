#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "executable_dir.h"
#include "options.h"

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
  if (options.help) {
    std::fputs(kHelp, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.version) {
    std::fputs("addr2en " ADDR2EN_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return RunCommand(options, ExecutableDir(), stdin, stdout, stderr);
}
