#pragma once
// An equivalence checker for source formulas that is independent of our
// elimination methods. Both formulas (quantifiers, Boolean variables, Ite and Xor
// included) are built as Z3 terms, and Z3's decision procedure for quantified
// linear real arithmetic (a solver for logic LRA) is asked two questions: can the
// first hold while the second does not, and the reverse. A point that Z3 gives as
// a difference is confirmed by evaluating both formulas there: quantifier-free
// ones exactly, quantified ones by a second solver call with the point fixed.

#include <gtest/gtest.h>

#include <optional>

#include "core/formula.hpp"

namespace test_support {

struct equivalence_options {
  // When given, both questions are asked under this formula (a modulo-theory context).
  std::optional<Formula::source_formula> context;
  // Time limit of each solver call.
  unsigned timeout_ms = 20000;
};

// Success when a and b take the same truth value at every point of their free
// real and Boolean variables (that satisfies the context). Failure, with both
// formulas in the message, for a confirmed difference, for a difference that
// evaluation does not confirm, and for a question Z3 leaves unknown or that
// times out.
testing::AssertionResult equivalent(const Formula::source_formula& a, const Formula::source_formula& b,
                                    const equivalence_options& options = {});

}  // namespace test_support
