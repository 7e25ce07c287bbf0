// Test mode: an action whose result differs from its input is reported with the
// three formulas and status 1, with and without free real variables in the input;
// the model-based action itself passes silently.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "core/formula.hpp"
#include "core/formula_math.hpp"
#include "core/trevolin_options.hpp"
#include "frontend/command_line.hpp"
#include "frontend/parser_helper.hpp"
#include "frontend/trevolin_main.hpp"
#include "qelim/minimal.hpp"
#include "qelim/projection.hpp"

namespace {

using Formula::source_formula;

// An action that is always wrong: the negation of its input.
source_formula negating_action(const source_formula&, const source_formula& f) { return Formula::mk_not(f); }

class TestMode : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Trevolin_options::init();
    Z::init();
    Formula::init();
    if (!Multiple_choices::find(Formula::output_syntax(), "math")) Formula_math::init();
    Projection::init();
    Minimal::init();
    Parser_helper::init();
    Trevolin_main::init();
    Multiple_choices::add_choice<Trevolin_main::action_function>(Trevolin_main::action_choice(), "negate", 0,
                                                                 negating_action, "Negate the formula");
  }

  // Sets --test while the test runs; the driver keeps the flag in the option record.
  void SetUp() override { *test_flag() = true; }
  void TearDown() override {
    *test_flag() = false;
    Multiple_choices::set_choice(Trevolin_main::action_choice(), "qelim-q");
  }

  static bool* test_flag() {
    for (const auto& option : Trevolin_options::options())
      if (option.key == "--test") return std::get<Trevolin_options::Set_flag>(option.kind).setting;
    throw std::logic_error("--test is not registered");
  }
};

struct test_outcome {
  int status;
  std::string standard_error;
};

// Runs the test of the current action on the input text.
test_outcome run_test(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream captured;
  std::streambuf* saved = std::cerr.rdbuf(captured.rdbuf());
  int status = 0;
  try {
    Trevolin_main::process_channel(in);
  } catch (const Command_line::Exit& exit) {
    status = exit.status();
  }
  std::cerr.rdbuf(saved);
  return {status, captured.str()};
}

TEST_F(TestMode, WrongResultOfAClosedFormulaIsReported) {
  Multiple_choices::set_choice(Trevolin_main::action_choice(), "negate");
  const test_outcome outcome = run_test("Exists[x, x > 0]");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.standard_error,
            "TEST FAILED\n"
            "Not[Exists[x, x>0]]\n"
            "Xor[Not[Exists[x, x>0]], Exists[x, x>0]]\n"
            "Or[True]\n");
}

TEST_F(TestMode, WrongResultWithFreeVariablesIsReported) {
  Multiple_choices::set_choice(Trevolin_main::action_choice(), "negate");
  const test_outcome outcome = run_test("Exists[x, And[x > y, x < 1]]");
  EXPECT_EQ(outcome.status, 1);
  const std::string report_start =
      "TEST FAILED\n"
      "Not[Exists[x, And[x>y, x<1]]]\n"
      "Exists[y, Xor[Not[Exists[x, And[x>y, x<1]]], Exists[x, And[x>y, x<1]]]]\n";
  EXPECT_EQ(outcome.standard_error.substr(0, report_start.size()), report_start);
  EXPECT_NE(outcome.standard_error.substr(report_start.size()), "False\n");
}

TEST_F(TestMode, ModelBasedActionPassesSilently) {
  for (const char* input : {"Exists[x, x > 0]", "Exists[x, And[x > 0, x < 0]]", "Exists[x, And[x > y, x < 1]]",
                            "ForAll[x, Or[B, x > y]]", "And[y > 0, Not[C]]"}) {
    const test_outcome outcome = run_test(input);
    EXPECT_EQ(outcome.status, 0) << input;
    EXPECT_EQ(outcome.standard_error, "") << input;
  }
}

}  // namespace
