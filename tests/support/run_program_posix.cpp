/*
 * Runs a program for the tests by forking: the child reopens its standard streams onto three files
 * of a temporary folder and executes the argument vector, while the parent waits, maps the wait
 * status to an exit number and reads the captured output and error files back before the folder is
 * removed.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "test_support.h"

// Running a program on POSIX systems: fork and exec, its standard streams
// redirected to files of a temporary folder.
namespace addr2en::test {

namespace {

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
}  // namespace

RunResult Run(const std::vector<std::string>& argv, std::string_view input) {
  const TempDir io;
  const std::string in = io.Write("stdin", input);
  const std::string out = (io.path() / "stdout").string();
  const std::string err = (io.path() / "stderr").string();
  const pid_t child = ::fork();
  // Exit status 127 from the child, whether a reopen failed or execv returned, is how a program
  // that could not start shows up; _exit skips the handlers and stdio buffers copied from the
  // parent.
  if (child == 0) {
    if (!std::freopen(in.c_str(), "rb", stdin) || !std::freopen(out.c_str(), "wb", stdout) ||
        !std::freopen(err.c_str(), "wb", stderr)) {
      ::_exit(127);
    }
    // execv wants a null-ended array of non-const pointers; args[0] is taken as the path itself,
    // with no search of PATH.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  RunResult result;
  // A program ended by a signal reports 128 plus its number, so SIGKILL (9) gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = Slurp(out);
  result.err = Slurp(err);
  return result;
}

}  // namespace addr2en::test
