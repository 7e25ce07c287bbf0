// The equivalence checker that the elimination tests rely on: it must accept
// equivalent formulas, reject wrong ones with a confirmed point, honour a context,
// and report a question it cannot decide as a failure.

#include <gtest/gtest.h>

#include <string>

#include "core/formula.hpp"
#include "tests/support/builders.hpp"
#include "tests/support/equivalence.hpp"

namespace {

using namespace test_builders;
using test_support::equivalent;

// Checks whether the checker's message contains text, so a test can tell a rejection from an
// undecided question.
bool mentions(const testing::AssertionResult& result, const std::string& text) {
  return std::string(result.message()).find(text) != std::string::npos;
}

// Over a dense order a point strictly between y and z exists exactly when y < z, so this equals
// y_below_z.
const S x_between_y_and_z = S::Exists({"x"}, S::And({atom(gt(var("x"), var("y"))), atom(lt(var("x"), var("z")))}));
const S y_below_z = atom(lt(var("y"), var("z")));

TEST(EquivalenceChecker, AcceptsEquivalentFormulas) {
  EXPECT_TRUE(equivalent(x_between_y_and_z, y_below_z));
  // No y lies below every x, so the universal is false at every point.
  EXPECT_TRUE(equivalent(S::Forall({"x"}, atom(ge(var("x"), var("y")))), S::False()));
  // The inner x is another variable than the outer one.
  EXPECT_TRUE(equivalent(S::Exists({"x"}, S::And({atom(gt(var("x"), num(0))), S::Exists({"x"}, atom(lt(var("x"), num(0))))})),
                         S::True()));
  // An empty Exists block binds nothing, and 2x > 0 holds exactly when x > 0.
  EXPECT_TRUE(equivalent(S::Exists({}, atom(gt(var("x"), num(0)))), atom(gt(product({num(2), var("x")}), num(0)))));
}

TEST(EquivalenceChecker, BooleanConnectives) {
  S p = prop("P"), q = prop("Q"), r = prop("R");
  S parity = S::Or({S::And({p, S::Not(q), S::Not(r)}), S::And({S::Not(p), q, S::Not(r)}),
                    S::And({S::Not(p), S::Not(q), r}), S::And({p, q, r})});
  // The parity form lists the four assignments with an odd count of true variables, which is when
  // the three-way Xor holds.
  EXPECT_TRUE(equivalent(S::Xor({p, q, r}), parity));
  S x_positive = atom(gt(var("x"), num(0))), x_negative = atom(lt(var("x"), num(0)));
  EXPECT_TRUE(equivalent(S::Ite(p, x_positive, x_negative),
                         S::Or({S::And({p, x_positive}), S::And({S::Not(p), x_negative})})));
  // They differ when P and Q both hold: Xor is false there and Or is true.
  EXPECT_FALSE(equivalent(S::Xor({p, q}), S::Or({p, q})));
}

TEST(EquivalenceChecker, RejectsWithAConfirmedPoint) {
  // At a point with y equal to z, y <= z holds and no x lies strictly between them, so the message
  // names such a point for y.
  auto result = equivalent(x_between_y_and_z, atom(le(var("y"), var("z"))));
  EXPECT_FALSE(result);
  EXPECT_TRUE(mentions(result, "not equivalent: the second holds and the first does not at y = ")) << result.message();
}

TEST(EquivalenceChecker, AsksUnderTheContext) {
  EXPECT_FALSE(equivalent(y_below_z, S::True()));
  // With y < z as context, the two formulas differ only outside the context.
  EXPECT_TRUE(equivalent(y_below_z, S::True(), {y_below_z, 20000}));
}

TEST(EquivalenceChecker, UndecidedIsAFailure) {
  // The matrix is nonlinear in x; the checker's solver cannot settle it, and that is reported as a
  // failure, not a pass.
  S square_root = S::Exists({"x"}, atom(eq(product({var("x"), var("x")}), var("y"))));
  auto result = equivalent(square_root, atom(ge(var("y"), num(0))));
  EXPECT_FALSE(result);
  EXPECT_TRUE(mentions(result, "Z3 could not decide")) << result.message();
}

}  // namespace
