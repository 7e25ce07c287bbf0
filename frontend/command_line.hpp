#pragma once
// The generic command-line parser: options looked up by exact key in a list of
// option records, every other argument handed to a handler at once, the usage
// text, and the command-line errors.

#include <exception>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/trevolin_options.hpp"

namespace Command_line {

// Ends the run early with an exit status; its messages are already written.
class Exit : public std::exception {
 public:
  explicit Exit(int status) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "exit"; }

 private:
  int status_;
};

using option_list = std::vector<Trevolin_options::option_entry>;

// The usage message and a newline, then "  key doc" for every option in list order
// and for "-help" and "--help".
std::string usage_text(const option_list& options, const std::string& usage_message);

// Walks the arguments after the program name (arguments[0]) from left to right.
// An argument that begins with "-" is an option: a flag is set or cleared, a
// String_argument option takes the next argument whole and hands it to its
// handler. Any other argument goes to `anonymous` before the next one is looked at.
//
// "-help" and "--help" write the usage text to `out` and throw Exit(0). An unknown
// option, a missing value or a value that its handler rejects (Bad_argument)
// writes the program name, the problem and the usage text to `err` and throws
// Exit(2). Every other error of a handler passes through unchanged.
void parse(const std::vector<std::string>& arguments, const option_list& options,
           const std::function<void(const std::string&)>& anonymous, const std::string& usage_message,
           std::ostream& out, std::ostream& err);

}  // namespace Command_line
