#pragma once

#include <functional>
#include <string>

namespace addr2en::fuzz {

// What one conversion came to: its bytes, or the kind and message of the
// failure it raised. Two roads through the engine must reach equal outcomes.
struct Outcome {
  std::string bytes;
  std::string failure;  // empty on success, else "EFOpenError", "EConvertError", ...
  std::string message;

  bool operator==(const Outcome&) const = default;
  std::string Describe() const;
};

// Runs `convert`, catching the engine's failures into the outcome; anything
// else (a standard library exception) propagates and counts as a crash.
Outcome Capture(const std::function<std::string()>& convert);

// Aborts, printing both outcomes, when they differ.
void ExpectSame(const Outcome& expected, const Outcome& actual, const char* what);

// Aborts with `what` when `condition` is false; stays active in release builds.
void Check(bool condition, const char* what);

}  // namespace addr2en::fuzz
