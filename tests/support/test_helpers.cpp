/*
 * Implements the shared test helpers: printing a formula, capturing an Error report or standard
 * output from a callback, and starting the setting modules used by elimination.
 */
#include "tests/support/test_helpers.hpp"

#include <iostream>
#include <sstream>

#include "core/errors.hpp"
#include "core/formula_math.hpp"
#include "core/trevolin_options.hpp"
#include "qelim/minimal.hpp"
#include "qelim/projection.hpp"
#include "qelim/projection_apron.hpp"

namespace test_helpers {

std::string printed(const Formula::source_formula& f) {
  return printed_by(Formula_math::print_source_quantified_formula, f);
}

std::string error_report_of(const std::function<void()>& body) {
  try {
    body();
  } catch (const Error& error) {
    // Only Error is caught; any other exception leaves this function.
    return error.report();
  }
  return "no error";
}

std::string standard_output_of(const std::function<void()>& body) {
  std::ostringstream captured;
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  try {
    body();
  } catch (...) {
    // The original buffer is restored before rethrowing, so later output does not go to the local
    // stream after it is destroyed.
    std::cout.rdbuf(saved);
    throw;
  }
  std::cout.rdbuf(saved);
  return captured.str();
}

void init_elimination_modules() {
  Trevolin_options::init();
  Formula::init();
  Projection::init();
  Projection_apron::init();
  Minimal::init();
}

}  // namespace test_helpers
