/*
 * Runs a test's program on POSIX and sets up files that refuse to be read. Run forks; the child
 * points stdin and stderr at files in a fresh temporary folder, points stdout at a file, a pipe
 * with no reader, /dev/full or nothing, then execs. The parent polls until the child ends, then
 * reads the output files back. ReadLock strips a file's permissions until it is destroyed.
 * NonFiles offers a FIFO, a dangling symlink and /dev/null, with a thread that keeps the FIFO
 * readable to its end.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "test_support.h"

// Running a program on POSIX systems: fork and exec, its standard streams
// redirected to files of a temporary folder, a pipe or a device.
namespace addr2en::test {
bool HasFullDevice() { return true; }

RunResult Run(const std::vector<std::string>& argv, std::string_view input, Stdout mode) {
  const TempDir io;
  const std::string in = io.Write("stdin", input);
  const std::string out = (io.path() / "stdout").string();
  const std::string err = (io.path() / "stderr").string();
  int pipeFds[2] = {-1, -1};
  // The pipe is made before the fork so that the child can inherit its write end; if it cannot be
  // made, a default result comes back and nothing runs.
  if (mode == Stdout::kReaderGone && ::pipe(pipeFds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    // The test runner may ignore SIGPIPE; the program must cope either way,
    // so it starts from the default.
    ::signal(SIGPIPE, SIG_DFL);
    // Exit code 127 covers both a failed redirect and a failed exec.
    if (!std::freopen(in.c_str(), "rb", stdin) || !std::freopen(err.c_str(), "wb", stderr)) {
      ::_exit(127);
    }
    switch (mode) {
      case Stdout::kFile:
        if (!std::freopen(out.c_str(), "wb", stdout)) ::_exit(127);
        break;
      case Stdout::kClosed:
        ::close(STDOUT_FILENO);
        break;
      case Stdout::kReaderGone:
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        break;
      case Stdout::kFull:
        if (!std::freopen("/dev/full", "wb", stdout)) ::_exit(127);
        break;
    }
    // execv does not search PATH, so argv[0] must be a path.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  if (mode == Stdout::kReaderGone) {
    ::close(pipeFds[0]);  // the reader goes away before a byte is written
    ::close(pipeFds[1]);
  }
  RunResult result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The child is polled every 5 ms; after 60 s it is killed, and only stderr is returned.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      result.err = FileBytes(err);
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A death by signal maps to 128 plus its number, e.g. SIGPIPE (13) gives 141.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = FileBytes(out);
  result.err = FileBytes(err);
  return result;
}

ReadLock::ReadLock(const std::string& path) : path_(path) {
  std::filesystem::permissions(path, std::filesystem::perms::none);
  if (::geteuid() == 0)
    skipReason_ = "running as root, which reads a file whatever its permissions";
}

ReadLock::~ReadLock() {
  std::error_code ignored;
  // This grants owner_all, not the file's earlier permissions.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
}

// A writer that comes and goes lets a read of the FIFO end.
struct NonFiles::Server {
  std::atomic<bool> done{false};
  std::thread writer;
};

NonFiles::NonFiles(const std::filesystem::path& dir) : server_(new Server) {
  const std::filesystem::path fifo = dir / "fifo";
  if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
  std::filesystem::create_symlink(dir / "gone", dir / "dangling");
  paths_ = {fifo.string(), (dir / "dangling").string(), "/dev/null"};
  server_->writer = std::thread([fifo, server = server_] {
    while (!server->done) {
      // A non-blocking write open succeeds only while a reader has the FIFO open; closing it at
      // once lets that reader see end of file.
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
}

NonFiles::~NonFiles() {
  // The thread must be joined before the Server it points to is deleted.
  server_->done = true;
  server_->writer.join();
  delete server_;
}

}  // namespace addr2en::test
