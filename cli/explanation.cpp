/*
 * Turns a ConversionTrace into a readable block: the address, the postcode, one entry per pass,
 * then the result. Every text goes through AppendQuoted, which steps character by character.
 * Multibyte characters are copied whole and only one-byte ones are escaped. Keyword line numbers
 * are shown from 1.
 */
#include "explanation.h"

#include <cstdio>

#include "addr2en/gbk.h"

namespace addr2en::cli {
namespace {

void AppendQuoted(std::string_view text, std::string& out) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    // A backslash byte may be the second byte of a character: only
    // characters of one byte are escaped.
    const std::size_t length = CharLengthAt(text, i);
    // A multibyte character is copied unescaped, even when one of its bytes equals a backslash or
    // a quote.
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    const char c = text[i++];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // Four characters and the terminating zero: byte 0x1B is written as \x1B.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendParts(const std::vector<std::string>& parts, std::string& out) {
  out += "  parts:  ";
  // An empty list still gets its line, reading (none), so every pass keeps the same layout.
  if (parts.empty()) out += "(none)";
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) out += ", ";
    AppendQuoted(parts[k], out);
  }
  out += '\n';
}

}  // namespace

std::string DescribeConversion(std::string_view address, const ConversionTrace& trace,
                               std::string_view english) {
  std::string out = "address: ";
  AppendQuoted(address, out);
  out += '\n';
  if (!trace.postcode.empty()) {
    out += "postcode: " + trace.postcode + " (taken off the end, placed " +
           trace.postcodePlacement + " by PlacePostcode)\n";
  }
  for (std::size_t k = 0; k < trace.passes.size(); ++k) {
    const PassTrace& pass = trace.passes[k];
    out += "pass " + std::to_string(k + 1) + ": ";
    // kNoLine marks a pass with no keyword; its text is labelled "text:" rather than "before:"
    // below.
    if (pass.line == PassTrace::kNoLine) {
      out += "no keyword, all that is left is spelled out\n  rule:   " + pass.rule + '\n';
    } else {
      out += "line " + std::to_string(pass.line + 1) + " ";
      AppendQuoted(pass.lineText, out);
      out += "\n  rule:   " + pass.rule + '\n';
    }
    if (pass.passedOver != PassTrace::kNoLine) {
      out += "  passed over: line " + std::to_string(pass.passedOver + 1) + " ";
      AppendQuoted(pass.passedOverText, out);
      out += '\n';
    }
    out += pass.line == PassTrace::kNoLine ? "  text:   " : "  before: ";
    AppendQuoted(pass.before, out);
    out += '\n';
    AppendParts(pass.parts, out);
  }
  out += "result: ";
  AppendQuoted(english, out);
  out += "\n\n";
  return out;
}

}  // namespace addr2en::cli
