// The solver binding on its library: answers, scopes, independent contexts and
// exact model values.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/errors.hpp"
#include "solver/ml_yices.hpp"

namespace {

using namespace Yices;

// Builds an exact rational from GMP text such as "5" or "-100", for use as a comparison bound
// below.
Q rational(const std::string& text) { return Q(mpq_class(text)); }

// A context with the real variables x and y and short builders over them.
struct xy_context {
  // Members are initialised in declaration order, so ctx must stay first: the declarations and
  // variables below are all made in it.
  context ctx = ml_yices_mk_context();
  var_decl x_decl = mk_real_var_decl(ctx, "x");
  var_decl y_decl = mk_real_var_decl(ctx, "y");
  expr x = ml_yices_mk_var_from_decl(ctx, x_decl);
  expr y = ml_yices_mk_var_from_decl(ctx, y_decl);

  // The string form reaches integers beyond long, such as "700000000000000000000000000001" in the
  // exact-value test.
  expr num(const std::string& decimal) const { return ml_yices_mk_num_from_mpz(ctx, Z::of_string(decimal)); }
  expr num(long n) const { return ml_yices_mk_num_from_mpz(ctx, Z::of_int(n)); }
  // Builds c·v as a two-factor product whose coefficient is a numeral.
  expr times(long c, expr v) const { return ml_yices_mk_mul(ctx, {num(c), v}); }
  // The sum of the terms is at least 0, or below 0.
  expr at_least_zero(const std::vector<expr>& terms) const {
    // Every bound is written as a sum compared with 0; x >= 1, for example, is
    // at_least_zero({num(-1), x}), since -1 + x >= 0.
    return ml_yices_mk_ge(ctx, ml_yices_mk_sum(ctx, terms), ml_yices_mk_num(ctx, 0));
  }
  // The negation gives a strict bound: below_zero({num(1), x}) means 1 + x < 0, that is x < -1.
  expr below_zero(const std::vector<expr>& terms) const { return ml_yices_mk_not(ctx, at_least_zero(terms)); }
  void assert_that(expr t) const { ml_yices_assert_expr(ctx, t); }
  lbool check() const { return ml_yices_check(ctx); }
  // Fetches a fresh model on each call, which the tests read only after check() returned LTrue;
  // hence the ASSERT_EQ before each value().
  Q value(var_decl d) const { return ml_yices_get_mpq_value(ml_yices_get_model(ctx), d); }
};

// 1 maps to true and -1 to false; each other integer tried (0, 2 and -7) maps to unknown.
TEST(MlYices, IntegerAnswersMapToThreeValues) {
  const std::pair<int, lbool> cases[] = {
      {1, lbool::LTrue}, {-1, lbool::LFalse}, {0, lbool::LUnknown}, {2, lbool::LUnknown}, {-7, lbool::LUnknown}};
  // Streaming the answer names the failing case in the test output.
  for (auto [answer, expected] : cases) EXPECT_EQ(lbool_of_int(answer), expected) << answer;
}

TEST(MlYices, PopRetractsExactlyTheScopeAndKeepsItsTerms) {
  xy_context c;
  expr x_at_least_1 = c.at_least_zero({c.num(-1), c.x});
  c.assert_that(x_at_least_1);
  ml_yices_push(c.ctx);
  // This term is kept and asserted again after its scope is popped.
  expr x_negative = c.below_zero({c.x});  // made inside the scope
  c.assert_that(x_negative);
  // x >= 1 together with x < 0 has no solution.
  EXPECT_EQ(c.check(), lbool::LFalse);
  ml_yices_pop(c.ctx);
  ASSERT_EQ(c.check(), lbool::LTrue);  // the scope's assertion is gone, the one before it stays
  EXPECT_GE(Q::compare(c.value(c.x_decl), Q::one()), 0);

  ml_yices_push(c.ctx);
  // A one-operand conjunction of a term built inside the popped scope; with x >= 1 still asserted
  // it is again unsatisfiable.
  c.assert_that(ml_yices_mk_and(c.ctx, {x_negative}));  // both terms outlive the scope that made one
  EXPECT_EQ(c.check(), lbool::LFalse);
  ml_yices_pop(c.ctx);
  EXPECT_EQ(c.check(), lbool::LTrue);
}

TEST(MlYices, NestedScopesPopOneAtATime) {
  xy_context c;
  ml_yices_push(c.ctx);
  c.assert_that(c.at_least_zero({c.x}));  // x >= 0
  ml_yices_push(c.ctx);
  c.assert_that(c.below_zero({c.x}));  // x < 0
  EXPECT_EQ(c.check(), lbool::LFalse);
  ml_yices_pop(c.ctx);
  // Asserted after the inner pop, so it belongs to the outer scope and x must lie in [0, 5).
  c.assert_that(c.below_zero({c.num(-5), c.x}));  // x < 5, in the outer scope
  ASSERT_EQ(c.check(), lbool::LTrue);
  Q v = c.value(c.x_decl);
  EXPECT_TRUE(Q::sgn(v) >= 0 && Q::compare(v, rational("5")) < 0);
  ml_yices_pop(c.ctx);
  c.assert_that(c.at_least_zero({c.num(-7), c.x}));  // x >= 7: possible once x < 5 is gone
  EXPECT_EQ(c.check(), lbool::LTrue);
}

TEST(MlYices, ContextsDeclaringTheSameNamesAreIndependent) {
  // Held on the heap so that the first context can be destroyed halfway through while the second
  // one lives on.
  auto first = std::make_unique<xy_context>();
  xy_context second;
  first->assert_that(first->at_least_zero({first->num(-1), first->x}));  // x >= 1
  // Both contexts name their variable "x"; x >= 1 and x < -1 could not both hold if the two were
  // shared.
  second.assert_that(second.below_zero({second.num(1), second.x}));    // x < -1
  ASSERT_EQ(first->check(), lbool::LTrue);
  ASSERT_EQ(second.check(), lbool::LTrue);
  EXPECT_GE(Q::compare(first->value(first->x_decl), Q::one()), 0);
  EXPECT_LT(Q::compare(second.value(second.x_decl), rational("-1")), 0);

  first.reset();  // deletes the first context only
  // Together with x < -1 this leaves -100 <= x < -1.
  second.assert_that(second.at_least_zero({second.num(100), second.x}));  // x >= -100
  ASSERT_EQ(second.check(), lbool::LTrue);
  Q v = second.value(second.x_decl);
  EXPECT_TRUE(Q::compare(v, rational("-100")) >= 0 && Q::compare(v, rational("-1")) < 0);
}

TEST(MlYices, ANameDeclaredAgainIsAVariableOfItsOwn) {
  xy_context c;
  // A second declaration of "x" in the same context; x >= 1 and this variable < -1 can only both
  // hold if the two are distinct.
  var_decl again_decl = mk_real_var_decl(c.ctx, "x");
  expr again = ml_yices_mk_var_from_decl(c.ctx, again_decl);
  c.assert_that(c.at_least_zero({c.num(-1), c.x}));  // x >= 1
  c.assert_that(c.below_zero({c.num(1), again}));     // the second x < -1
  ASSERT_EQ(c.check(), lbool::LTrue);
  EXPECT_GE(Q::compare(c.value(c.x_decl), Q::one()), 0);
  EXPECT_LT(Q::compare(c.value(again_decl), rational("-1")), 0);
}

TEST(MlYices, MovingAHandlePassesOwnershipOn) {
  context first = ml_yices_mk_context();
  yices_context owned = first.get();
  context second = std::move(first);
  // The moved-from handle must read as null.
  EXPECT_EQ(first.get(), nullptr);
  EXPECT_EQ(second.get(), owned);
  second = ml_yices_mk_context();  // deletes the context it held
  EXPECT_NE(second.get(), nullptr);
  // A fresh context with no assertions is satisfiable.
  EXPECT_EQ(ml_yices_check(second), lbool::LTrue);
}

TEST(MlYices, ModelValuesAreExactRationals) {
  xy_context c;
  // 1 - 3x < 0 and x < 1 leave x in (1/3, 1), which holds no integer, so the model value has to be
  // a true fraction.
  c.assert_that(c.below_zero({c.num(1), c.times(-3, c.x)}));  // 3x - 1 > 0
  c.assert_that(c.below_zero({c.num(-1), c.x}));              // x < 1
  ASSERT_EQ(c.check(), lbool::LTrue);
  Q v = c.value(c.x_decl);
  EXPECT_GT(Q::compare(Q::mul(rational("3"), v), Q::one()), 0);
  EXPECT_LT(Q::compare(v, Q::one()), 0);
}

TEST(MlYices, ValuesThatNoFloatHoldsComeBackExactly) {
  const std::pair<long, std::string> cases[] = {
      {3, "1"},                               // 3y = 1
      {7, "700000000000000000000000000001"},  // 7y = 7e29 + 1
      {-6, "5"},                              // -6y = 5
  };
  // Each case pins k·y to m, so y must come back as exactly m/k; (7e29 + 1)/7 is not an integer
  // and has more digits than a double keeps.
  for (const auto& [k, m] : cases) {
    xy_context c;
    c.assert_that(c.at_least_zero({c.times(k, c.y), c.num("-" + m)}));  // k y >= m
    // With the line above, k·y - m >= 0 and m - k·y >= 0 force equality; for k = -6 the product
    // here is 6y.
    c.assert_that(c.at_least_zero({c.num(m), c.times(-k, c.y)}));      // k y <= m
    ASSERT_EQ(c.check(), lbool::LTrue);
    EXPECT_EQ(c.value(c.y_decl), Q(mpq_class(mpz_class(m), mpz_class(k)))) << k << " y = " << m;
    // x appears in no assertion, and its model value is expected to be zero.
    EXPECT_EQ(c.value(c.x_decl), Q::zero());  // declared, never asserted
  }
}

TEST(MlYices, OneOperandListsAndBooleanConnectives) {
  xy_context c;
  expr p = ml_yices_mk_var_from_decl(c.ctx, ml_yices_mk_bool_var_decl(c.ctx, "p"));
  expr x_at_least_5 = c.at_least_zero({c.num(-5), c.x});
  expr x_below_minus_5 = c.below_zero({c.num(5), c.x});
  // An "or" of the single operand p forces p true, so the ite below selects x >= 5.
  c.assert_that(ml_yices_mk_or(c.ctx, {p}));
  c.assert_that(ml_yices_mk_ite(c.ctx, p, x_at_least_5, x_below_minus_5));
  ASSERT_EQ(c.check(), lbool::LTrue);
  EXPECT_GE(Q::compare(c.value(c.x_decl), rational("5")), 0);

  // Contradicts the x >= 5 already in force.
  c.assert_that(ml_yices_mk_not(c.ctx, c.at_least_zero({c.x})));  // a one-term sum: x < 0
  EXPECT_EQ(c.check(), lbool::LFalse);
}

TEST(MlYices, TruthConstants) {
  context ctx = ml_yices_mk_context();
  ml_yices_assert_expr(ctx, ml_yices_mk_true(ctx));
  EXPECT_EQ(ml_yices_check(ctx), lbool::LTrue);
  // Assertions accumulate: false joins the earlier true, so the context becomes unsatisfiable.
  ml_yices_assert_expr(ctx, ml_yices_mk_false(ctx));
  EXPECT_EQ(ml_yices_check(ctx), lbool::LFalse);
}

TEST(MlYices, ValueOfANullModelFails) {
  context ctx = ml_yices_mk_context();
  var_decl x = mk_real_var_decl(ctx, "x");
  try {
    ml_yices_get_mpq_value(nullptr, x);
    // Reached only when the call returned normally.
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.text(), "get_mpq_value: null model");
  }
}

TEST(MlYices, PopWithoutPushIsACleanFailure) {
  context ctx = ml_yices_mk_context();
  EXPECT_THROW(ml_yices_pop(ctx), Failure);
  // The failed pop leaves the context usable.
  EXPECT_EQ(ml_yices_check(ctx), lbool::LTrue);
}

}  // namespace
