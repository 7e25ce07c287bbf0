/*
 * Tests integer linear expressions and their rational form. An integer expression is a list of
 * (dimension, coefficient) pairs in increasing dimension order, with dimension -1 holding the
 * constant and zero coefficients left out. The rational form keeps such an expression with a
 * num/den factor, where the gcd is moved into num and the sign into the expression. The tests
 * cover arithmetic, gcd, scaling, ordered sets of expressions, normalisation of rational forms,
 * and building ">= 0" and "< 0" formulas with constant folding. They also cover substituting a
 * rational form for a dimension in expressions, atoms and NNF formulas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formula.hpp"
#include "tests/core/debug_print.hpp"
#include "tests/support/builders.hpp"

using namespace Formula;
using namespace test_builders;

namespace {

Z z(long n) { return Z::of_int(n); }

// Field by field, so that a zero with another factor is told apart.
::testing::AssertionResult same_q(const q_linear_expression& actual, const q_linear_expression& expected) {
  // compare returning 0 here means every field matches, not only the value.
  if (compare(actual, expected) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not "
                                       << ::testing::PrintToString(expected);
}

}  // namespace

TEST(LinearExpression, MultiplyAddMergesAndDropsZeros) {
  // 2·(1 + 3·x0) + 3·(-2·x0 + x4) = 2 + 0·x0 + 3·x4. The x0 term cancels, so it is dropped.
  EXPECT_EQ(multiply_add_linear_expressions(z(2), z(3), lin({{-1, 1}, {0, 3}}), lin({{0, -2}, {4, 1}})),
            lin({{-1, 2}, {4, 3}}));
  auto e1 = lin({{-1, 5}, {2, 7}}), e2 = lin({{0, 1}, {2, -1}, {3, 4}});
  EXPECT_EQ(multiply_add_linear_expressions(z(0), z(1), e1, e2), e2);
  EXPECT_EQ(multiply_add_linear_expressions(z(1), z(0), e1, e2), e1);
  // Subtracting an expression from itself leaves no terms.
  EXPECT_EQ(multiply_add_linear_expressions(z(1), z(-1), e2, e2), lin({}));
  // (5 + 7·x2) + 7·(x0 - x2 + 4·x3) = 5 + 7·x0 + 28·x3, with x2 cancelling.
  EXPECT_EQ(multiply_add_linear_expressions(z(1), z(7), e1, e2), lin({{-1, 5}, {0, 7}, {3, 28}}));
}

TEST(LinearExpression, GcdOverAllCoefficients) {
  // The gcd includes the constant: gcd(6, 4, 10) = 2. Signs are ignored, and an empty expression
  // gives 1.
  EXPECT_EQ(linear_expression_gcd(lin({{-1, 6}, {0, 4}, {1, 10}})), z(2));
  EXPECT_EQ(linear_expression_gcd(lin({{0, -5}})), z(5));
  EXPECT_EQ(linear_expression_gcd(lin({})), z(1));
  EXPECT_EQ(linear_expression_gcd(lin({{-1, -9}, {3, 6}})), z(3));
}

TEST(LinearExpression, ScaleNegDivexactFilter) {
  auto e = lin({{-1, 4}, {0, -6}, {2, 2}});
  // Scaling by zero removes every term. Dividing exactly by -2 turns 4, -6, 2 into -2, 3, -1.
  EXPECT_EQ(linear_expression_scale(z(0), e), lin({}));
  EXPECT_EQ(linear_expression_scale(z(-1), e), linear_expression_neg(e));
  EXPECT_EQ(linear_expression_divexact(e, z(-2)), lin({{-1, -2}, {0, 3}, {2, -1}}));
  // Filtering removes the given dimension, and -1 removes the constant. A dimension that is absent
  // leaves the expression unchanged.
  EXPECT_EQ(filter_out_from_linear_expression(0, e), lin({{-1, 4}, {2, 2}}));
  EXPECT_EQ(filter_out_from_linear_expression(-1, e), lin({{0, -6}, {2, 2}}));
  EXPECT_EQ(filter_out_from_linear_expression(1, e), e);
  EXPECT_EQ(filter_out_from_linear_expression(5, e), e);
}

TEST(LinearExpression, ProductNeedsAConstantSide) {
  auto x0 = lin({{0, 1}}), x1 = lin({{1, 1}});
  // A product is allowed when one side is constant or empty. Two sides with variables raise
  // Nonlinear.
  EXPECT_EQ(linear_expression_mul(lin({}), x0), lin({}));
  EXPECT_EQ(linear_expression_mul(x0, lin({})), lin({}));
  EXPECT_EQ(linear_expression_mul(lin({{-1, -1}}), lin({{-1, 2}, {1, 3}})), lin({{-1, -2}, {1, -3}}));
  EXPECT_EQ(linear_expression_mul(x1, lin({{-1, 3}})), lin({{1, 3}}));
  EXPECT_THROW(linear_expression_mul(x0, x1), Nonlinear);
  EXPECT_THROW(q_linear_expression_mul(q_linear_expression_var(0), q_linear_expression_var(0)), Nonlinear);
}

TEST(LinearExpression, DimensionQuery) {
  // The result is the highest variable dimension plus one, so a constant-only expression gives 0
  // and a top dimension of 3 gives 4.
  EXPECT_EQ(linear_expression_get_dimension(lin({})), 0);
  EXPECT_EQ(linear_expression_get_dimension(lin({{-1, 5}})), 0);
  EXPECT_EQ(linear_expression_get_dimension(lin({{-1, 5}, {3, 1}})), 4);
  EXPECT_EQ(max_linear_dimension({}), 0);
  // The dimensions across the three pairs are 1 and 0, plus a constant, so the maximum plus one is
  // 2.
  EXPECT_EQ(max_linear_dimension({{lin({{1, 1}}), GREATER}, {lin({{-1, 1}}), EQUAL}, {lin({{0, 2}}), GREATER_EQ}}),
            2);

  ::testing::internal::CaptureStdout();
  // The dimensions 0, 3, 1 are out of order. The call prints "3::1" to stdout before throwing
  // Failure, so stdout is captured to check it.
  EXPECT_THROW(linear_expression_get_dimension(lin({{0, 1}, {3, 1}, {1, 1}})), Failure);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "3::1\n");
}

TEST(LinearExpressionSet, StructuralOrder) {
  linear_expression_set set{lin({{0, 1}, {1, 1}}), lin({{0, 2}}), lin({{0, 1}}), lin({{-1, 1}}), lin({}),
                            lin({{0, -3}}), lin({{0, 1}})};
  std::vector<linear_expression> ordered(set.begin(), set.end());
  // The empty expression comes first, then expressions by their first pair, dimension before
  // coefficient. A longer list follows its own prefix, and the repeated x0 is kept once.
  EXPECT_EQ(ordered, (std::vector<linear_expression>{lin({}), lin({{-1, 1}}), lin({{0, -3}}), lin({{0, 1}}),
                                                     lin({{0, 1}, {1, 1}}), lin({{0, 2}})}));
}

TEST(LinearExpressionSet, CollectsAtomExpressionsOnce) {
  auto e = lin({{0, 1}}), f = lin({{-1, 1}, {1, -1}});
  L formula = L::And({ge0(e), L::Not(ge0(f)), L::Ite(ge0(f), L::Atomic(linear_atomic::Propositional("P")), ge0(e))});
  // e and f each occur twice, f once under Not, but each appears once in the set. The
  // propositional atom contributes nothing.
  EXPECT_EQ(collect_linear_atomic_formulas_in_unquantified(formula), (linear_expression_set{f, e}));
}

TEST(RationalLinearExpression, Normalisation) {
  // 6·x / 4 is normalised to x with factor 3/2. A negative denominator moves its sign into the
  // expression. For -4 + 10·x2 over 3, the gcd 2 moves into num, giving (-2 + 5·x2) with factor
  // 2/3.
  EXPECT_TRUE(same_q(gen_q_linear_expression(lin({{0, 6}}), z(4)), qlin(lin({{0, 1}}), 3, 2)));
  EXPECT_TRUE(same_q(gen_q_linear_expression(lin({{0, 6}}), z(-4)), qlin(lin({{0, -1}}), 3, 2)));
  EXPECT_TRUE(same_q(gen_q_linear_expression(lin({}), z(6)), qlin(lin({}), 1, 6)));
  EXPECT_TRUE(same_q(gen_q_linear_expression(lin({{-1, -4}, {2, 10}}), z(3)), qlin(lin({{-1, -2}, {2, 5}}), 2, 3)));
  // A zero denominator raises Failure.
  EXPECT_THROW(gen_q_linear_expression(lin({{0, 1}}), z(0)), Failure);
  // reduce only cancels num against den, 4/6 becoming 2/3, and leaves the expression's own gcd of
  // 3 in place.
  EXPECT_TRUE(same_q(q_linear_expression_reduce(lin({{0, 3}}), z(4), z(6)), qlin(lin({{0, 3}}), 2, 3)));
}

TEST(RationalLinearExpression, SumsAndDifferences) {
  auto half_x = qlin(lin({{0, 1}}), 1, 2), x = q_linear_expression_var(0);
  // Both differences are empty, but they keep different factors, 1/2 and 1/1, which same_q tells
  // apart.
  EXPECT_TRUE(same_q(q_linear_expression_sub(half_x, half_x), qlin(lin({}), 1, 2)));
  EXPECT_TRUE(same_q(q_linear_expression_sub(x, x), qlin(lin({}), 1, 1)));
  // x/2 + x/3 = 5x/6; x/2 - (x/3 + 1) = (x - 6)/6.
  auto third_x = qlin(lin({{0, 1}}), 1, 3);
  EXPECT_TRUE(same_q(q_linear_expression_add(half_x, third_x), qlin(lin({{0, 1}}), 5, 6)));
  EXPECT_TRUE(same_q(q_linear_expression_sub(half_x, q_linear_expression_add(third_x, q_linear_expression_one())),
                     qlin(lin({{-1, -6}, {0, 1}}), 1, 6)));
}

TEST(RationalLinearExpression, ConstantsAndNegation) {
  // Zero is empty with factor 1/1. A nonzero constant is stored as a constant term of ±1, with its
  // magnitude in num.
  EXPECT_TRUE(same_q(q_linear_expression_const(z(0)), qlin(lin({}), 1, 1)));
  EXPECT_TRUE(same_q(q_linear_expression_const(z(7)), qlin(lin({{-1, 1}}), 7, 1)));
  EXPECT_TRUE(same_q(q_linear_expression_const(z(-7)), qlin(lin({{-1, -1}}), 7, 1)));
  EXPECT_TRUE(same_q(q_linear_expression_one(), qlin(lin({{-1, 1}}), 1, 1)));
  EXPECT_TRUE(same_q(q_linear_expression_zero(), qlin(lin({}), 1, 1)));
  EXPECT_TRUE(same_q(q_linear_expression_var(3), qlin(lin({{3, 1}}), 1, 1)));
  // Negation flips the signs of the terms and keeps the factor.
  EXPECT_TRUE(same_q(q_linear_expression_neg(qlin(lin({{-1, 2}, {0, -1}}), 3, 5)), qlin(lin({{-1, -2}, {0, 1}}), 3, 5)));
  EXPECT_EQ(z_minus_one(), z(-1));
}

TEST(RationalLinearExpression, ConstantSign) {
  // Only a reduced constant of 0, 1 or -1 has a sign. A constant of 2 raises Failure, and any
  // variable term raises Not_a_constant.
  EXPECT_EQ(extract_constant_sign(lin({})), constant_sign::Zero);
  EXPECT_EQ(extract_constant_sign(lin({{-1, 1}})), constant_sign::Positive);
  EXPECT_EQ(extract_constant_sign(lin({{-1, -1}})), constant_sign::Negative);
  try {
    extract_constant_sign(lin({{-1, 2}}));
    FAIL() << "no failure";
  } catch (const Failure& e) {
    EXPECT_EQ(e.text(), "non-reduced constant");
  }
  EXPECT_THROW(extract_constant_sign(lin({{0, 1}})), Not_a_constant);
  EXPECT_THROW(extract_constant_sign(lin({{-1, 1}, {0, 1}})), Not_a_constant);
}

TEST(RationalLinearExpression, Quotient) {
  auto x = qlin(lin({{0, 1}}), 1, 1);
  // x / -4 gives -x with factor 1/4. (x·3/2) / (9/4) = x·12/18, which reduces to factor 2/3.
  EXPECT_TRUE(same_q(q_linear_expression_div(x, q_linear_expression_const(z(-4))), qlin(lin({{0, -1}}), 1, 4)));
  EXPECT_TRUE(same_q(q_linear_expression_div(qlin(lin({{0, 1}}), 3, 2), qlin(lin({{-1, 1}}), 9, 4)),
                     qlin(lin({{0, 1}}), 2, 3)));
  // A zero divisor raises Division_by_zero, and a divisor with a variable raises Not_a_constant.
  EXPECT_THROW(q_linear_expression_div(x, q_linear_expression_zero()), Division_by_zero);
  EXPECT_THROW(q_linear_expression_div(x, x), Not_a_constant);
}

TEST(LinearFormulaBuilders, ConstantsFold) {
  struct Case {
    linear_expression e;
    L greater_eq, less;
  };
  auto x = lin({{0, 1}}), x_minus_1 = lin({{-1, -1}, {0, 1}});
  // Constants fold: 0 and 3 are >= 0, so they give True, and -3 gives False. gen_less gives the
  // opposite, which for an expression with a variable is Not over the >= atom.
  for (const Case& k : std::vector<Case>{{lin({}), L::True(), L::False()},
                                         {lin({{-1, 3}}), L::True(), L::False()},
                                         {lin({{-1, -3}}), L::False(), L::True()},
                                         {x, ge0(x), L::Not(ge0(x))},
                                         {x_minus_1, ge0(x_minus_1), L::Not(ge0(x_minus_1))}}) {
    // Streaming the expression shows which case failed.
    EXPECT_EQ(gen_greater_eq(k.e), k.greater_eq) << ::testing::PrintToString(k.e);
    EXPECT_EQ(gen_less(k.e), k.less) << ::testing::PrintToString(k.e);
  }
}

TEST(Substitution, OfADimensionByARationalForm) {
  // x0 := x1/2 in 2·x0 + 3 gives x1 + 3.
  auto half_x1 = qlin(lin({{1, 1}}), 1, 2);
  auto q = qlin(lin({{-1, 3}, {0, 2}}), 1, 1);
  EXPECT_TRUE(same_q(substitute_in_q_linear_expression(0, half_x1, q), qlin(lin({{-1, 3}, {1, 1}}), 1, 1)));
  auto without_x0 = qlin(lin({{-1, 3}, {2, 2}}), 1, 1);
  // With no x0 term, the form comes back unchanged.
  EXPECT_TRUE(same_q(substitute_in_q_linear_expression(0, half_x1, without_x0), without_x0));
  // x0 := -x1 - 1 in -3·x0 + 6 gives 3·x1 + 9, normalised to x1 + 3 with factor 3.
  auto minus_x1_minus_1 = qlin(lin({{-1, -1}, {1, -1}}), 1, 1);
  EXPECT_TRUE(same_q(substitute_in_q_linear_expression(0, minus_x1_minus_1, qlin(lin({{-1, 6}, {0, -3}}), 1, 1)),
                     qlin(lin({{-1, 3}, {1, 1}}), 3, 1)));
}

TEST(Substitution, InAtomsAndNnfFormulasFoldsConstants) {
  auto two = q_linear_expression_const(z(2));
  auto p = L::Atomic(linear_atomic::Propositional("P"));
  // x0 - 1 >= 0 and x0 - 3 >= 0 with x0 := 2: true and false.
  auto x0_minus_1 = linear_atomic::Greater_eq(lin({{-1, -1}, {0, 1}}));
  auto x0_minus_3 = linear_atomic::Greater_eq(lin({{-1, -3}, {0, 1}}));
  // 2 - 1 = 1 is >= 0, so the first atom is true. 2 - 3 = -1 is not, so the second is false, and
  // its negated variant is true.
  EXPECT_TRUE(substitute_in_linear_atomic(0, two, x0_minus_1).is_true());
  EXPECT_TRUE(substitute_in_linear_atomic(0, two, x0_minus_3).is_false());
  EXPECT_TRUE(substitute_in_not_linear_atomic(0, two, x0_minus_3).is_true());
  // A propositional atom is left as it is, and the negated variant wraps it in Not.
  EXPECT_EQ(substitute_in_linear_atomic(0, two, linear_atomic::Propositional("P")), p);
  EXPECT_EQ(substitute_in_not_linear_atomic(0, two, linear_atomic::Propositional("P")), L::Not(p));

  // x0 + x1 >= 0 with x0 := 2 keeps an atom over x1, and its factor is dropped.
  auto x1_plus_2 = ge0(lin({{-1, 2}, {1, 1}}));
  auto nnf = L::Or({L::And({L::Atomic(x0_minus_3), p}), L::And({L::Not(L::Atomic(x0_minus_3)), p,
                                                                  ge0(lin({{0, 1}, {1, 1}}))})});
  // In the first disjunct x0 - 3 becomes false, so that conjunction is false and drops out. In the
  // second, Not(false) becomes true and drops, P stays, and x0 + x1 becomes x1 + 2 >= 0.
  EXPECT_EQ(substitute_in_nnf_linear_formula(0, two, nnf), L::And({p, x1_plus_2}));
  // The input must be in NNF, so a Not over an And raises Failure.
  EXPECT_THROW(substitute_in_nnf_linear_formula(0, two, L::Not(L::And({p}))), Failure);
}
