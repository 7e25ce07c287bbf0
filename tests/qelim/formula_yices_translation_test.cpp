// Translation of linear formulas into solver terms, the atom cache and model
// snapshots. Meanings are checked by asking the solver, never by the shape of
// its terms.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "qelim/algo2_yices.hpp"
#include "qelim/formula_yices_translation.hpp"
#include "tests/support/builders.hpp"

namespace {

using namespace Formula_yices;
using Formula::linear_atomic;
using Formula::linear_expression;
using Formula::linear_formula;
using F = linear_formula;
using test_builders::ge0;
using test_builders::lin;
using Yices::lbool;

// Builds an exact rational from text through mpq_class, for instance "1/3".
Q rational(const std::string& text) { return Q(mpq_class(text)); }

linear_formula prop(const std::string& name) { return F::Atomic(linear_atomic::Propositional(name)); }
linear_atomic ge_atom(linear_expression e) { return linear_atomic::Greater_eq(std::move(e)); }

// x = dimension 0, y = dimension 1.
const linear_formula x_nonneg = ge0(lin({{0, 1}}));              // x >= 0
const linear_formula x_at_least_5 = ge0(lin({{-1, -5}, {0, 1}}));  // x >= 5
const linear_formula x_at_most_5 = ge0(lin({{-1, 5}, {0, -1}}));   // x <= 5

// Fails the test when action returns normally and checks the error text when it throws Error; an
// exception of another type leaves the helper.
template <class Error, class Action>
void expect_error_text(Action action, const std::string& text) {
  try {
    action();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const Error& error) {
    EXPECT_EQ(error.text(), text);
  }
}

// Wraps a new solver context with one dimension for each name, in order, so {"x", "y"} gives x
// dimension 0 and y dimension 1.
linear_translate_context new_context(const std::vector<std::string>& names) {
  return mk_linear_translate_context(Yices::ml_yices_mk_context(), Formula::linearization_context_of_names(names));
}

// The assertion stays in tc's solver context for the rest of its life unless it is inside a push
// that is later popped.
void assert_formula(linear_translate_context& tc, const linear_formula& f) {
  Yices::ml_yices_assert_expr(tc.solver_context(), translate_linear_formula(tc, f));
}

// Whether f is satisfiable together with what tc holds; leaves no assertion behind.
bool satisfiable(linear_translate_context& tc, const linear_formula& f) {
  // The push and pop remove the assertion, but the atoms translated for f stay in tc's atom cache.
  Yices::ml_yices_push(tc.solver_context());
  assert_formula(tc, f);
  lbool answer = Yices::ml_yices_check(tc.solver_context());
  Yices::ml_yices_pop(tc.solver_context());
  // An unknown answer fails the test and counts as unsatisfiable.
  EXPECT_NE(answer, lbool::LUnknown);
  return answer == lbool::LTrue;
}

// An expression over dimensions 0..6, all coefficients 1 but the last, whose hash
// is that last coefficient: the walk's item budget runs out right after it.
linear_expression seven_terms(const std::string& last_coefficient) {
  // Dimensions 0 to 5 get coefficient 1 and dimension 6 gets the given coefficient.
  linear_expression::terms_type terms;
  for (int d = 0; d < 6; ++d) terms.push_back({d, Z::one()});
  terms.push_back({6, Z::of_string(last_coefficient)});
  return linear_expression(std::move(terms));
}

TEST(AtomHash, KnownValues) {
  // The exact hash values are pinned because the cache's iteration order, and with it the order of
  // sign conditions in elimination, depends on them.
  const std::pair<linear_atomic, std::uint32_t> cases[] = {
      {ge_atom(lin({{0, 1}})), 732973426},
      {linear_atomic::Propositional("p"), 732551089},
      {ge_atom(seven_terms("42")), 42},
      {ge_atom(seven_terms("18446744073709551621")), 5},         // 2^64 + 5 reads as 5
      {ge_atom(seven_terms("-18446744073709551621")), 1073741819},  // -5, low 30 bits
  };
  for (const auto& [atom, hash] : cases) EXPECT_EQ(hash_linear_atomic(atom), hash);
  // An atom's first bucket is its hash modulo the initial bucket count.
  EXPECT_EQ(hash_linear_atomic(ge_atom(lin({{0, 1}}))) % atom_cache_table::initial_bucket_count, 26u);
}

// Distinct fake terms: the table only stores and returns them.
Yices::expr fake_term(std::uintptr_t n) { return reinterpret_cast<Yices::expr>(n + 1); }

// Collects terms in the order for_each visits them.
std::vector<Yices::expr> iteration_order(const atom_cache_table& table) {
  std::vector<Yices::expr> order;
  table.for_each([&](const linear_atomic&, Yices::expr term) { order.push_back(term); });
  return order;
}

// Gives order.size() for a term that is absent, which is what the check against 201 below relies
// on.
std::ptrdiff_t position(const std::vector<Yices::expr>& order, Yices::expr term) {
  return std::find(order.begin(), order.end(), term) - order.begin();
}

// The atoms differ only in the coefficient of dimension 0, so equal hashes must not make the table
// confuse them.
TEST(AtomCacheTable, AtomsThatShareAHashStayApart) {
  // Nine terms exhaust the item budget on the list cells: these two hash alike.
  linear_expression e1 = lin({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}});
  linear_expression e2 = lin({{0, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}});
  ASSERT_EQ(hash_linear_atomic(ge_atom(e1)), hash_linear_atomic(ge_atom(e2)));
  atom_cache_table table;
  table.add(ge_atom(e1), fake_term(1));
  // find compares the atoms themselves: an atom with the same hash but never added is not found.
  EXPECT_EQ(table.find(ge_atom(e2)), nullptr);
  table.add(ge_atom(e2), fake_term(2));
  EXPECT_EQ(*table.find(ge_atom(e1)), fake_term(1));
  EXPECT_EQ(*table.find(ge_atom(e2)), fake_term(2));
  EXPECT_EQ(table.size(), 2u);
}

// With 100 buckets iteration goes by ascending bucket, and within a bucket newest first: bucket 1
// holds 5, bucket 2 holds 4, and bucket 3 holds 3, 2, 1.
TEST(AtomCacheTable, IteratesByBucketThenNewestFirstAndKeepsThatOrderThroughGrowth) {
  atom_cache_table table;
  auto add = [&](const std::string& hash, std::uintptr_t id) { table.add(ge_atom(seven_terms(hash)), fake_term(id)); };
  add("3", 1);      // bucket 3
  add("103", 2);    // bucket 3, in front of 1
  add("20103", 3);  // bucket 3, in front of 2; 20103 = 3 mod 100 and mod 201
  add("202", 4);    // bucket 2 of 100, bucket 1 of 201
  add("1", 5);      // bucket 1 of 100 and of 201
  EXPECT_EQ(iteration_order(table), (std::vector<Yices::expr>{fake_term(5), fake_term(4), fake_term(3),
                                                              fake_term(2), fake_term(1)}));

  // 196 more atoms make 201 entries, more than twice 100 buckets: the table grows.
  for (std::uintptr_t i = 0; i < 196; ++i) add(std::to_string(1000000 + 201 * i + 100), 100 + i);
  // Exceeding twice the bucket count grows the table to 201 buckets without losing entries.
  ASSERT_EQ(table.bucket_count(), 201u);
  ASSERT_EQ(table.size(), 201u);
  std::vector<Yices::expr> order = iteration_order(table);
  ASSERT_EQ(order.size(), 201u);
  // Old bucket 1 moves before old bucket 2, so in new bucket 1 the atom of old bucket 2 is in front.
  EXPECT_LT(position(order, fake_term(4)), position(order, fake_term(5)));
  // A chain that moves whole into one bucket keeps its order.
  EXPECT_LT(position(order, fake_term(3)), position(order, fake_term(1)));
  // Bucket 3 comes before bucket 103.
  EXPECT_LT(position(order, fake_term(1)), position(order, fake_term(2)));
  // Each of the first five atoms is still reached after growth, since a missing one would show as
  // position 201.
  for (std::uintptr_t id : {1, 2, 3, 4, 5}) EXPECT_NE(position(order, fake_term(id)), 201);
}

// Each test gets a fresh context over x and y, with an empty atom cache.
class Translation : public ::testing::Test {
 protected:
  linear_translate_context tc = new_context({"x", "y"});
};

TEST_F(Translation, ConnectivesAndConstantAtomsMeanWhatTheySay) {
  // An empty Xor is false, the empty expression is 0 so 0 >= 0 holds, and a one-operand Or or Xor
  // means its operand.
  const std::pair<linear_formula, bool> cases[] = {
      {F::True(), true},
      {F::Not(F::True()), false},
      {F::False(), false},
      {F::Xor({}), false},
      {F::Not(F::Xor({})), true},
      {F::Not(ge0(lin({}))), false},            // 0 >= 0
      {ge0(lin({{-1, -3}})), false},            // -3 >= 0
      {F::Not(ge0(lin({{-1, 5}}))), false},     // 5 >= 0
      {F::And({F::Xor({x_nonneg}), F::Not(x_nonneg)}), false},
      {F::And({F::Xor({x_nonneg}), x_nonneg}), true},
      {F::And({x_at_least_5, F::Not(x_at_most_5), x_nonneg}), true},
      {F::And({x_at_least_5, F::Or({F::Not(x_nonneg)})}), false},
      {F::And({F::Ite(prop("c"), x_at_least_5, F::Not(x_nonneg)), prop("c"), F::Not(x_at_most_5)}), true},
      {F::And({F::Ite(prop("c"), x_at_least_5, F::Not(x_nonneg)), prop("c"), F::Not(x_nonneg)}), false},
      {F::And({F::Ite(prop("c"), x_at_least_5, F::Not(x_nonneg)), F::Not(prop("c")), x_nonneg}), false},
  };
  // satisfiable pops after each case, so the cases do not constrain each other even though they
  // share tc and its cache.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(satisfiable(tc, cases[i].first), cases[i].second) << "case " << i;
}

TEST_F(Translation, XorOfManyIsTheirParity) {
  const std::vector<linear_formula> ps{prop("p"), prop("q"), prop("r"), prop("s")};
  // Each mask fixes all four variables; for example mask 5 makes p and r true, an even count, so
  // the conjunction with the Xor is unsatisfiable.
  for (unsigned mask = 0; mask < 16; ++mask) {
    linear_formula::list literals{F::Xor(ps)};
    for (unsigned i = 0; i < 4; ++i) literals.push_back(mask & (1u << i) ? ps[i] : F::Not(ps[i]));
    EXPECT_EQ(satisfiable(tc, F::And(literals)), __builtin_popcount(mask) % 2 == 1) << mask;
  }
}

TEST_F(Translation, SnapshotValuesAreExact) {
  assert_formula(tc, F::Not(ge0(lin({{-1, 1}, {0, -3}}))));  // 3x - 1 > 0
  assert_formula(tc, F::Not(ge0(lin({{-1, -1}, {0, 1}}))));  // x < 1
  std::optional<smt_model> m = linear_solve(tc);
  ASSERT_TRUE(m);
  ASSERT_EQ(m->dimensions(), 2u);
  // The model's x lies strictly between 1/3 and 1 as an exact rational, not a rounded value.
  EXPECT_GT(Q::compare(m->value(0), rational("1/3")), 0);
  EXPECT_LT(Q::compare(m->value(0), Q::one()), 0);
  EXPECT_EQ(m->value(1), Q::zero()) << "y occurs in no formula";

  // Added to the earlier assertions, so x keeps its bounds and y is forced to exactly 1/3.
  assert_formula(tc, F::And({ge0(lin({{-1, -1}, {1, 3}})), ge0(lin({{-1, 1}, {1, -3}}))}));  // 3y = 1
  m = linear_solve(tc);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->value(1), rational("1/3"));
  // The valuation gives the same exact value as value.
  EXPECT_EQ(m->linear_valuation()(1), rational("1/3"));
}

TEST_F(Translation, SnapshotOutlivesThePopThatFollowsIt) {
  // The snapshot is taken inside the scope, where x is forced to exactly 5.
  Yices::ml_yices_push(tc.solver_context());
  assert_formula(tc, F::And({x_at_least_5, x_at_most_5}));
  std::optional<smt_model> before = linear_solve(tc);
  ASSERT_TRUE(before);
  Formula::linear_valuation valuation = before->linear_valuation();
  // After the pop only x <= -3 remains, yet the earlier snapshot and the valuation taken from it
  // still read 5.
  Yices::ml_yices_pop(tc.solver_context());
  assert_formula(tc, ge0(lin({{-1, -3}, {0, -1}})));  // x <= -3
  std::optional<smt_model> after = linear_solve(tc);
  ASSERT_TRUE(after);
  EXPECT_LE(Q::compare(after->value(0), rational("-3")), 0);
  EXPECT_EQ(before->value(0), rational("5"));
  EXPECT_EQ(valuation(0), rational("5"));
}

TEST_F(Translation, UnsatisfiableGivesNoModelAndUnknownFails) {
  // The check answer is passed in directly: LFalse gives no model and LUnknown throws Failure with
  // this text.
  EXPECT_FALSE(linear_model_after_check(tc, lbool::LFalse));
  expect_error_text<Failure>([&] { linear_model_after_check(tc, lbool::LUnknown); }, "undecidable model???");
  // x >= 5 together with x < 0 is unsatisfiable, so linear_solve returns no model.
  assert_formula(tc, F::And({x_at_least_5, F::Not(x_nonneg)}));
  EXPECT_FALSE(linear_solve(tc));
}

TEST_F(Translation, SnapshotKnowsNoBooleansAndNoDimensionOutsideItsRange) {
  assert_formula(tc, prop("p"));
  std::optional<smt_model> m = linear_solve(tc);
  ASSERT_TRUE(m);
  // The snapshot holds only the numeric dimensions, so asking for p fails even though p was
  // asserted.
  expect_error_text<Failure>([&] { m->bool_valuation("p"); }, "bool_model");
  // Only dimensions 0 and 1 exist, so -1 and 2 are both out of range.
  for (int d : {-1, 2}) {
    expect_error_text<Invalid_argument>([&] { m->value(d); }, "index out of bounds");
    expect_error_text<Invalid_argument>([&] { m->linear_valuation()(d); }, "index out of bounds");
  }
}

// With no dimensions the solve still succeeds and gives an empty snapshot in which every index is
// out of range.
TEST(TranslationWithoutDimensions, SnapshotIsEmpty) {
  linear_translate_context tc = new_context({});
  std::optional<smt_model> m = linear_solve(tc);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->dimensions(), 0u);
  expect_error_text<Invalid_argument>([&] { m->value(0); }, "index out of bounds");
}

TEST_F(Translation, DimensionOutsideTheContextIsAnError) {
  // Dimension -1 is the constant term, so -2 and 2 are both outside a context of two dimensions.
  for (int d : {2, -2})
    expect_error_text<Invalid_argument>([&] { translate_linear_formula(tc, ge0(lin({{d, 1}}))); },
                                        "index out of bounds");
}

TEST_F(Translation, QuantifierIsRefused) {
  // Translation takes only quantifier-free formulas.
  EXPECT_THROW(translate_linear_formula(tc, F::Exists({"x"}, x_nonneg)), Formula::Quantified);
}

TEST_F(Translation, AtomIsBuiltOncePerContext) {
  const linear_atomic x_nonneg_atom = ge_atom(lin({{0, 1}}));
  // x_nonneg occurs three times and x_at_least_5 once; Not adds no atom of its own, so the cache
  // ends with two entries.
  assert_formula(tc, F::And({x_nonneg, F::Not(F::Not(x_nonneg))}));
  assert_formula(tc, F::Or({x_nonneg, x_at_least_5}));
  EXPECT_EQ(tc.atom_cache().size(), 2u);
  // Translating an atom again returns the term already cached for it.
  EXPECT_EQ(translate_linear_atomic(tc, x_nonneg_atom), *tc.atom_cache().find(x_nonneg_atom));

  // A second context has its own cache: it gains one atom and tc's count stays at 2.
  linear_translate_context other = new_context({"x", "y"});
  assert_formula(other, F::Not(x_nonneg));
  EXPECT_EQ(other.atom_cache().size(), 1u);
  EXPECT_EQ(tc.atom_cache().size(), 2u);
  // Each solve sees only its own context's assertions: x >= 0 in tc and x < 0 in other.
  EXPECT_TRUE(linear_solve(tc));
  EXPECT_TRUE(linear_solve(other));
}

TEST_F(Translation, AtomFirstMetInsideAScopeStaysCachedAndUsable) {
  // The atom is first translated inside the pushed scope.
  Yices::ml_yices_push(tc.solver_context());
  assert_formula(tc, F::Not(x_nonneg));
  Yices::ml_yices_pop(tc.solver_context());
  // The pop does not remove the atom from the cache.
  ASSERT_NE(tc.atom_cache().find(ge_atom(lin({{0, 1}}))), nullptr);
  assert_formula(tc, x_at_least_5);
  EXPECT_TRUE(satisfiable(tc, x_nonneg));
  EXPECT_FALSE(satisfiable(tc, F::Not(x_nonneg)));  // the cached term, asserted again
}

// p is declared separately in each context, so opposite assertions in the two contexts do not
// clash.
TEST(TranslationContexts, BooleanVariableIsDeclaredInEachContext) {
  linear_translate_context first = new_context({"x"});
  linear_translate_context second = new_context({"x"});
  assert_formula(first, prop("p"));
  assert_formula(second, F::Not(prop("p")));
  EXPECT_TRUE(linear_solve(first));
  EXPECT_TRUE(linear_solve(second));
  // Within first, p is asserted, so Not p is unsatisfiable there.
  EXPECT_FALSE(satisfiable(first, F::Not(prop("p"))));
}

// A name bound twice is two dimensions: each is a variable of its own, and the
// earlier one, which no atom mentions, reads as 0.
TEST(TranslationContexts, DimensionsOfOneNameAreDistinctVariables) {
  // Two dimensions share the name x; the name table maps x to dimension 1, the last one.
  auto new_shadowing_context = [] {
    return mk_linear_translate_context(Yices::ml_yices_mk_context(),
                                       Algo2_yices::linearization_context_from_array({"x", "x"}));
  };
  linear_translate_context tc = new_shadowing_context();
  // x_at_least_5 speaks of dimension 0 and the second atom of dimension 1, and the model keeps
  // their values apart.
  assert_formula(tc, F::And({x_at_least_5, ge0(lin({{-1, -1}, {1, -1}}))}));  // x0 >= 5, x1 <= -1
  std::optional<smt_model> m = linear_solve(tc);
  ASSERT_TRUE(m);
  EXPECT_GE(Q::compare(m->value(0), rational("5")), 0);
  EXPECT_LE(Q::compare(m->value(1), rational("-1")), 0);

  linear_translate_context shadowed = new_shadowing_context();
  // Only dimension 1 is constrained; the unmentioned dimension 0 reads 0.
  assert_formula(shadowed, ge0(lin({{-1, -1}, {1, 1}})));  // x1 >= 1
  m = linear_solve(shadowed);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->value(0), Q::zero());
}

// The Boolean variable that a translated atom stands for is the one whose value
// the model gives.
TEST(TranslationContexts, BooleanDeclarationIsTheTranslatedVariable) {
  // The value of p in the solver's own model follows the literal asserted, which shows
  // boolean_decl gives the term that was declared for p.
  for (bool value : {true, false}) {
    linear_translate_context tc = new_context({"x"});
    assert_formula(tc, value ? prop("p") : F::Not(prop("p")));
    ASSERT_EQ(Yices::ml_yices_check(tc.solver_context()), lbool::LTrue);
    Yices::model m = Yices::ml_yices_get_model(tc.solver_context());
    EXPECT_EQ(Yices::ml_yices_get_bool_value(m, tc.boolean_decl("p")), value);
  }
}

// Under the sanitizer build, LeakSanitizer reports any solver context that its
// translation context fails to delete.
TEST(TranslationContexts, ManyComeAndGo) {
  // Each iteration's context goes out of scope at the end of the loop body.
  for (int i = 0; i < 200; ++i) {
    linear_translate_context tc = new_context({"x", "y"});
    assert_formula(tc, F::And({x_at_least_5, F::Xor({prop("p"), x_nonneg})}));
    ASSERT_TRUE(linear_solve(tc));
  }
}

}  // namespace
