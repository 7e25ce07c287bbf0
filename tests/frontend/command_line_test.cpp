/*
 * Tests Command_line::parse by running it over one fixed option list through the helper parse,
 * which puts a program name in front, captures both output streams and records what each handler
 * saw. Option handlers and the file handler append to events, and the file handler also notes the
 * flag's current value, so the order in which flags change is visible. A Command_line::Exit thrown
 * by help or by an error is caught and its status kept. The tests cover the walk order, help
 * output, error texts followed by the usage, and exceptions that are not Bad_argument passing
 * straight through.
 */
#include "frontend/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "core/errors.hpp"

namespace {

using Trevolin_options::Bad_argument;

// A parse over a small option list, recording what the handlers saw.
struct parse_outcome {
  std::vector<std::string> events;  // "file X", "value X", "flag on" ...
  std::string out, err;
  int status = -1;  // -1: the walk ended normally
};

parse_outcome parse(std::vector<std::string> arguments) {
  parse_outcome outcome;
  bool flag = false;
  const Command_line::option_list options = {
      {"--value", Trevolin_options::String_argument{[&](const std::string& v) {
         // The two-line text checks that a Bad_argument message is reported as it stands, with
         // only a full stop added after its last line.
         if (v == "bad") throw Bad_argument("Value 'bad' is refused\nsecond line");
         outcome.events.push_back("value " + v);
       }},
       "Take a value"},
      {"--on", Trevolin_options::Set_flag{&flag}, "set: Flag"},
      {"--off", Trevolin_options::Clear_flag{&flag}, "unset: Flag"},
      {"--on", Trevolin_options::Clear_flag{&flag}, "shadowed by the first --on"},
  };
  // parse is given the arguments as argv would hold them, with the program name first; every
  // expected error line starts with that name.
  arguments.insert(arguments.begin(), "prog");
  std::ostringstream out, err;
  try {
    Command_line::parse(
        arguments, options,
        [&](const std::string& name) { outcome.events.push_back("file " + name + (flag ? " flag" : "")); },
        "usage: prog [options]", out, err);
  } catch (const Command_line::Exit& exit) {
    outcome.status = exit.status();
  }
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// The expected usage lists the options in table order, including the shadowed duplicate --on, and
// then the two help entries that parse adds itself.
const std::string usage =
    "usage: prog [options]\n"
    "  --value Take a value\n"
    "  --on set: Flag\n"
    "  --off unset: Flag\n"
    "  --on shadowed by the first --on\n"
    "  -help  Display this list of options\n"
    "  --help  Display this list of options\n";

using events = std::vector<std::string>;

TEST(CommandLine, WalksArgumentsInOrder) {
  // An empty argument is still a file, and --value takes the next argument even when it looks like
  // an option ("-x", "--on"). The flag is on only while file b is handled.
  const auto outcome = parse({"a", "--on", "b", "--off", "c", "", "--value", "-x", "--value", "--on", "d"});
  EXPECT_EQ(outcome.status, -1);
  EXPECT_EQ(outcome.events, (events{"file a", "file b flag", "file c", "file ", "value -x", "value --on", "file d"}));
  EXPECT_EQ(outcome.out + outcome.err, "");
}

// Help ends the walk with status 0: files before it are handled, and b after it is not.
TEST(CommandLine, HelpGoesToStandardOutputAfterEarlierFiles) {
  for (const char* help : {"-help", "--help"}) {
    const auto outcome = parse({"a", help, "b"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.events, events{"file a"});
    EXPECT_EQ(outcome.out, usage);
    EXPECT_EQ(outcome.err, "");
  }
}

TEST(CommandLine, Errors) {
  struct error_case {
    std::vector<std::string> arguments;
    std::string first_line;
  };
  // Options match only exactly: no case folding (--ON), no prefixes (--val) and no name=value
  // form.
  const error_case cases[] = {
      {{"-x"}, "prog: unknown option `-x'.\n"},
      {{"-"}, "prog: unknown option `-'.\n"},
      {{"--value=1"}, "prog: unknown option `--value=1'.\n"},
      {{"--ON"}, "prog: unknown option `--ON'.\n"},
      {{"--val"}, "prog: unknown option `--val'.\n"},
      {{"a", "--value"}, "prog: option `--value' needs an argument.\n"},
      {{"--value", "bad", "b"}, "prog: Value 'bad' is refused\nsecond line.\n"},
  };
  for (const auto& c : cases) {
    const auto outcome = parse(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, c.first_line + usage);
    EXPECT_EQ(outcome.out, "");
    // Only the case that names file a before the failing option may have handled a file.
    EXPECT_TRUE(outcome.events.empty() || outcome.events == events{"file a"});
  }
}

// A Failure thrown by an option or file handler leaves parse unchanged and writes nothing to
// either stream.
TEST(CommandLine, OtherHandlerErrorsPassThrough) {
  const Command_line::option_list options = {
      {"--value", Trevolin_options::String_argument{[](const std::string&) { throw Failure("in handler"); }}, ""}};
  const auto failing_file = [](const std::string&) { throw Failure("in file"); };
  std::ostringstream out, err;
  for (const std::string argument : {"--value", "a"}) {
    try {
      Command_line::parse({"prog", argument, "x"}, options, failing_file, "u", out, err);
      ADD_FAILURE() << "no error";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), argument == "a" ? "in file" : "in handler");
    }
  }
  EXPECT_EQ(out.str() + err.str(), "");
}

}  // namespace
