#pragma once
// The one shared list of command-line options, to which every module adds its
// own at start-up, before the driver parses the command line.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>

namespace Trevolin_options {

// The option takes no value and sets the Boolean setting.
struct Set_flag {
  bool* setting;
};
// The option takes no value and clears the Boolean setting.
struct Clear_flag {
  bool* setting;
};
// The option takes the next argument whole and hands it to the handler, which may
// reject it by throwing Bad_argument.
struct String_argument {
  std::function<void(const std::string&)> handler;
};
using option_kind = std::variant<Set_flag, Clear_flag, String_argument>;

struct option_entry {
  std::string key;  // as typed, dashes included
  option_kind kind;
  std::string doc;
};

// A handler's rejection of its value: a command-line error with this text.
class Bad_argument : public std::runtime_error {
 public:
  explicit Bad_argument(const std::string& text) : std::runtime_error(text) {}
};

void init();
// The registered options, newest first.
const std::deque<option_entry>& options();
void add_option(option_entry entry);
// Registers "--name" (Set_flag, "set: " text), then "--no-name" (Clear_flag,
// "unset: " text), so that the "--no-" form stands first in the list.
void add_bool_option(const std::string& name, bool& setting, const std::string& text);

}  // namespace Trevolin_options
