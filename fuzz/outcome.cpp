/*
 * Turns conversions into comparable outcomes and stops the fuzz run with a readable report when a
 * result or property is off. Capture records either the output or the engine failure's kind and
 * message. ExpectSame prints both outcomes through Describe, and Check prints the property; both
 * end the run with std::abort.
 */
#include "outcome.h"

#include <cstdio>
#include <cstdlib>

#include "addr2en/errors.h"

namespace addr2en::fuzz {
namespace {

std::string Escaped(const std::string& bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      shown += c;
    } else {
      // Four characters plus the terminating NUL hold \xHH for one byte.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      shown += hex;
    }
  }
  return shown;
}

}  // namespace

std::string Outcome::Describe() const {
  if (failure.empty()) return "result \"" + Escaped(bytes) + "\"";
  return failure + " \"" + Escaped(message) + "\"";
}

Outcome Capture(const std::function<std::string()>& convert) {
  try {
    return {convert(), "", ""};
  } catch (const EFOpenError& error) {
    return {"", "EFOpenError", error.what()};
  } catch (const EConvertError& error) {
    return {"", "EConvertError", error.what()};
  } catch (const Error& error) {
    return {"", "Error", error.what()};
  }
}

void ExpectSame(const Outcome& expected, const Outcome& actual, const char* what) {
  if (expected == actual) return;
  std::fprintf(stderr, "%s\n  expected: %s\n  actual:   %s\n", what, expected.Describe().c_str(),
               actual.Describe().c_str());
  std::abort();
}

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

}  // namespace addr2en::fuzz
