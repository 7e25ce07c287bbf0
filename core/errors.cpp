/*
 * Builds the report text of the error classes and ends the run on fatal conditions. An Error
 * renders its report once, at construction, from its name and its already rendered values;
 * Error_with_text passes its text through quoted as its single value. exit_out_of_memory is the
 * exit path that needs no allocation, and scanner_fatal_error sends the scanner's memory message
 * there and raises any other message as a Failure.
 */
#include "core/errors.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

constexpr std::size_t max_report_length = 255;

// Example: the name Failure with the one value "bad" (quoted) gives Failure("bad"), and no values
// gives the bare name. The cut to 255 characters can drop the closing parenthesis.
std::string render_report(const std::string& name, const std::vector<std::string>& values) {
  std::string report = name;
  if (!values.empty()) {
    report += '(';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) report += ", ";
      report += values[i];
    }
    report += ')';
  }
  if (report.size() > max_report_length) report.resize(max_report_length);
  return report;
}

}  // namespace

// name_ is declared before report_, so it is initialized first, and render_report reads name_
// after name has been moved from.
Error::Error(std::string name, std::vector<std::string> rendered_values)
    : name_(std::move(name)), report_(render_report(name_, rendered_values)) {}

std::string Error::quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\b': out += "\\b"; break;
      default:
        if (c < 32 || c > 126) {
          char escaped[5];
          // Five bytes fit a backslash, three digits and the terminator, and c is at most 255.
          // Example: byte 200 becomes \200.
          std::snprintf(escaped, sizeof escaped, "\\%03u", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

Error_with_text::Error_with_text(std::string name, std::string text)
    : Error(std::move(name), {quoted(text)}), text_(std::move(text)) {}

void write_fatal_report(std::ostream& err, const Error& error) {
  err << "Fatal error: exception " << error.report() << '\n';
}

void exit_out_of_memory() noexcept {
  // The standard streams share stdio's buffers, which exist already: flushing
  // them allocates nothing.
  std::cout.flush();
  std::fflush(stdout);
  static constexpr char report[] = "Fatal error: exception Out_of_memory\n";
  // write may accept fewer bytes than asked, so the loop resumes where it stopped; it gives up on
  // an error or on zero bytes written.
  for (std::size_t written = 0; written < sizeof report - 1;) {
    ssize_t n = write(STDERR_FILENO, report + written, sizeof report - 1 - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  std::_Exit(2);
}

void scanner_fatal_error(const char* message) {
  static constexpr char exhausted[] = "out of dynamic memory";
  // Only the prefix is compared, so a message that goes on past these words also counts as
  // exhaustion.
  if (std::strncmp(message, exhausted, sizeof exhausted - 1) == 0) exit_out_of_memory();
  throw Failure(message);
}
