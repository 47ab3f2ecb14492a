#include "addr2en/errors.h"

namespace addr2en {

EFOpenError::EFOpenError(std::string path)
    : Error("Cannot open file " + path), path_(std::move(path)) {}

EConvertError::EConvertError(std::string kindText)
    : Error("'" + kindText + "' is not a valid integer value"), kindText_(std::move(kindText)) {}

std::string WithClosingPeriod(std::string_view message) {
  std::string shown(message);
  // Every byte of a double-byte character is above '.', so one test covers
  // letters, digits and Chinese characters alike.
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') shown += '.';
  return shown;
}

}  // namespace addr2en
