#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "test_support.h"

// Running a program on Windows: CreateProcessW with a command line quoted as
// the C runtime splits it, its standard streams redirected to files of a
// temporary folder or a pipe.
namespace addr2en::test {
namespace {

// UTF-16 of UTF-8 text, with the three-byte form of a surrogate taken as
// that surrogate, so that a test can pass an argument that holds one.
std::wstring Wide(std::string_view utf8) {
  std::wstring out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<char32_t>(utf8[i + k] & 0xFF); };
    const char32_t lead = byte(0);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > utf8.size()) throw std::runtime_error("test text is not UTF-8");
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1F
                 : length == 3 ? lead & 0x0F
                               : lead & 0x07;
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (byte(k) & 0x3F);
    if (c >= 0x10000) {
      out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<wchar_t>(c);
    }
    i += length;
  }
  return out;
}

// One argument as CommandLineToArgvW and the C runtime read it back: in
// quotes when it holds a blank or a quote or is empty; backslashes doubled
// only before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

HANDLE OpenInherited(const std::filesystem::path& file, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE handle = ::CreateFileW(file.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                      write ? CREATE_ALWAYS : OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a file of the test");
  return handle;
}

}  // namespace

bool HasFullDevice() { return false; }

RunResult Run(const std::vector<std::string>& argv, std::string_view input, Stdout mode) {
  if (mode == Stdout::kFull) throw std::logic_error("Windows has no device that is always full");
  const TempDir io;
  io.Write("stdin", input);
  std::wstring commandLine;
  for (const std::string& arg : argv) {
    if (!commandLine.empty()) commandLine += L' ';
    AppendQuoted(commandLine, Wide(arg));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = OpenInherited(io.path() / "stdin", false);
  startup.hStdError = OpenInherited(io.path() / "stderr", true);
  if (mode == Stdout::kFile) {
    startup.hStdOutput = OpenInherited(io.path() / "stdout", true);
  } else if (mode == Stdout::kReaderGone) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reader = nullptr;
    if (!::CreatePipe(&reader, &startup.hStdOutput, &inherit, 0)) {
      throw std::runtime_error("cannot make a pipe");
    }
    ::CloseHandle(reader);  // the reader goes away before a byte is written
  }
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
  for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (handle != nullptr) ::CloseHandle(handle);
  }
  RunResult result;
  if (!started) {
    result.status = 127;
    return result;
  }
  if (::WaitForSingleObject(process.hProcess, 60 * 1000) == WAIT_TIMEOUT) {
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  } else {
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    result.status = static_cast<int>(status);
    if (mode == Stdout::kFile) result.out = FileBytes(io.path() / "stdout");
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  result.err = FileBytes(io.path() / "stderr");
  return result;
}

ReadLock::ReadLock(const std::string& path) : path_(path) {
  const HANDLE writer = ::CreateFileW(PathOf(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
  if (writer == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  handle_ = writer;
}

ReadLock::~ReadLock() { ::CloseHandle(static_cast<HANDLE>(handle_)); }

// A named pipe whose server takes every client and lets it go at once, so
// that a read of it ends; connecting as a client once more ends the wait.
struct NonFiles::Server {
  std::wstring name;
  std::atomic<bool> done{false};
  std::thread thread;
};

NonFiles::NonFiles(const std::filesystem::path&) : server_(new Server) {
  static std::atomic<int> counter{0};
  const std::string name = "\\\\.\\pipe\\addr2en-test-" + std::to_string(::GetCurrentProcessId()) +
                           "-" + std::to_string(counter++);
  server_->name = Wide(name);
  const HANDLE first =
      ::CreateNamedPipeW(server_->name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                         PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
  if (first == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make a named pipe");
  server_->thread = std::thread([server = server_, pipe = first]() mutable {
    while (pipe != INVALID_HANDLE_VALUE) {
      ::ConnectNamedPipe(pipe, nullptr);
      ::DisconnectNamedPipe(pipe);
      if (server->done) break;
    }
    ::CloseHandle(pipe);
  });
  paths_ = {name, "NUL", "CON", "CONIN$"};
}

NonFiles::~NonFiles() {
  server_->done = true;
  const HANDLE client =
      ::CreateFileW(server_->name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (client != INVALID_HANDLE_VALUE) ::CloseHandle(client);
  server_->thread.join();
  delete server_;
}

}  // namespace addr2en::test
