#pragma once

#include <cstdio>
#include <string>

#include "options.h"

namespace addr2en::cli {

// Runs one conversion job as `options` ask: operands, lines of `in`, or all
// of `in` as one address. Tables default to `tableDir` + "py.txt"/"key.txt".
// Returns the exit status; failures are reported on `err`.
int RunCommand(const Options& options, const std::string& tableDir, std::FILE* in, std::FILE* out,
               std::FILE* err);

}  // namespace addr2en::cli
