#pragma once
// The driver: the input-syntax and action settings, the modulo-theory context,
// --eclosure and --test, and the processing of every input named on the command
// line (or of standard input when none is): read, act, print.

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "core/formula.hpp"
#include "core/multiple_choices.hpp"

namespace Trevolin_main {

// The values of the "input-syntax" choices: the whole stream read as one formula.
using syntax_parser = std::function<Formula::source_formula(std::istream&)>;
// The values of the "action" choices: (modulo-theory context, formula) to formula.
using action_function =
    std::function<Formula::source_formula(const Formula::source_formula&, const Formula::source_formula&)>;

// The two choice sets; made by init().
Multiple_choices::choice_base<syntax_parser>& input_syntax_choice();
Multiple_choices::choice_base<action_function>& action_choice();

// The reader of the input syntax "math".
Formula::source_formula parse_math(std::istream& in);
// The reader of the input syntax "lira".
Formula::source_formula parse_lira(std::istream& in);
// The reader of the input syntax "smtlib": one benchmark, whose ":formula" it
// returns; a benchmark without one fails with "parse_benchmark".
Formula::source_formula parse_smtlib(std::istream& in);
// The action "none": the formula unchanged; the context is not used.
Formula::source_formula action_none(const Formula::source_formula& context, const Formula::source_formula& f);

// Test mode checks each action's result with this model-based elimination
// ((context, formula) to an equivalent quantifier-free formula); init() supplies
// Formula_yices::elim_quantifiers_source.
void set_test_elimination(action_function eliminate);

// One input: read with the current input syntax, then either test the current
// action on it or apply the action (after the existential closure under
// --eclosure) and print the result with the current output syntax, a newline and
// a flush.
void process_channel(std::istream& in);
// Handler of every argument that is not an option: opens the file and processes it.
void process_filename(const std::string& name);
// Handler of --modulo-theory: conjoins the file's formula to the context. A
// quantifier in it ends the run with status 1.
void process_modulo_theory_filename(const std::string& name);

// Registers the choice sets and options of the driver. Runs after every other
// module's init.
void init();
// Walks the command line (arguments[0] is the program name), then processes
// standard input when no input file was named. Ends early with Command_line::Exit.
void run(const std::vector<std::string>& arguments);

}  // namespace Trevolin_main
