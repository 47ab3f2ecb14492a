#pragma once

#include <string>

namespace addr2en::cli {

// The folder of the running executable, ending with "/", where the tables
// are looked for; never the current directory.
std::string ExecutableDir();

}  // namespace addr2en::cli
