/*
 * Parses the command line in a single pass of a walk object. The walk holds the arguments, the
 * option list, the usage message and both streams, and its only changing state is the index of the
 * next argument. An argument that begins with a dash is looked up by exact key and applied
 * according to its option kind; any other argument is handed to the anonymous handler at once.
 * Every stop, for help or for an error, writes its text and then throws Exit, so parse returns
 * normally only after all arguments are consumed.
 */
#include "frontend/command_line.hpp"

#include <variant>

namespace Command_line {
namespace {

using Trevolin_options::option_entry;

// Help is answered only when no registered option has these keys, because apply_option looks the
// key up first.
const char* const help_keys[] = {"-help", "--help"};
const char* const help_doc = " Display this list of options";

std::string usage_line(const std::string& key, const std::string& doc) { return "  " + key + " " + doc + "\n"; }

// The first option whose key is exactly the argument.
const option_entry* find_option(const option_list& options, const std::string& argument) {
  // A linear scan; when keys repeat, the entry earliest in list order wins.
  for (const option_entry& entry : options)
    if (entry.key == argument) return &entry;
  return nullptr;
}

bool is_help(const std::string& argument) { return argument == help_keys[0] || argument == help_keys[1]; }

// One walk over the arguments, with what it needs to report a problem.
class walk {
 public:
  walk(const std::vector<std::string>& arguments, const option_list& options, const std::string& usage_message,
       std::ostream& out, std::ostream& err)
      : arguments_(arguments), options_(options), usage_message_(usage_message), out_(out), err_(err) {}

  void run(const std::function<void(const std::string&)>& anonymous) {
    for (next_ = 1; next_ < arguments_.size();) {
      const std::string& argument = arguments_[next_++];
      // An empty argument goes to the handler. A lone "-" is looked up as an option and, unless it
      // is registered, is reported as unknown.
      if (argument.empty() || argument[0] != '-') {
        anonymous(argument);
      } else {
        apply_option(argument);
      }
    }
  }

 private:
  void apply_option(const std::string& key) {
    const option_entry* entry = find_option(options_, key);
    if (!entry) {
      // stop_with_help never returns, so an unregistered help key does not fall through to the
      // error.
      if (is_help(key)) stop_with_help();
      stop_with_error("unknown option `" + key + "'");
    }
    // std::visit chooses the apply overload that matches the kind of the entry.
    std::visit([this, entry](const auto& kind) { apply(*entry, kind); }, entry->kind);
  }

  void apply(const option_entry&, const Trevolin_options::Set_flag& flag) { *flag.setting = true; }
  void apply(const option_entry&, const Trevolin_options::Clear_flag& flag) { *flag.setting = false; }
  void apply(const option_entry& entry, const Trevolin_options::String_argument& argument) {
    // next_ already points past the key, so next_ equal to the size means the key came last; for
    // example, arguments {prog, --x} leave next_ at 2.
    if (next_ == arguments_.size()) stop_with_error("option `" + entry.key + "' needs an argument");
    const std::string& value = arguments_[next_++];
    // Only Bad_argument becomes a usage error; any other exception thrown by the handler passes on
    // to the caller of parse.
    try {
      argument.handler(value);
    } catch (const Trevolin_options::Bad_argument& rejection) {
      stop_with_error(rejection.what());
    }
  }

  [[noreturn]] void stop_with_help() {
    out_ << usage_text(options_, usage_message_);
    throw Exit(0);
  }

  [[noreturn]] void stop_with_error(const std::string& problem) {
    err_ << program_name() << ": " << problem << ".\n" << usage_text(options_, usage_message_);
    throw Exit(2);
  }

  // An empty argument vector gives an empty name; run then does nothing, since next_ starts at 1.
  std::string program_name() const { return arguments_.empty() ? "" : arguments_.front(); }

  const std::vector<std::string>& arguments_;
  const option_list& options_;
  const std::string& usage_message_;
  std::ostream& out_;
  std::ostream& err_;
  std::size_t next_ = 1;  // the argument to look at next
};

}  // namespace

std::string usage_text(const option_list& options, const std::string& usage_message) {
  std::string text = usage_message + "\n";
  for (const option_entry& entry : options) text += usage_line(entry.key, entry.doc);
  for (const char* key : help_keys) text += usage_line(key, help_doc);
  return text;
}

void parse(const std::vector<std::string>& arguments, const option_list& options,
           const std::function<void(const std::string&)>& anonymous, const std::string& usage_message,
           std::ostream& out, std::ostream& err) {
  walk(arguments, options, usage_message, out, err).run(anonymous);
}

}  // namespace Command_line
