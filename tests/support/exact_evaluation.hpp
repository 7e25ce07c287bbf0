#pragma once
// Exact evaluation of quantifier-free source formulas at a point, with GMP
// rationals. Used by the equivalence checker to confirm a counterexample without
// trusting the solver that found it.

#include <gmpxx.h>

#include <map>
#include <string>

#include "core/formula.hpp"

namespace test_support {

// Values of real and Boolean variables.
struct point {
  std::map<std::string, mpq_class> reals;
  std::map<std::string, bool> booleans;
};

// std::out_of_range for a variable without a value, std::domain_error for a
// division by zero.
mpq_class value_at(const point& p, const Formula::source_expression& t);
// Also std::invalid_argument for a quantifier.
bool holds_at(const point& p, const Formula::source_formula& f);

}  // namespace test_support
