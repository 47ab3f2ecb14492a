#pragma once

#include <string>
#include <string_view>

// What differs between systems and more than one program needs: the
// command-line tool and the Windows window find their tables alike.
namespace addr2en::platform {

// The folder of the running executable, its real place (links followed),
// ending with its separator ("/", or "\" on Windows), where the tables are
// looked for; never the current directory. On Windows the path is UTF-8 of
// the system's UTF-16, as Utf8 gives it; "./" (".\" on Windows) where the
// system cannot tell.
std::string ExecutableDir();

#ifdef _WIN32
// UTF-8 of UTF-16 text. An unpaired surrogate, which Windows allows in
// arguments and file names, is encoded like any other code point: the
// result is then no valid UTF-8, and is refused as such where it is read,
// instead of being changed without a word.
std::string Utf8(std::wstring_view utf16);
#endif

}  // namespace addr2en::platform
