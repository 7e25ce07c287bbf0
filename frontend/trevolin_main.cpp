/*
 * Runs the command-line tool: init builds the input-syntax and action choice sets and registers
 * their options, then run walks the arguments, handing each file name to process_filename, and
 * reads standard input when no file was named. Each input is read with the chosen syntax and
 * refused if nested too deeply. It is then either tested against the model-based elimination
 * (--test) or, under --eclosure, closed existentially, passed through the chosen action and
 * printed. Every --modulo-theory file is conjoined into one shared context that each action
 * receives. All settings live in one function-local driver_state; the choice accessors throw
 * Assert_failure until init has run.
 */
#include "frontend/trevolin_main.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

#include "core/stack_budget.hpp"
#include "frontend/command_line.hpp"
#include "frontend/formula_reader.hpp"
#include "frontend/lira_reader.hpp"
#include "frontend/smtlib.hpp"
#include "frontend/smtlib_parser.hpp"
#include "frontend/smtlib_tokens.hpp"
#include "frontend/stream_input.hpp"
#include "qelim/algo2_yices.hpp"
#include "qelim/ferrante_rackoff.hpp"
#include "qelim/formula_yices.hpp"
#include "qelim/loos_weispfenning.hpp"
#include "qelim/projection_apron.hpp"

namespace Trevolin_main {
namespace {

using Formula::source_formula;

// The settings that the command line changes while it is walked.
struct driver_state {
  // Starts as True, so with no --modulo-theory every action gets True as its context.
  source_formula modulo_theory = source_formula::True();
  bool eclosure_flag = false;
  bool test_flag = false;
  // Set by process_filename; run reads standard input only while it stays false.
  bool file_given = false;
  Multiple_choices::choice_set<syntax_parser> input_syntax;
  Multiple_choices::choice_set<action_function> action;
  // init fills this in; test_action fails when it is empty.
  action_function test_elimination;
};

driver_state& state() {
  static driver_state slots;
  return slots;
}

// The registration order decides the order in which the choices are listed.
void register_input_syntaxes(Multiple_choices::choice_base<syntax_parser>& syntaxes) {
  Multiple_choices::add_choice<syntax_parser>(syntaxes, "math", 20, parse_math, "(restricted) Mathematica syntax");
  Multiple_choices::add_choice<syntax_parser>(syntaxes, "lira", 10, parse_lira, "LIRA syntax");
  Multiple_choices::add_choice<syntax_parser>(syntaxes, "smtlib", 5, parse_smtlib, "SMT-LIB QF_LRA syntax");
}

source_formula action_qelim_fr(const source_formula& context, const source_formula& f) {
  return Formula::simplify_source_unquantified_formula(Ferrante_rackoff::elim_quantifiers_source(context, f));
}

source_formula action_qelim_lw(const source_formula& context, const source_formula& f) {
  return Formula::simplify_source_unquantified_formula(Loos_weispfenning::elim_quantifiers_source(context, f));
}

source_formula action_qelim_q(const source_formula& context, const source_formula& f) {
  return Formula::simplify_source_unquantified_formula(Formula_yices::reduce(context, f));
}

void register_actions(Multiple_choices::choice_base<action_function>& actions) {
  Multiple_choices::add_choice<action_function>(actions, "qelim-fr", 10, action_qelim_fr,
                                                "Eliminate quantifiers using Ferrante and Rackoff's method");
  Multiple_choices::add_choice<action_function>(actions, "qelim-lw", 0, action_qelim_lw,
                                                "Eliminate quantifiers using Loos and Weispfenning's method");
  Multiple_choices::add_choice<action_function>(actions, "qelim-q", 20, action_qelim_q,
                                                "Eliminate quantifiers using Quorvel's method");
  // Unlike the other qelim actions, this one is registered without the simplification pass on its
  // result.
  Multiple_choices::add_choice<action_function>(
      actions, "qelim-q2", 0, Algo2_yices::eliminate,
      "Eliminate quantifiers of alternating prenex formulas using Quorvel's method");
  Multiple_choices::add_choice<action_function>(actions, "none", 0, action_none,
                                                "No action: pass formula through and leave it identical");
}

// Creates the set, fills it with its choices and registers an option that selects among them; the
// set is also returned so the driver state can hold it.
template <class Value>
Multiple_choices::choice_set<Value> make_choice_set(const std::string& name, const std::string& doc,
                                                    void (*register_choices)(Multiple_choices::choice_base<Value>&)) {
  auto set = Multiple_choices::create<Value>(name, doc);
  register_choices(*set);
  Trevolin_options::add_option(Multiple_choices::arg_spec(set));
  return set;
}

// The options that stand in front of the shared list on the command line only.
Command_line::option_list command_line_options() {
  Command_line::option_list options = {
      {"--modulo-theory", Trevolin_options::String_argument{process_modulo_theory_filename},
       "Parse the formula in <filename> and compute modulo it"},
      {"--eclosure", Trevolin_options::Set_flag{&state().eclosure_flag}, "Perform existential closure first"},
  };
  // Copied at the time of the call, so the options init adds (the choice options and --test)
  // appear only if init ran before.
  const auto& shared = Trevolin_options::options();
  options.insert(options.end(), shared.begin(), shared.end());
  return options;
}

std::ifstream open_for_reading(const std::string& name) {
  // A file that cannot be opened fails with its name and the errno message, for example "name: No
  // such file or directory".
  std::ifstream in(name, std::ios::binary);
  if (!in.is_open()) throw Sys_error(name + ": " + std::strerror(errno));
  return in;
}

// The input read with the current input syntax; refused when nested too deeply
// for the stages after it.
source_formula read_formula(std::istream& in) {
  source_formula f = Multiple_choices::get_choice(input_syntax_choice())(in);
  if (Formula::nesting_depth(f) > Stack_budget::max_nesting_depth()) throw Failure("formula nested too deeply");
  return f;
}

void print_formula(std::ostream& out, const source_formula& f) {
  Multiple_choices::get_choice(Formula::output_syntax())(out, f);
}

// The closed formula as one existential block, also when it has no free real
// variable (a block over no variable): the elimination decides a block, while it
// only rebuilds a formula without quantifiers.
source_formula as_block(const source_formula& closed) {
  // An ∃x.φ closure is kept as it is; a closed φ with no free variable becomes Exists over an
  // empty list around φ.
  return closed.is(Formula::Kind::Exists) ? closed : source_formula::Exists({}, closed);
}

// Checks the current action on f against the model-based elimination: the
// exclusive or of f and the action's result must have no model.
void test_action(const source_formula& f) {
  const driver_state& s = state();
  if (!s.test_elimination) throw Failure("test mode needs the model-based method, which is not built in");
  const source_formula g = Multiple_choices::get_choice(action_choice())(s.modulo_theory, f);
  // The xor is true exactly where f and the action's result g differ, so its closure is true iff
  // some point tells them apart.
  const source_formula e = Formula::existential_closure(Formula::mk_xor(f, g));
  const source_formula r = s.test_elimination(s.modulo_theory, as_block(e));
  // False means no such point exists, so g is equivalent to f; otherwise g, e and r go to standard
  // error and the run ends with status 1.
  if (r.is_false()) return;
  std::cerr << "TEST FAILED\n";
  for (const source_formula* shown : {&g, &e, &r}) {
    print_formula(std::cerr, *shown);
    std::cerr << '\n';
  }
  throw Command_line::Exit(1);
}

void act_and_print(source_formula f) {
  const driver_state& s = state();
  // The closure is taken before the action, so the action sees no free variable.
  if (s.eclosure_flag) f = Formula::existential_closure(f);
  const source_formula g = Multiple_choices::get_choice(action_choice())(s.modulo_theory, f);
  print_formula(std::cout, g);
  std::cout << '\n' << std::flush;
  // A result that could not be written (a full disk, say) must not pass as success.
  if (!std::cout) throw Sys_error(std::strerror(errno));
}

}  // namespace

Multiple_choices::choice_base<syntax_parser>& input_syntax_choice() {
  if (!state().input_syntax) throw Assert_failure("Trevolin_main::init must run first");
  return *state().input_syntax;
}

Multiple_choices::choice_base<action_function>& action_choice() {
  if (!state().action) throw Assert_failure("Trevolin_main::init must run first");
  return *state().action;
}

source_formula parse_math(std::istream& in) { return Formula_parser::proposition_eof(in).first; }

source_formula parse_lira(std::istream& in) { return Lira_parser::proposition_eof(in).first; }

source_formula parse_benchmark(Smtlib_parser::lexer_function lexer, Smtlib_tokenizer::lexer_buffer& lexbuf) {
  // Cleared first, so that a ":formula" left by an earlier benchmark cannot be returned for one
  // that has none.
  Smtlib::clear_benchmark_formula();
  Smtlib_parser::benchmark(lexer, lexbuf);
  const std::optional<source_formula>& f = Smtlib::benchmark_formula();
  if (!f) throw Failure("parse_benchmark");
  return *f;
}

source_formula parse_smtlib(std::istream& in) {
  // The buffer lives only for this one parse; the stream stays open for the caller.
  Smtlib_tokenizer::lexer_buffer lexbuf(in);
  return parse_benchmark(Smtlib_tokenizer::token, lexbuf);
}

source_formula action_none(const source_formula&, const source_formula& f) { return f; }

void set_test_elimination(action_function eliminate) { state().test_elimination = std::move(eliminate); }

void process_channel(std::istream& in) {
  source_formula f = read_formula(in);
  // Test mode prints nothing on standard output; it writes only when the check fails.
  if (state().test_flag) {
    test_action(f);
  } else {
    act_and_print(std::move(f));
  }
}

void process_filename(const std::string& name) {
  state().file_given = true;
  std::ifstream in = open_for_reading(name);
  process_channel(in);
}

void process_modulo_theory_filename(const std::string& name) {
  std::ifstream in = open_for_reading(name);
  try {
    // A quantifier makes quantified_to_unquantified throw Formula::Quantified. Files are conjoined
    // in the order given: u1 then u2 give mk_and(mk_and(True, u1), u2).
    const source_formula u = Formula::quantified_to_unquantified(read_formula(in));
    state().modulo_theory = Formula::mk_and(state().modulo_theory, u);
  } catch (const Formula::Quantified&) {
    std::cerr << "Quantified expressions cannot be used in modulo_theory";
    throw Command_line::Exit(1);
  }
}

void init() {
  // Projection_apron is initialised before the choice sets and options are registered.
  Projection_apron::init();
  driver_state& s = state();
  s.input_syntax = make_choice_set<syntax_parser>("input-syntax", "Set input syntax", register_input_syntaxes);
  s.action = make_choice_set<action_function>("action", "Set the action to perform", register_actions);
  // The default checker; set_test_elimination can replace it afterwards.
  s.test_elimination = Formula_yices::elim_quantifiers_source;
  Trevolin_options::add_option(
      {"--test", Trevolin_options::Set_flag{&s.test_flag}, "Test the implementation against qelim-q"});
}

void run(const std::vector<std::string>& arguments) {
  // The usage line and the option help go to standard output and errors to standard error; file
  // names are passed to process_filename.
  Command_line::parse(arguments, command_line_options(), process_filename, "usage: trevolin [options]", std::cout,
                      std::cerr);
  if (!state().file_given) process_channel(standard_input());
}

}  // namespace Trevolin_main
