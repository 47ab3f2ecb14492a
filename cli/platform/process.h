#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// What differs between systems in how addr2en meets its process: arguments,
// standard streams and the console.
namespace addr2en::cli::platform {

// Sets up the standard streams and returns the arguments after the program
// name. Standard input, output and error carry bytes exactly: no CR is
// added, and byte 0x1A does not end the input. A write to a pipe whose
// reader went away fails with EPIPE rather than ending the process. On
// Windows the arguments are taken as Unicode and given in UTF-8, whatever
// the system's ANSI code page; elsewhere they are the bytes of `argv`.
std::vector<std::string> StartProcess(int argc, char** argv);

// Whether StartProcess gives the arguments as text the system held in
// Unicode (Windows), rather than as the bytes the caller passed.
bool ArgumentsAreUnicode();

// Has a console show UTF-8 output and take UTF-8 input, for as long as the
// process runs; pipes and files are left as they are. Does nothing where
// terminals take bytes as they come.
void UseUtf8Console();

// Whether a write that failed with `error` (an errno value), just now,
// failed because the reader of a pipe went away.
bool ReaderWentAway(int error);

// Opens the file a user named, `path` as StartProcess gives arguments, to
// read its bytes exactly. Null, with errno set, when it cannot be opened
// (EISDIR for a folder on every system).
std::FILE* OpenToRead(const std::string& path);

// The size of `file` when it is a regular file, else 0 (a pipe, a folder).
std::size_t RegularFileSize(std::FILE* file);

// Whether `a` and `b` are open on the same regular file.
bool SameFile(std::FILE* a, std::FILE* b);

}  // namespace addr2en::cli::platform
