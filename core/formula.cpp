/*
 * Keeps the output-syntax choice set in a function-local static that starts empty. init fills it
 * and registers it as a command-line option, and output_syntax refuses access until then. init
 * also builds the shared constants first.
 */
#include "core/formula.hpp"

namespace Formula {
namespace {

Multiple_choices::choice_set<syntax_printer>& output_syntax_slot() {
  static Multiple_choices::choice_set<syntax_printer> set;
  return set;
}

}  // namespace

Multiple_choices::choice_base<syntax_printer>& output_syntax() {
  auto& set = output_syntax_slot();
  if (!set) throw Assert_failure("Formula::init must run first");
  return *set;
}

void init() {
  source_formula::True();
  source_formula::False();
  linear_formula::True();
  linear_formula::False();
  init_linear_constants();
  auto& set = output_syntax_slot();
  // A repeated init stops here, so the set and its option are made only once.
  if (set) return;
  set = Multiple_choices::create<syntax_printer>("output-syntax", "Set output syntax");
  Trevolin_options::add_option(Multiple_choices::arg_spec(set));
}

}  // namespace Formula
