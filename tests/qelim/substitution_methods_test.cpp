// The substitution methods, Ferrante-Rackoff and Loos-Weispfenning: exact results
// of small cases, their bound sets and test points, their failures and the order
// in which they are met, and the meaning of their results on seeded random
// formulas, checked by the independent equivalence checker.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/formula.hpp"
#include "core/formula_math.hpp"
#include "qelim/ferrante_rackoff.hpp"
#include "qelim/loos_weispfenning.hpp"
#include "tests/core/debug_print.hpp"
#include "tests/support/builders.hpp"
#include "tests/support/equivalence.hpp"
#include "tests/support/random_formulas.hpp"
#include "tests/support/test_helpers.hpp"

namespace {

using namespace test_builders;
using Ferrante_rackoff::direction;
using Formula::linear_expression_set;

using eliminator = source_formula (*)(const source_formula&, const source_formula&);

// Every call in this file passes S::True() as the eliminator's first argument.
struct method {
  const char* name;
  eliminator eliminate;
};

// Names the parameter in test listings.
void PrintTo(const method& m, std::ostream* os) { *os << m.name; }

const method ferrante_rackoff{"FerranteRackoff", Ferrante_rackoff::elim_quantifiers_source};
const method loos_weispfenning{"LoosWeispfenning", Loos_weispfenning::elim_quantifiers_source};

using test_helpers::printed;

// The action: the method's result, simplified as the driver does.
source_formula act(const method& m, const source_formula& f) {
  // Simplifying the result makes the printed outputs below short and stable.
  return Formula::simplify_source_unquantified_formula(m.eliminate(S::True(), f));
}

// The report of the error the method ends with, or "no error".
std::string error_of(const method& m, const source_formula& f) {
  // The method's result is discarded; only the report of the error it throws matters.
  return test_helpers::error_report_of([&] { m.eliminate(S::True(), f); });
}

S ex(std::vector<std::string> names, S body) { return S::Exists(std::move(names), std::move(body)); }
S all(std::vector<std::string> names, S body) { return S::Forall(std::move(names), std::move(body)); }
// Builds c*name as a two-factor product.
source_expression times(long c, const std::string& name) { return product({num(c), var(name)}); }

const S x_above_1 = atom(gt(var("x"), num(1)));
const S x_below_2 = atom(lt(var("x"), num(2)));
const S x_at_least_y = atom(ge(var("x"), var("y")));
const S x_at_most_z = atom(le(var("x"), var("z")));
const S y_positive = atom(gt(var("y"), num(0)));

// x and y bounded by each other, by w, z and 3.
S two_variable_body() {
  // Together these say w <= x <= y <= z and x < 3.
  return S::And({atom(ge(var("y"), var("x"))), atom(le(var("y"), var("z"))), atom(ge(var("x"), var("w"))),
                 atom(lt(var("x"), num(3)))});
}

// ---------------------------------------------------------------------------
// Exact results of the action, by method.

struct exact_case {
  const char* what;
  S input;
  const char* ferrante_rackoff;
  const char* loos_weispfenning;
};

// Rows give the printed result for each method. The outputs differ only for "two names" and "inner
// disjuncts kept twice".
std::vector<exact_case> exact_cases() {
  // Loos-Weispfenning joins its inner disjunction and the result at the weak root
  // without merging their operands again, so equal ones stay twice.
  S kept_twice = ex({"x"}, S::And({S::Or({atom(le(sum({neg(var("y")), times(2, "z")}), num(1))),
                                          atom(lt(sum({times(2, "y"), neg(var("z"))}), num(2)))}),
                                   atom(le(sum({times(-2, "z"), neg(var("x"))}), num(2)))}));
  // With two names, the second name (y) is eliminated first, so the form of the result depends on
  // each method's handling of that order.
  S two_names = ex({"x", "y"}, two_variable_body());
  return {
      {"open interval", ex({"x"}, S::And({x_above_1, x_below_2})), "True", "True"},
      {"bounds by variables", ex({"x"}, S::And({x_at_least_y, x_at_most_z})), "((- y)+z)>=0", "((- y)+z)>=0"},
      {"universal", all({"x"}, x_at_least_y), "False", "False"},
      {"weak and strict bound at one point",
       ex({"x"}, S::And({atom(ge(var("x"), num(1))), x_above_1, atom(lt(var("x"), num(3)))})), "True", "True"},
      {"contradicting strict bounds", ex({"x"}, S::And({atom(gt(var("x"), num(0))), atom(lt(var("x"), num(0)))})),
       "False", "False"},
      {"upper bound only", ex({"x"}, atom(le(var("x"), num(5)))), "True", "True"},
      {"one disjunct true", ex({"x"}, S::Or({atom(eq(var("x"), num(0))), y_positive})), "True", "True"},
      {"variable absent", ex({"x"}, y_positive), "(- y)<0", "(- y)<0"},
      {"Boolean variable alone", ex({"x"}, prop("P")), "P", "P"},
      {"Boolean variable, variable absent", ex({"x"}, S::Or({y_positive, S::Not(prop("P"))})),
       "Or[Not[P], (- y)<0]", "Or[Not[P], (- y)<0]"},
      {"Xor outside quantifiers", S::Xor({ex({"x"}, x_at_least_y), atom(gt(var("z"), num(0)))}),
       "Xor[True, z>0]", "Xor[True, z>0]"},
      {"two names", two_names,
       "Or[And[(-3+w)<0, (-3+(- w)+(2*z))>=0, (3+(- w))>=0], And[(-6+w+z)<0, ((- w)+z)>=0]]",
       "And[(-3+w)<0, ((- w)+z)>=0]"},
      {"inner disjuncts kept twice", kept_twice, "Or[(1+y+(-2*z))>=0, (-2+(2*y)+(- z))<0]",
       "Or[(-2+(2*y)+(- z))<0, (1+y+(-2*z))>=0, (1+y+(-2*z))>=0, (-2+(2*y)+(- z))<0]"},
  };
}

// The comparison is on printed text, so the order and repetition of operands count, not only
// meaning.
TEST(SubstitutionMethods, ExactResults) {
  for (const exact_case& c : exact_cases()) {
    EXPECT_EQ(printed(act(ferrante_rackoff, c.input)), c.ferrante_rackoff) << c.what;
    EXPECT_EQ(printed(act(loos_weispfenning, c.input)), c.loos_weispfenning) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Behaviour shared by both methods.

class BothMethods : public testing::TestWithParam<method> {};

// forall x. x >= y is treated as not (exists x. x < y). The inner elimination gives True, and
// without simplification the result is Not[True].
TEST_P(BothMethods, UniversalIsNotOfTheEliminatedNegation) {
  EXPECT_EQ(GetParam().eliminate(S::True(), all({"x"}, x_at_least_y)), S::Not(S::True()));
}

// The formula contains no quantifier, so it must come back equal, Ite and double negation
// included.
TEST_P(BothMethods, FormulasWithoutQuantifierComeBackUntouched) {
  S f = S::Xor({x_above_1, S::Ite(prop("P"), atom(eq(var("y"), num(2))), S::Not(S::Not(prop("Q"))))});
  EXPECT_EQ(GetParam().eliminate(S::True(), f), f);
}

// With no names, an existential returns its body, while a universal still goes through
// not-exists-not and returns the double negation.
TEST_P(BothMethods, EmptyNameListKeepsTheWalkedBody) {
  S body = S::Not(S::And({x_above_1, prop("P"), S::Xor({y_positive, prop("Q")})}));
  EXPECT_EQ(GetParam().eliminate(S::True(), ex({}, body)), body);
  EXPECT_EQ(GetParam().eliminate(S::True(), all({}, body)), S::Not(S::Not(body)));
}

// Listing x then y must equal nesting y inside x, so the last listed name is eliminated first.
TEST_P(BothMethods, LastNameIsEliminatedFirst) {
  S body = two_variable_body();
  EXPECT_EQ(GetParam().eliminate(S::True(), ex({"x", "y"}, body)),
            GetParam().eliminate(S::True(), ex({"x"}, ex({"y"}, body))));
}

// In the table, the normal form is checked before the Boolean test, inner quantifiers are handled
// before outer ones, And operands run left to right, and an Ite's else part is handled before its
// condition.
TEST_P(BothMethods, Failures) {
  S p_and_x = S::And({prop("P"), atom(ge(var("x"), num(0)))});
  S xor_with_x = S::Xor({x_above_1, y_positive});
  struct {
    const char* what;
    S input;
    const char* error;
  } cases[] = {
      {"Boolean variable with the variable", ex({"x"}, p_and_x), R"(Failure("propositional"))"},
      {"Boolean variable in a disjunct without the variable", ex({"x"}, S::Or({x_above_1, prop("P")})),
       R"(Failure("propositional"))"},
      {"Xor in the body", ex({"x"}, xor_with_x), R"(Failure("xor in nnf"))"},
      {"Xor in the body, variable absent", ex({"x"}, S::Xor({y_positive, prop("P")})), R"(Failure("xor in nnf"))"},
      {"normal form before the Boolean test", ex({"x"}, S::And({p_and_x, xor_with_x})), R"(Failure("xor in nnf"))"},
      {"nonlinear, variable absent", ex({"x"}, atom(gt(product({var("y"), var("y")}), num(0)))), "Formula.Nonlinear"},
      {"divisor not constant", ex({"x"}, atom(gt(quotient(var("x"), var("y")), num(0)))), "Formula.Not_a_constant"},
      {"divisor zero", ex({"x"}, atom(gt(quotient(var("x"), sum({var("y"), neg(var("y"))})), num(0)))),
       "Division_by_zero"},
      {"innermost quantifier first", ex({"x"}, S::And({xor_with_x, ex({"y"}, S::And({prop("P"), y_positive}))})),
       R"(Failure("propositional"))"},
      {"operands from first to last", S::And({ex({"x"}, p_and_x), ex({"x"}, xor_with_x)}),
       R"(Failure("propositional"))"},
      {"else part before condition", S::Ite(ex({"x"}, p_and_x), y_positive, ex({"x"}, xor_with_x)),
       R"(Failure("xor in nnf"))"},
  };
  // Each row passes when the first error met has the given report.
  for (const auto& c : cases) EXPECT_EQ(error_of(GetParam(), c.input), c.error) << c.what;
}

// The nonlinear product and the Xor lie outside every quantifier, so they are returned as they
// are.
TEST_P(BothMethods, OutsideQuantifiersNothingIsLinearizedOrNormalised) {
  S f = S::And({atom(gt(product({var("y"), var("y")}), num(0))), S::Xor({prop("P"), y_positive})});
  EXPECT_EQ(GetParam().eliminate(S::True(), f), f);
}

// Each test is named after the method's name field.
INSTANTIATE_TEST_SUITE_P(Substitution, BothMethods, testing::Values(ferrante_rackoff, loos_weispfenning),
                         [](const testing::TestParamInfo<method>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Ferrante-Rackoff: bounds, infinity parts, roots and midpoints. Dimension 0 is x,
// dimension 1 is y.

const int x = 0;

// Builds e < 0 as the negation of e >= 0.
L less(Formula::linear_expression e) { return L::Not(ge0(std::move(e))); }

// y first then x, versus x first then y, gives results that are not structurally equal.
TEST(FerranteRackoff, TheOrderOfEliminationShowsInTheResult) {
  S body = two_variable_body();
  EXPECT_NE(ferrante_rackoff.eliminate(S::True(), ex({"x", "y"}, body)),
            ferrante_rackoff.eliminate(S::True(), ex({"y"}, ex({"x"}, body))));
}

// The sign of a coefficient picks the direction: 3 gives Plus, -1 gives Minus.
TEST(FerranteRackoff, GetSign) {
  EXPECT_EQ(Ferrante_rackoff::get_sign(Z::of_int(3)), direction::Plus);
  EXPECT_EQ(Ferrante_rackoff::get_sign(Z::of_int(-1)), direction::Minus);
  EXPECT_EQ(Ferrante_rackoff::reverse_direction(direction::Plus), direction::Minus);
}

// Strict literals enter negated: 1 - x < 0 becomes x - 1, the same expression as the weak x - 1 >=
// 0, so the set holds it once, and x - 5 < 0 becomes 5 - x. P and y >= 0 contribute nothing.
TEST(FerranteRackoff, BoundSetsTakeWeakAndStrictBoundsWithTheCoefficientOfTheirSide) {
  // x >= y, x > 1 (as 1 - x < 0), x >= 1, x <= 3 (3 - x >= 0), x < 5 (x - 5 < 0), P, y >= 0.
  L f = L::And({ge0(lin({{0, 1}, {1, -1}})), less(lin({{-1, 1}, {0, -1}})), ge0(lin({{-1, -1}, {0, 1}})),
                ge0(lin({{-1, 3}, {0, -1}})), less(lin({{-1, -5}, {0, 1}})), L::Atomic(Formula::linear_atomic::Propositional("P")),
                ge0(lin({{1, 1}}))});
  EXPECT_EQ(Ferrante_rackoff::extract_directional_expressions(x, direction::Plus, f),
            (linear_expression_set{lin({{0, 1}, {1, -1}}), lin({{-1, -1}, {0, 1}})}));
  EXPECT_EQ(Ferrante_rackoff::extract_directional_expressions(x, direction::Minus, f),
            (linear_expression_set{lin({{-1, 3}, {0, -1}}), lin({{-1, 5}, {0, -1}})}));
}

// For Plus (x grows without bound), a literal bounding x from below becomes True and one bounding
// it from above becomes False; Minus is the reverse. Literals without x stay. So (lower and free)
// or upper reduces to free.
TEST(FerranteRackoff, InfinityParts) {
  L lower = ge0(lin({{0, 2}, {1, -1}}));     // 2x - y >= 0
  L upper = ge0(lin({{-1, 1}, {0, -1}}));    // 1 - x >= 0
  L below = less(lin({{0, 1}}));             // x < 0
  L above = less(lin({{0, -1}}));            // -x < 0
  L free = ge0(lin({{1, 1}}));               // y >= 0, kept
  struct {
    L literal;
    L plus, minus;
  } cases[] = {
      {lower, L::True(), L::False()}, {upper, L::False(), L::True()}, {below, L::False(), L::True()},
      {above, L::True(), L::False()}, {free, free, free},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ferrante_rackoff::extract_infinity_part(x, direction::Plus, c.literal), c.plus);
    EXPECT_EQ(Ferrante_rackoff::extract_infinity_part(x, direction::Minus, c.literal), c.minus);
  }
  EXPECT_EQ(Ferrante_rackoff::extract_infinity_part(x, direction::Plus, L::Or({L::And({lower, free}), upper})), free);
}

// Bound extraction skips the Boolean variable, and only the infinity part throws on it.
TEST(FerranteRackoff, BooleanVariableFailsInInfinityPartsOnly) {
  L p = L::Not(L::Atomic(Formula::linear_atomic::Propositional("P")));
  L f = L::And({p, ge0(lin({{1, 1}}))});
  EXPECT_TRUE(Ferrante_rackoff::extract_directional_expressions(x, direction::Plus, f).empty());
  EXPECT_THROW(Ferrante_rackoff::extract_infinity_part(x, direction::Minus, f), Failure);
}

TEST(FerranteRackoff, RootsAreNotNormalised) {
  using Formula::q_linear_expression;
  // All three fields are compared exactly, so any reduction of a root would fail these checks.
  auto same = [](const q_linear_expression& a, const q_linear_expression& b) {
    return a.expr == b.expr && a.num == b.num && a.den == b.den;
  };
  // 2x - 4 and -2x + 4 both vanish at 2.
  EXPECT_TRUE(same(Ferrante_rackoff::constraint_to_expression(x, lin({{-1, -4}, {0, 2}})), qlin(lin({{-1, 4}}), 1, 2)));
  EXPECT_TRUE(same(Ferrante_rackoff::constraint_to_expression(x, lin({{-1, 4}, {0, -2}})), qlin(lin({{-1, 4}}), 1, 2)));
  // x - y: root y.
  EXPECT_TRUE(same(Ferrante_rackoff::constraint_to_expression(x, lin({{0, 1}, {1, -1}})), qlin(lin({{1, 1}}), 1, 1)));
}

// Three lower bounds and one upper bound give three pairs, listed in reverse of the ascending
// order of lower bounds.
TEST(FerranteRackoff, MidpointsOfEveryPairFirstPairLast) {
  // Lower bounds x - 1 and 2x - 2 (both at 1), x - y; upper bound 3 - x.
  linear_expression_set lower{lin({{-1, -1}, {0, 1}}), lin({{-1, -2}, {0, 2}}), lin({{0, 1}, {1, -1}})};
  linear_expression_set upper{lin({{-1, 3}, {0, -1}})};
  auto midpoints = Ferrante_rackoff::midpoints_of_constraints_iter(x, lower, upper);
  ASSERT_EQ(midpoints.size(), 3u);
  // Ascending lower bounds: x - 1, 2x - 2, x - y; the first pair's midpoint, 2, is last.
  EXPECT_EQ(midpoints[2].expr, lin({{-1, 1}}));
  EXPECT_EQ(midpoints[2].num, Z::of_int(2));
  EXPECT_EQ(midpoints[2].den, Z::of_int(1));
  EXPECT_EQ(midpoints[1].expr, lin({{-1, 1}}));  // the repeated point is kept
  // The roots y and 3 give (3 + y) / 2.
  EXPECT_EQ(midpoints[0].expr, lin({{-1, 3}, {1, 1}}));  // (3 + y) / 2
  EXPECT_EQ(midpoints[0].den, Z::of_int(2));
  // Without upper bounds there are no pairs and no midpoints.
  EXPECT_TRUE(Ferrante_rackoff::midpoints_of_constraints_iter(x, lower, {}).empty());
}

// ---------------------------------------------------------------------------
// Loos-Weispfenning: weak and strict bounds, and the epsilon substitution.

TEST(LoosWeispfenning, WeakAndStrictBoundsAreSeparate) {
  // x >= 1, x > 1 (1 - x < 0), x < 3 (x - 3 < 0), x <= y (y - x >= 0).
  L f = L::And({ge0(lin({{-1, -1}, {0, 1}})), less(lin({{-1, 1}, {0, -1}})), less(lin({{-1, -3}, {0, 1}})),
                ge0(lin({{0, -1}, {1, 1}}))});
  // Unlike Ferrante-Rackoff, strict bounds keep the literal's own expression: the lower bound x >
  // 1 is stored as 1 - x, and the upper bound x < 3 as x - 3.
  EXPECT_EQ(Loos_weispfenning::extract_wide_directional_expressions(x, direction::Plus, f),
            (linear_expression_set{lin({{-1, -1}, {0, 1}})}));
  EXPECT_EQ(Loos_weispfenning::extract_strict_directional_expressions(x, direction::Plus, f),
            (linear_expression_set{lin({{-1, 1}, {0, -1}})}));
  EXPECT_EQ(Loos_weispfenning::extract_wide_directional_expressions(x, direction::Minus, f),
            (linear_expression_set{lin({{0, -1}, {1, 1}})}));
  EXPECT_EQ(Loos_weispfenning::extract_strict_directional_expressions(x, direction::Minus, f),
            (linear_expression_set{lin({{-1, -3}, {0, 1}})}));
}

// Substituting y + ε (Plus) or y - ε (Minus) for x: x - y >= 0 becomes ε >= 0, which is True for
// Plus and False for Minus. x + y >= 0 becomes 2y ± ε >= 0, which is y >= 0 for Plus and y > 0
// (shown as -y < 0) for Minus.
TEST(LoosWeispfenning, EpsilonSubstitution) {
  // At t = y: x - y and y - x vanish; x + y becomes 2y.
  auto t = qlin(lin({{1, 1}}), 1, 1);
  struct {
    L literal;
    L plus, minus;
  } cases[] = {
      {ge0(lin({{0, 1}, {1, -1}})), L::True(), L::False()},   // x - y >= 0
      {ge0(lin({{0, -1}, {1, 1}})), L::False(), L::True()},   // y - x >= 0
      {less(lin({{0, 1}, {1, -1}})), L::False(), L::True()},  // x - y < 0
      {less(lin({{0, -1}, {1, 1}})), L::True(), L::False()},  // y - x < 0
      {ge0(lin({{0, 1}, {1, 1}})), ge0(lin({{1, 1}})), less(lin({{1, -1}}))},  // x + y >= 0: y >= 0; -y < 0
      {ge0(lin({{1, 1}})), ge0(lin({{1, 1}})), ge0(lin({{1, 1}}))},            // kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Loos_weispfenning::epsilon_substitution(x, t, direction::Plus, c.literal), c.plus);
    EXPECT_EQ(Loos_weispfenning::epsilon_substitution(x, t, direction::Minus, c.literal), c.minus);
  }
  // A Boolean variable cannot be substituted into, so epsilon_substitution throws Failure on it.
  EXPECT_THROW(Loos_weispfenning::epsilon_substitution(x, t, direction::Plus,
                                                       L::Atomic(Formula::linear_atomic::Propositional("P"))),
               Failure);
}

// ---------------------------------------------------------------------------
// Meaning on seeded random formulas: every result is equivalent to its input.

struct random_case {
  test_support::formula_family family;
  method m;
};

// Every standard family is paired with both methods.
std::vector<random_case> random_cases() {
  std::vector<random_case> cases;
  for (const auto& family : test_support::standard_families())
    for (const method& m : {ferrante_rackoff, loos_weispfenning}) cases.push_back({family, m});
  return cases;
}

void PrintTo(const random_case& c, std::ostream* os) { *os << c.family.name << " " << c.m.name; }

class RandomFormulas : public testing::TestWithParam<random_case> {};

TEST_P(RandomFormulas, ResultIsEquivalentToInput) {
  const int formulas = 40;
  // Every case uses the same seed, so both methods see identical formulas for a family.
  test_support::formula_generator generator(20240613, GetParam().family.shape);
  for (int i = 0; i < formulas; ++i) {
    S input = generator.next();
    S result = act(GetParam().m, input);
    // Quantifier-freeness is asserted first, since the equivalence check compares the input
    // against a quantifier-free result.
    ASSERT_TRUE(Formula::is_quantifier_free(result)) << printed(result);
    EXPECT_TRUE(test_support::equivalent(input, result)) << "formula " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Substitution, RandomFormulas, testing::ValuesIn(random_cases()),
                         [](const testing::TestParamInfo<random_case>& info) {
                           // Case names join the family and method names with an underscore.
                           return info.param.family.name + "_" + info.param.m.name;
                         });

}  // namespace
