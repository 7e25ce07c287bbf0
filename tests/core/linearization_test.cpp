/*
 * Tests how source atoms, formulas and terms are turned into linear form and back. Each source
 * variable gets a dimension in a linearization context, in the order it is first seen. Dimension
 * -1 in lin holds the constant term. Relations are encoded through ge0, Not and And.
 * Unlinearization needs the context's reverse table, which update_trans_var_rev_table rebuilds. A
 * seeded random test checks linearize_expression against a reference built one binary step at a
 * time, comparing results, errors and dimension tables.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/formula.hpp"
#include "tests/core/debug_print.hpp"
#include "tests/support/builders.hpp"

using namespace Formula;
using namespace test_builders;

namespace {

// Copies the name-to-dimension table into a std::map sorted by name, so tests compare tables
// whatever order the context keeps them in.
std::map<std::string, int> dimensions(const linearization_context& ctx) {
  return {ctx.trans_var_table.begin(), ctx.trans_var_table.end()};
}

// The context is taken by value and defaults to an empty one, so each call starts fresh and no
// caller's table changes.
L linearized(const source_atomic& a, linearization_context ctx = empty_linearization_context()) {
  return linearize_atomic(ctx, a);
}

}  // namespace

TEST(Linearization, DimensionsInOrderOfFirstSight) {
  auto ctx = empty_linearization_context();
  // x + 2 < 3·y: the right-hand side first.
  EXPECT_EQ(linearize_atomic(ctx, lt(sum({var("x"), num(2)}), product({num(3), var("y")}))),
            L::Not(ge0(lin({{-1, 2}, {0, -3}, {1, 1}}))));
  // a < b is encoded as Not(a - b >= 0): x + 2 - 3y gives constant 2, y (dimension 0) -3 and x
  // (dimension 1) 1.
  EXPECT_EQ(dimensions(ctx), (std::map<std::string, int>{{"y", 0}, {"x", 1}}));
  EXPECT_EQ(ctx.next_dimension, 2);
  // A name already in the table gets its dimension back, and next_dimension does not move.
  EXPECT_EQ(linearize_real_var(ctx, "x"), 1);
  // An unseen name takes next_dimension, which then goes up by one.
  EXPECT_EQ(linearize_real_var(ctx, "z"), 2);
  EXPECT_EQ(ctx.next_dimension, 3);
}

TEST(Linearization, SightOrderThroughFormulasAndQuotients) {
  auto ctx = empty_linearization_context();
  auto atom_over = [](const char* v) { return atom(ge(var(v), num(0))); };
  // Ite parts in the order else, then, condition; list operands first to last;
  // in a quotient the divisor before the dividend.
  S f = S::And({S::Ite(atom_over("c"), atom_over("a"), S::Xor({atom_over("b1"), S::Not(atom_over("b2"))})),
                atom(lt(quotient(var("n"), sum({num(2), product({num(0), var("d")})})), num(1))), atom_over("last")});
  // n/(2 + 0·d) < 1 gives n/2 - 1, scaled by 2 to n - 2. The 0·d factor leaves d out of the
  // expression, but d still took dimension 4.
  L expected = L::And({L::Ite(ge0(lin({{3, 1}})), ge0(lin({{2, 1}})), L::Xor({ge0(lin({{0, 1}})), L::Not(ge0(lin({{1, 1}})))})),
                       L::Not(ge0(lin({{-1, -2}, {5, 1}}))), ge0(lin({{6, 1}}))});
  EXPECT_EQ(linearize_unquantified_formula(ctx, f), expected);
  EXPECT_EQ(dimensions(ctx), (std::map<std::string, int>{
                                 {"b1", 0}, {"b2", 1}, {"a", 2}, {"c", 3}, {"d", 4}, {"n", 5}, {"last", 6}}));
}

TEST(Linearization, EncodingOfTheSixRelations) {
  // x - 2·y compared with 1, y at dimension 0 and x at 1: e = x - 2y - 1.
  auto left = sum({var("x"), neg(product({num(2), var("y")}))});
  // e = x - 2y - 1 and its negation. The strict relations are written as Not over the opposite
  // non-strict one, so x > y is Not(y - x >= 0).
  auto e = lin({{-1, -1}, {0, -2}, {1, 1}}), minus_e = lin({{-1, 1}, {0, 2}, {1, -1}});
  struct Case {
    relation r;
    L expected;
  };
  for (const Case& k : std::vector<Case>{{GREATER_EQ, ge0(e)},
                                         {LESS_EQ, ge0(minus_e)},
                                         {GREATER, L::Not(ge0(minus_e))},
                                         {LESS, L::Not(ge0(e))},
                                         {EQUAL, L::And({ge0(e), ge0(minus_e)})},
                                         {UNEQUAL, L::Not(L::And({ge0(e), ge0(minus_e)}))}}) {
    auto ctx = empty_linearization_context();
    // Registering y first gives it dimension 0. num(1) on the right has no variables, so x then
    // gets 1.
    linearize_real_var(ctx, "y");
    EXPECT_EQ(linearize_atomic(ctx, cmp(left, k.r, num(1))), k.expected) << k.r;
  }
}

TEST(Linearization, FactorsAreDroppedAndConstantsNotFolded) {
  auto x = var("x");
  // 2x = 4 gives 2x - 4, and the common factor 2 is divided out to x - 2. Equality is the And of
  // both directions.
  EXPECT_EQ(linearized(eq(product({num(2), x}), num(4))),
            L::And({ge0(lin({{-1, -2}, {0, 1}})), ge0(lin({{-1, 2}, {0, -1}}))}));
  // x/2 > 1 is Not(1 - x/2 >= 0), and clearing the denominator gives 2 - x.
  EXPECT_EQ(linearized(gt(quotient(x, num(2)), num(1))), L::Not(ge0(lin({{-1, 2}, {0, -1}}))));
  // 1 < 2 stays an atom over the constant -1 and is not decided to true.
  EXPECT_EQ(linearized(lt(num(1), num(2))), L::Not(ge0(lin({{-1, -1}}))));
  // 2 = 2 leaves the empty expression in both directions.
  EXPECT_EQ(linearized(eq(num(2), num(2))), L::And({ge0(lin({})), ge0(lin({}))}));
  EXPECT_EQ(linearized(source_atomic::Propositional("P")), L::Atomic(linear_atomic::Propositional("P")));
  // 3/4·x <= -x/(-2) + 1/2: (3/4 - 1/2)·x - 1/2 <= 0, that is x - 2 <= 0.
  EXPECT_EQ(linearized(le(product({quotient(num(3), num(4)), x}),
                          sum({quotient(neg(x), num(-2)), quotient(num(1), num(2))}))),
            ge0(lin({{-1, 2}, {0, -1}})));
}

TEST(Linearization, ProductAndQuotientErrors) {
  auto x = var("x"), y = var("y");
  // The divisor is zero as a literal, as a sum that cancels and as a product by 0. All three give
  // Division_by_zero.
  EXPECT_THROW(linearized(lt(quotient(x, num(0)), num(1))), Division_by_zero);
  EXPECT_THROW(linearized(lt(quotient(x, sum({y, neg(y)})), num(1))), Division_by_zero);
  EXPECT_THROW(linearized(lt(quotient(x, product({num(0), y})), num(1))), Division_by_zero);
  EXPECT_THROW(linearized(lt(quotient(x, y), num(1))), Not_a_constant);
  EXPECT_THROW(linearized(lt(product({x, y}), num(1))), Nonlinear);
  // x·y is already nonlinear before the trailing 0 is reached.
  EXPECT_THROW(linearized(lt(product({x, y, num(0)}), num(1))), Nonlinear);
  // The divisor is linearized first, and is fine; the dividend is not.
  EXPECT_THROW(linearized(lt(quotient(product({x, y}), num(0)), num(1))), Nonlinear);
  // The right-hand side is linearized first.
  EXPECT_THROW(linearized(lt(product({x, y}), quotient(x, num(0)))), Division_by_zero);

  auto ctx = empty_linearization_context();
  // With 0 first, the running product is zero when x and y come in, so no Nonlinear is thrown. The
  // variables still take dimensions.
  EXPECT_EQ(linearize_expression(ctx, product({num(0), x, y})).expr, lin({}));
  EXPECT_EQ(dimensions(ctx), (std::map<std::string, int>{{"x", 0}, {"y", 1}}));
}

TEST(Unlinearization, ExpressionForms) {
  // The context has x at dimension 0.
  auto ctx = linearization_context_of_names({"x"});
  struct Case {
    linear_expression e;
    source_expression expected;
  };
  // Forms tried: the constant goes first in a sum, coefficient 1 gives a bare variable, -1 gives
  // neg, other coefficients a product, a constant alone num, and an empty expression the empty
  // sum.
  for (const Case& k : std::vector<Case>{{lin({{-1, -2}, {0, 1}}), sum({num(-2), var("x")})},
                                         {lin({{0, -1}}), neg(var("x"))},
                                         {lin({{0, 3}}), product({num(3), var("x")})},
                                         {lin({{-1, 5}}), num(5)},
                                         {lin({}), sum({})},
                                         {lin({{-1, 1}, {0, -4}}), sum({num(1), product({num(-4), var("x")})})}})
    EXPECT_EQ(compare(unlinearize_expression(ctx, k.e), k.expected), 0) << ::testing::PrintToString(k.e);
  // The empty expression maps to the shared zero node itself, not to an equal new term.
  EXPECT_TRUE(unlinearize_expression(ctx, lin({})).shares_node_with(source_expression::zero()));
  try {
    // Dimension 1 has no name in this context.
    unlinearize_expression(ctx, lin({{1, 1}}));
    FAIL() << "no error";
  } catch (const Invalid_argument& e) {
    EXPECT_EQ(e.text(), "index out of bounds");
  }
}

TEST(Unlinearization, RoundTripAndFormulaShapes) {
  auto ctx = empty_linearization_context();
  L linear = linearize_atomic(ctx, ge(var("x"), var("y")));
  // New dimensions are unknown to unlinearization until the reverse table is rebuilt.
  update_trans_var_rev_table(ctx);
  EXPECT_EQ(unlinearize_unquantified_formula(ctx, linear),
            atom(ge(sum({neg(var("y")), var("x")}), sum({}))));

  auto p = L::Atomic(linear_atomic::Propositional("P"));
  auto y = ge0(lin({{0, 1}}));
  auto y_src = atom(ge(var("y"), sum({})));
  auto y_neg_src = atom(lt(var("y"), sum({})));
  // Not directly over a linear atom is folded into the complement relation (y < 0). Not over other
  // shapes stays Not, and Ite, Xor and the empty Or keep their shape.
  L f = L::Ite(L::Not(p), L::Not(L::And({y, L::Not(y)})), L::Xor({p, L::Or({})}));
  EXPECT_EQ(unlinearize_unquantified_formula(ctx, f),
            S::Ite(S::Not(prop("P")), S::Not(S::And({y_src, y_neg_src})), S::Xor({prop("P"), S::Or({})})));
}

TEST(Unlinearization, DnfFormulas) {
  auto ctx = linearization_context_of_names({"x", "y"});
  // y here is 1 + y >= 0, with y at dimension 1.
  auto x = ge0(lin({{0, 1}})), y = ge0(lin({{-1, 1}, {1, 1}}));
  auto p = L::Atomic(linear_atomic::Propositional("P"));
  L dnf = L::Or({L::And({L::Not(x), y}), L::And({}), L::And({L::Not(p)})});
  EXPECT_EQ(unlinearize_dnf_formula(ctx, dnf),
            S::Or({S::And({atom(lt(var("x"), sum({}))), atom(ge(sum({num(1), var("y")}), sum({})))}), S::And({}),
                   S::And({S::Not(prop("P"))})}));
  // The empty disjunction unlinearizes to false.
  EXPECT_TRUE(unlinearize_dnf_formula(ctx, L::Or({})).is_false());
  // Other shapes are caller errors, reported rather than misread.
  EXPECT_THROW(unlinearize_dnf_formula(ctx, L::And({x})), Failure);
  EXPECT_THROW(unlinearize_dnf_formula(ctx, L::Or({x})), Failure);
  EXPECT_THROW(unlinearize_dnf_formula(ctx, L::Or({L::And({L::Or({x})})})), Failure);
}

TEST(ReverseTable, RebuiltOnRequestOnly) {
  auto ctx = empty_linearization_context();
  linearize_real_var(ctx, "b");
  linearize_real_var(ctx, "a");
  var_mapper name = var_mapper_of_linearization_context(ctx);
  // Until update_trans_var_rev_table, dimension 0 has no name.
  EXPECT_THROW(name(0), Invalid_argument);  // not rebuilt yet
  update_trans_var_rev_table(ctx);
  // The mapper taken before the rebuild sees it, so it reads the context's table as it is now.
  EXPECT_EQ(name(0), "b");
  EXPECT_EQ(name(1), "a");
  linearize_real_var(ctx, "c");
  // c has dimension 2 but is not in the reverse table until the next rebuild.
  EXPECT_THROW(name(2), Invalid_argument);
  update_trans_var_rev_table(ctx);
  EXPECT_EQ(name(2), "c");

  auto named = linearization_context_of_names({"u", "v"});
  // Given names take dimensions 0, 1, ... in list order, and later names continue from there.
  EXPECT_EQ(named.next_dimension, 2);
  EXPECT_EQ(linearize_real_var(named, "v"), 1);
  EXPECT_EQ(linearize_real_var(named, "w"), 2);
  EXPECT_THROW(linearization_context_of_names({"u", "u"}), Failure);
}

TEST(Evaluation, ExactUnderAValuation) {
  // y at dimension 0 is 1, x at dimension 1 is 1/2: 2 - 3·1 + 1/2 = -1/2.
  std::vector<int> asked;
  // Records each dimension the evaluation asks for.
  linear_valuation valuation = [&asked](int d) {
    asked.push_back(d);
    return d == 0 ? Q::one() : Q::div(Q::one(), Q::of_z(Z::of_int(2)));
  };
  Q value = eval_linear_expression(valuation, lin({{-1, 2}, {0, -3}, {1, 1}}));
  EXPECT_EQ(Q::to_string(value), "-1/2");
  EXPECT_LT(Q::sgn(value), 0);
  // Each variable dimension is asked once, in ascending order. The constant term at -1 is never
  // asked.
  EXPECT_EQ(asked, (std::vector<int>{0, 1}));
  EXPECT_EQ(eval_linear_expression(valuation, lin({})), Q::zero());
}

namespace {

// Linearization of terms as one binary step at a time: each operand of a sum added
// into the whole accumulated sum, each factor of a product multiplied in. The
// reference for the linearization of long sums and products.
q_linear_expression linearize_by_binary_steps(linearization_context& ctx, const source_expression& t) {
  switch (t.kind()) {
    case Term_kind::Sum: {
      // Starts from zero, so an empty sum is zero. A product starts from one.
      q_linear_expression acc = q_linear_expression_zero();
      for (const source_expression& u : t.operands()) acc = q_linear_expression_add(acc, linearize_by_binary_steps(ctx, u));
      return acc;
    }
    case Term_kind::Product: {
      q_linear_expression acc = q_linear_expression_one();
      for (const source_expression& u : t.operands()) acc = q_linear_expression_mul(acc, linearize_by_binary_steps(ctx, u));
      return acc;
    }
    case Term_kind::Neg:
      return q_linear_expression_neg(linearize_by_binary_steps(ctx, t.operand()));
    case Term_kind::Quotient: {
      // The divisor is linearized in its own statement because C++ leaves argument evaluation
      // order unspecified. This keeps the divisor seen before the dividend.
      q_linear_expression divisor = linearize_by_binary_steps(ctx, t.denominator());
      return q_linear_expression_div(linearize_by_binary_steps(ctx, t.numerator()), divisor);
    }
    default:
      // Leaves such as variables and numbers go to linearize_expression.
      return linearize_expression(ctx, t);
  }
}

// Seeded random terms: few variables (repeated, so terms cancel), small constants,
// zero among them, quotients by small constants (zero now and then), products of
// mostly constant factors, nested sums and negations.
class random_terms {
 public:
  // A fixed seed gives the same terms on every run.
  explicit random_terms(unsigned seed) : engine_(seed) {}

  source_expression next(int depth) {
    // At depth 0 or below, only a variable or a number is drawn, which bounds the nesting.
    switch (depth <= 0 ? below(2) : below(8)) {
      case 0:
        return var(std::string(1, static_cast<char>('a' + below(5))));
      case 1:
        return num(below(7) - 3);
      case 2:
        return neg(next(depth - 1));
      case 3:
      case 4:
        return sum(operands(depth, 6));
      case 5: {
        // Each factor becomes a constant with chance 2/3, so most products stay linear and some
        // are not.
        source_expression::list factors = operands(depth, 3);
        for (source_expression& f : factors)
          if (below(3) != 0) f = constant();
        return product(std::move(factors));
      }
      case 6:
        // The divisor is drawn from -4..4, so zero comes up.
        return quotient(next(depth - 1), num(below(9) - 4));
      default:
        // One time in four the divisor is a term, which may not be constant.
        return quotient(next(depth - 1), below(4) == 0 ? next(depth - 1) : constant());
    }
  }

 private:
  source_expression constant() {
    // An integer in -4..4, or a fraction with numerator -3..3 over 1..4.
    return below(2) == 0 ? num(below(9) - 4) : quotient(num(below(7) - 3), num(1 + below(4)));
  }
  source_expression::list operands(int depth, int most) {
    source_expression::list l;
    // Draws between 0 and most operands, so empty sums and products occur.
    for (int n = below(most + 1); n > 0; --n) l.push_back(next(depth - 1));
    return l;
  }
  int below(int n) { return static_cast<int>(engine_() % static_cast<unsigned>(n)); }

  std::mt19937 engine_;
};

// The error a linearization ends with, or "" when it ends with a value.
template <class Linearize>
std::string error_of(Linearize linearize, q_linear_expression& value) {
  try {
    // value is written only on success. After an error it keeps what it held before.
    value = linearize();
  } catch (const Error& e) {
    return e.name();
  }
  return "";
}

}  // namespace

// Same value, same factor (num and den, also on a zero whose factor is not 1), same
// order of first sight and the same error as one binary step at a time.
TEST(Linearization, SumsAndProductsAsTheBinaryStepsGiveThem) {
  random_terms terms(2026);
  int zero_sums_with_a_denominator = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    source_expression t = terms.next(3);
    auto ctx = empty_linearization_context(), reference_ctx = empty_linearization_context();
    q_linear_expression got, expected;
    std::string error = error_of([&] { return linearize_expression(ctx, t); }, got);
    std::string expected_error = error_of([&] { return linearize_by_binary_steps(reference_ctx, t); }, expected);
    SCOPED_TRACE(::testing::PrintToString(t));
    // A mismatched error stops the trial before the values are compared.
    ASSERT_EQ(error, expected_error);
    // Compared even after an error, so both sides must have assigned the same dimensions up to the
    // failure.
    EXPECT_EQ(dimensions(ctx), dimensions(reference_ctx));
    if (!error.empty()) continue;
    EXPECT_EQ(compare(got, expected), 0) << ::testing::PrintToString(got) << " expected "
                                         << ::testing::PrintToString(expected);
    // Counts zero results whose denominator is not 1.
    if (expected.expr.empty() && !Z::equal(expected.den, Z::one())) ++zero_sums_with_a_denominator;
  }
  EXPECT_GT(zero_sums_with_a_denominator, 0);  // the draws reach the case
}

TEST(Linearization, LongSumsInOrderOfFirstSight) {
  // x0 + 2·x1 + ... + 2·x(n-1) - x0: dimensions in order of first sight, x0 cancelled,
  // the common factor 2 taken out.
  const int n = 50000;
  source_expression::list terms{var("x0")};
  for (int i = 1; i < n; ++i) terms.push_back(product({num(2), var("x" + std::to_string(i))}));
  terms.push_back(neg(var("x0")));
  auto ctx = empty_linearization_context();
  q_linear_expression q = linearize_expression(ctx, sum(terms));
  // x0 cancels out, leaving n - 1 entries.
  ASSERT_EQ(q.expr.size(), static_cast<std::size_t>(n - 1));
  // The first entry is x1 at dimension 1, since x0 took dimension 0.
  EXPECT_EQ(q.expr[0].dimension, 1);
  EXPECT_EQ(ctx.trans_var_table.at("x" + std::to_string(n - 1)), n - 1);
  // Every remaining coefficient is 2, so the factor is 2/1 and the stored coefficients are 1.
  EXPECT_TRUE(Z::equal(q.num, Z::of_int(2)) && Z::equal(q.den, Z::one()));
}
