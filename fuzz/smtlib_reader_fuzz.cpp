// Feeds arbitrary bytes to the SMT-LIB tokenizer and grammar. Every input must end
// with a formula, no formula, or an error of the fatal report; a broken internal
// invariant, a crash or a hang is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "core/errors.hpp"
#include "core/source_expression.hpp"
#include "frontend/smtlib.hpp"
#include "frontend/smtlib_parser.hpp"
#include "frontend/smtlib_tokens.hpp"

namespace {

void init_once() {
  static const bool done = [] {
    Smtlib::init();
    Smtlib_tokenizer::init();
    std::cout.setstate(std::ios::badbit);  // the header lines are of no interest here
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  init_once();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Smtlib::clear_benchmark_formula();
  try {
    Smtlib_tokenizer::lexer_buffer buffer(in);
    Smtlib_parser::benchmark(Smtlib_tokenizer::token, buffer);
    if (Smtlib::benchmark_formula()) Formula::nesting_depth(*Smtlib::benchmark_formula());
  } catch (const Assert_failure& broken) {
    std::cerr << broken.report() << '\n';
    std::abort();
  } catch (const Error&) {
    // Syntax errors, rejected constructs and inputs that end early are ordinary outcomes.
  }
  Smtlib::clear_benchmark_formula();
  return 0;
}
