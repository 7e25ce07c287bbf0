#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "core/formula_math.hpp"
#include "core/stack_budget.hpp"
#include "core/trevolin_options.hpp"
#include "frontend/parser_helper.hpp"
#include "frontend/program_thread.hpp"
#include "frontend/trevolin_main.hpp"
#include "qelim/projection.hpp"
#include "tests/support/test_helpers.hpp"

namespace {

using test_helpers::standard_output_of;

// The driver's start-up, once per test program.
void start_driver() {
  static const bool started = [] {
    Trevolin_options::init();
    Z::init();
    Formula::init();
    if (!Multiple_choices::find(Formula::output_syntax(), "math")) Formula_math::init();
    Projection::init();
    Parser_helper::init();
    Trevolin_main::init();
    return true;
  }();
  (void)started;
}


// n negations around the Boolean variable A: a formula of nesting depth n + 1.
std::string negations(std::size_t n) { return std::string(n, '!') + "A"; }

TEST(Driver, RefusesFormulasNestedTooDeeply) {
  start_driver();
  std::istringstream in(negations(Stack_budget::max_nesting_depth()));
  try {
    Trevolin_main::process_channel(in);
    FAIL() << "no error";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.report(), "Failure(\"formula nested too deeply\")");
  }
}

// The deepest formula accepted goes through reading, the action and the printer
// on the stack the program runs on.
TEST(Driver, ProcessesFormulasAtTheNestingLimit) {
  start_driver();
  Multiple_choices::set_choice(Trevolin_main::action_choice(), "none");
  const std::size_t n = Stack_budget::max_nesting_depth() - 1;
  std::string printed;
  Program_thread::run_with_stack(std::size_t{1} << 30, [&] {
    printed = standard_output_of([&] {
      std::istringstream in(negations(n));
      Trevolin_main::process_channel(in);
    });
  });
  std::string expected;
  for (std::size_t i = 0; i < n; ++i) expected += "Not[";
  expected += "A" + std::string(n, ']') + "\n";
  EXPECT_TRUE(printed == expected) << printed.substr(0, 100);
}

TEST(ProgramThread, RethrowsEscapingErrors) {
  EXPECT_THROW(Program_thread::run_with_stack(std::size_t{1} << 20, [] { throw Failure("inner"); }), Failure);
}

}  // namespace
