// Elimination over alternating quantifier blocks: the prefix and its failures,
// the dimension layout, the sign conditions of a level, and the meaning of the
// results on small and seeded prenex formulas, checked by the independent
// equivalence checker, also against the model-based elimination.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/formula.hpp"
#include "core/formula_math.hpp"
#include "core/trevolin_options.hpp"
#include "qelim/algo2_yices.hpp"
#include "qelim/formula_yices.hpp"
#include "qelim/minimal.hpp"
#include "qelim/projection.hpp"
#include "qelim/projection_apron.hpp"
#include "tests/core/debug_print.hpp"
#include "tests/support/builders.hpp"
#include "tests/support/equivalence.hpp"
#include "tests/support/random_formulas.hpp"
#include "tests/support/test_helpers.hpp"

namespace {

using namespace test_builders;
using Formula::Kind;
using test_helpers::printed;
using block_list = std::vector<std::vector<std::string>>;

// Fixture for the elimination tests; RandomPrenexFormulas derives from it, so the parameterized
// cases share the same one-time setup.
class AlternatingBlocks : public testing::Test {
 protected:
  // Runs once before the first test of the suite, so every test can call the elimination and the
  // solver without its own initialization.
  static void SetUpTestSuite() { test_helpers::init_elimination_modules(); }
};


// The report of the error the elimination ends with, or "no error".
std::string error_of(const source_formula& context, const source_formula& f) {
  // The result of eliminate is dropped; error_report_of turns whatever it throws into text such as
  // Failure("bad phase"), and returns "no error" when it returns normally, so the failure cases
  // compare plain strings.
  return test_helpers::error_report_of([&] { Algo2_yices::eliminate(context, f); });
}

// Quantifier-free atom y > x shared by the prefix tests; only the quantifiers above it decide how
// the prefix is read.
const S matrix = atom(gt(var("y"), var("x")));

// Each quantifier node is one block, in order from the outside. An empty Forall block still gives
// an empty entry, and the name x is kept in both blocks that bind it, so four blocks come back.
TEST_F(AlternatingBlocks, PrefixIsReadAsAlternatingBlocks) {
  EXPECT_EQ(Algo2_yices::extract_quantifiers_blocks_forall_phase(
                S::Forall({"x"}, S::Exists({"y", "z"}, S::Forall({}, S::Exists({"x"}, matrix))))),
            (block_list{{"x"}, {"y", "z"}, {}, {"x"}}));
  // The exists phase reads the same spine but expects the outermost block to be existential.
  EXPECT_EQ(Algo2_yices::extract_quantifiers_blocks_exists_phase(S::Exists({"y"}, S::Forall({"x"}, matrix))),
            (block_list{{"y"}, {"x"}}));
  // A formula with no leading quantifier gives no blocks, and a quantifier under a connective such
  // as And is not part of the prefix.
  EXPECT_EQ(Algo2_yices::extract_quantifiers_blocks_forall_phase(matrix), block_list{});
  EXPECT_EQ(Algo2_yices::extract_quantifiers_blocks_forall_phase(S::And({matrix, S::Exists({"y"}, matrix)})),
            block_list{});
  // Starting with the kind the phase does not expect throws Failure instead of returning a prefix.
  EXPECT_THROW(Algo2_yices::extract_quantifiers_blocks_forall_phase(S::Exists({"y"}, matrix)), Failure);
  EXPECT_THROW(Algo2_yices::extract_quantifiers_blocks_exists_phase(S::Forall({"y"}, matrix)), Failure);
}

// The matrix is what is left after every leading quantifier, empty blocks included, is stripped.
TEST_F(AlternatingBlocks, MatrixIsWhatFollowsEveryLeadingQuantifier) {
  EXPECT_EQ(Algo2_yices::without_quantifiers(S::Exists({"x"}, S::Exists({"y"}, S::Forall({}, matrix)))), matrix);
  EXPECT_EQ(Algo2_yices::without_quantifiers(matrix), matrix);
  // A quantifier that stays below a connective after stripping throws Formula::Quantified, because
  // the matrix must be quantifier-free.
  EXPECT_THROW(Algo2_yices::without_quantifiers(S::Exists({"x"}, S::Not(S::Exists({"y"}, matrix)))),
               Formula::Quantified);
}

// Each array entry gets its own dimension, numbered by position, while the name table keeps the
// last index of a repeated name: x at 1 and 3 maps to 3, and y at 2 and 5 maps to 5.
TEST_F(AlternatingBlocks, RepeatedNameIsFoundAtItsLastDimension) {
  const Formula::linearization_context ctx =
      Algo2_yices::linearization_context_from_array({"a", "x", "y", "x", "z", "y"});
  // next_dimension is the array length, so a repeated name still takes up a dimension of its own.
  EXPECT_EQ(ctx.next_dimension, 6);
  EXPECT_EQ(ctx.trans_var_rev_table, (std::vector<std::string>{"a", "x", "y", "x", "z", "y"}));
  EXPECT_EQ(ctx.trans_var_table.at("a"), 0);
  EXPECT_EQ(ctx.trans_var_table.at("x"), 3);
  EXPECT_EQ(ctx.trans_var_table.at("z"), 4);
  EXPECT_EQ(ctx.trans_var_table.at("y"), 5);
}

// The cases fix which check fires first when several apply: a quantifier under a connective wins
// over two blocks of the same kind, and a bad phase wins over a Boolean matrix.
TEST_F(AlternatingBlocks, FailuresAndTheOrderInWhichTheyAreMet) {
  const S boolean = prop("B");
  const std::string bad_phase = "Failure(\"bad phase\")";
  const std::string propositional = "Failure(\"propositional\")";
  struct failure_case {
    const char* name;
    S context;
    S formula;
    std::string expected;
  };
  // A Boolean variable in a context that is unsatisfiable is not reached at all, so that case ends
  // with no error.
  const std::vector<failure_case> cases = {
      {"two universal blocks", S::True(), S::Forall({"x"}, S::Forall({"y"}, matrix)), bad_phase},
      {"two existential blocks", S::True(), S::Exists({"x"}, S::Exists({"y"}, matrix)), bad_phase},
      {"same kind after alternation", S::True(), S::Exists({"x"}, S::Forall({"z"}, S::Forall({"y"}, matrix))),
       bad_phase},
      {"quantifier under a connective before bad phase", S::True(),
       S::Exists({"x"}, S::Exists({"y"}, S::And({matrix, S::Exists({"z"}, matrix)}))), "Formula.Quantified"},
      {"Boolean variable in the matrix", S::True(), S::Exists({"y"}, S::And({boolean, matrix})), propositional},
      {"Boolean variable in a matrix without quantifier", S::True(), boolean, propositional},
      {"Boolean variable in the context", S::And({boolean, atom(gt(var("x"), num(0)))}), S::Exists({"y"}, matrix),
       propositional},
      {"Boolean variable in an unsatisfiable context", S::And({boolean, atom(gt(num(0), num(1)))}),
       S::Exists({"y"}, matrix), "no error"},
      {"bad phase before a Boolean matrix", S::True(), S::Exists({"x"}, S::Exists({"y"}, boolean)), bad_phase},
  };
  // The case name is streamed into the failure message so a broken case can be told apart inside
  // the loop.
  for (const failure_case& c : cases) EXPECT_EQ(error_of(c.context, c.formula), c.expected) << c.name;
}

// For every x some y > x exists, so one region with condition True remains and prints unsimplified
// as Or[True]; a contradictory matrix leaves no region and prints False.
TEST_F(AlternatingBlocks, ResultIsTheUnsimplifiedDisjunctionOfRegions) {
  EXPECT_EQ(printed(Algo2_yices::eliminate(S::True(), S::Exists({"y"}, matrix))), "Or[True]");
  EXPECT_EQ(printed(Algo2_yices::eliminate(
                S::True(), S::Exists({"y"}, S::And({atom(gt(var("y"), num(0))), atom(lt(var("y"), num(0)))})))),
            "False");
}

// A snapshot of a model of the formula in its own context over ctx.
Formula_yices::smt_model model_of(const Formula::linearization_context& ctx, const Formula::linear_formula& f) {
  // Uses a fresh solver context over ctx. The dereference assumes f is satisfiable, since
  // linear_solve gives no model otherwise.
  Formula_yices::linear_translate_context tc =
      Formula_yices::mk_linear_translate_context(Yices::ml_yices_mk_context(), ctx);
  Yices::ml_yices_assert_expr(tc.solver_context(), Formula_yices::translate_linear_formula(tc, f));
  return *Formula_yices::linear_solve(tc);
}

// The sign conditions of a level list the cached atoms in the reverse of the
// cache's iteration order; a value of exactly 0 counts as not negative.
TEST_F(AlternatingBlocks, SignConditionsFollowTheCacheBackwards) {
  using Formula::linear_expression;
  // x is dimension 0 and y is dimension 1; the -1 entry of each expression holds its constant
  // term.
  const Formula::linearization_context ctx = Algo2_yices::linearization_context_from_array({"x", "y"});
  // x = 2 and y = 1.
  const Formula_yices::smt_model model =
      model_of(ctx, Formula::linear_formula::And({ge0(lin({{-1, -2}, {0, 1}})), ge0(lin({{-1, 2}, {0, -1}})),
                                                  ge0(lin({{-1, -1}, {1, 1}})), ge0(lin({{-1, 1}, {1, -1}}))}));
  // Each atom is paired with the relation its value has under x = 2, y = 1: a value of 0 or more
  // gives GREATER_EQ, and a negative value gives LESS.
  const std::vector<std::pair<linear_expression, Formula::relation>> expected_signs = {
      {lin({{0, 1}}), Formula::GREATER_EQ},            // x = 2
      {lin({{-1, -1}, {1, 1}}), Formula::GREATER_EQ},  // y - 1 = 0
      {lin({{0, 1}, {1, -1}}), Formula::GREATER_EQ},   // x - y = 1
      {lin({{-1, 1}, {0, -1}}), Formula::LESS},        // 1 - x = -1
  };
  // A second context whose cache holds exactly these four atoms; the model from model_of is read
  // against it.
  Formula_yices::linear_translate_context tc =
      Formula_yices::mk_linear_translate_context(Yices::ml_yices_mk_context(), ctx);
  // Each atom is translated as a Greater_eq atom only to fill the cache; the relation in
  // expected_signs is not used here.
  for (const auto& [e, rel] : expected_signs)
    Formula_yices::translate_linear_atomic(tc, Formula::linear_atomic::Greater_eq(e));

  // Inserting each expression at the front reverses the cache's iteration order, which is the
  // order the signs are expected in.
  std::vector<linear_expression> backwards;
  tc.atom_cache().for_each(
      [&](const Formula::linear_atomic& a, Yices::expr) { backwards.insert(backwards.begin(), a.expression()); });
  // Yields one conjunct for each cached atom.
  const Algo2_yices::conjunct_list signs = Algo2_yices::simple_generalize_model(tc, model);
  ASSERT_EQ(signs.size(), expected_signs.size());
  // The relation is looked up by expression, because the cache orders atoms by hash and not in the
  // order of expected_signs.
  auto expected_relation = [&](const linear_expression& e) {
    for (const auto& [candidate, rel] : expected_signs)
      if (candidate == e) return rel;
    throw std::logic_error("an atom that the test did not translate");
  };
  for (std::size_t i = 0; i < signs.size(); ++i) {
    EXPECT_EQ(signs[i].expr, backwards[i]) << i;
    EXPECT_EQ(signs[i].rel, expected_relation(backwards[i])) << i;
  }

  // Once a propositional atom is in the cache, generalizing the same model throws Failure.
  Formula_yices::translate_linear_atomic(tc, Formula::linear_atomic::Propositional("B"));
  EXPECT_THROW(Algo2_yices::simple_generalize_model(tc, model), Failure);
}

// Meaning: every result is equivalent to its input, and to the model-based
// elimination's result for the same input.
void expect_meaning_kept(const S& context, const S& input, const std::string& label) {
  // options.context is set only for a context other than True, so a case without a context is
  // checked over all points.
  test_support::equivalence_options options;
  if (!context.is_true()) options.context = context;
  // The result must be free of quantifiers, equivalent to the input under the context, and
  // equivalent to the model-based elimination of the same input.
  const S result = Algo2_yices::eliminate(context, input);
  EXPECT_TRUE(Formula::is_quantifier_free(result)) << label;
  EXPECT_TRUE(test_support::equivalent(input, result, options)) << label;
  EXPECT_TRUE(test_support::equivalent(result, Formula_yices::elim_quantifiers_source(context, input), options))
      << label;
}

TEST_F(AlternatingBlocks, SmallPrefixesKeepTheirMeaning) {
  const Formula::source_expression a = var("a"), b = var("b"), x = var("x"), y = var("y"), w = var("w");
  // For all x there is such a y exactly when a > 0, so the result depends on the free variable a.
  const S y_between_x_and_x_plus_a = S::And({atom(gt(y, x)), atom(lt(y, sum({x, a})))});
  // Outside [y, y + a], or below y + 1 with room for b above it.
  const S some_b_above_w_in_y_interval =
      S::Or({atom(lt(w, y)), atom(gt(w, sum({y, a}))), S::And({atom(gt(b, w)), atom(lt(b, sum({y, num(1)})))})});
  struct meaning_case {
    const char* name;
    S context;
    S formula;
  };
  // The cases cover a context, a shadowed name, an empty middle block, bound variables that never
  // occur, four blocks, and input with no quantifier.
  const std::vector<meaning_case> cases = {
      {"dense order", S::True(), S::Forall({"x"}, S::Exists({"y"}, y_between_x_and_x_plus_a))},
      {"dense order under a context", atom(gt(a, num(0))),
       S::Forall({"x"}, S::Exists({"y"}, y_between_x_and_x_plus_a))},
      {"bound below a bound", S::True(),
       S::Forall({"x"}, S::Exists({"y"}, S::Or({atom(le(x, a)), S::And({atom(gt(y, b)), atom(lt(y, x))})})))},
      {"gap of a universal", S::True(),
       S::Exists({"x"}, S::Forall({"y"}, S::Or({atom(lt(y, x)), atom(gt(y, sum({x, b})))})))},
      {"inner name shadows the outer one", S::True(),
       S::Exists({"x"}, S::Forall({"y"}, S::Exists({"x"}, y_between_x_and_x_plus_a)))},
      {"block without variables in the middle", S::True(),
       S::Forall({"x"}, S::Exists({}, S::Forall({"y"}, S::Or({atom(gt(y, x)), atom(lt(y, sum({x, a})))}))))},
      {"variables that do not occur", S::True(), S::Exists({"w"}, S::Forall({"y"}, atom(gt(a, num(1)))))},
      {"four blocks", S::True(),
       S::Forall({"x"}, S::Exists({"y"}, S::Forall({"w"}, S::Exists({"b"}, some_b_above_w_in_y_interval))))},
      {"no quantifier", S::True(), S::Or({atom(gt(a, b)), S::And({atom(le(a, num(0))), atom(gt(b, num(2)))})})},
      {"no quantifier under a context", atom(ge(b, num(1))),
       S::Or({atom(gt(a, b)), S::And({atom(le(a, num(0))), atom(gt(b, num(2)))})})},
  };
  // The label names the case in every failed expectation.
  for (const meaning_case& c : cases) expect_meaning_kept(c.context, c.formula, c.name);
}

// Seeded prenex formulas whose blocks alternate, the outermost of the kind asked.

bool alternates_from(const S& f, Kind kind) {
  // Walks the quantifier spine through body and flips the expected kind at each node, so each
  // node, even one with an empty block, counts as a block. A formula with no leading quantifier
  // passes for either kind.
  for (const S* g = &f; g->is(Kind::Exists) || g->is(Kind::Forall); g = &g->body()) {
    if (!g->is(kind)) return false;
    kind = kind == Kind::Exists ? Kind::Forall : Kind::Exists;
  }
  return true;
}

// One seeded case: how many blocks, the kind of the outermost block, whether equalities may
// appear, and whether a context is used.
struct prenex_case {
  std::string name;
  int blocks;
  Kind first_kind;
  bool equalities;
  bool with_context;
};

// Lets googletest print a case by its name in messages instead of its raw bytes.
void PrintTo(const prenex_case& c, std::ostream* os) { *os << c.name; }

// Builds 14 cases: two with no quantifier, then, for each first kind, one to four blocks plus
// two-block variants with equalities and under a context. first_kind does not matter for zero
// blocks, because alternates_from accepts any quantifier-free formula.
std::vector<prenex_case> prenex_cases() {
  std::vector<prenex_case> cases = {{"NoQuantifier", 0, Kind::Forall, true, false},
                                    {"NoQuantifierUnderContext", 0, Kind::Forall, false, true}};
  for (Kind first : {Kind::Exists, Kind::Forall}) {
    const std::string prefix = first == Kind::Exists ? "Exists" : "Forall";
    for (int blocks = 1; blocks <= 4; ++blocks)
      cases.push_back({prefix + std::to_string(blocks) + "Blocks", blocks, first, false, false});
    cases.push_back({prefix + "2BlocksWithEqualities", 2, first, true, false});
    cases.push_back({prefix + "2BlocksUnderContext", 2, first, false, true});
  }
  return cases;
}

// Small matrices of bounds between the variables of the scope; most results
// then depend on the free variables.
test_support::formula_shape prenex_shape(const prenex_case& c) {
  // Three free variables and at most two operands per connective keep the matrices small enough
  // for both eliminations and the checker.
  test_support::formula_shape shape;
  shape.free_variables = 3;
  shape.blocks = c.blocks;
  // A single block gets two variables so that it still eliminates more than one; with more blocks
  // each gets one.
  shape.variables_per_block = c.blocks == 1 ? 2 : 1;
  shape.universal_blocks = true;
  shape.max_operands = 2;
  // Without equalities the relations are limited to the four orderings; otherwise the generator's
  // own relation set is kept.
  if (!c.equalities) shape.relations = {Formula::LESS, Formula::LESS_EQ, Formula::GREATER, Formula::GREATER_EQ};
  return shape;
}

// Parameterized over prenex_case; it inherits the suite setup from AlternatingBlocks.
class RandomPrenexFormulas : public AlternatingBlocks, public testing::WithParamInterface<prenex_case> {};

TEST_P(RandomPrenexFormulas, ResultIsEquivalentToInputAndToModelBasedElimination) {
  const prenex_case& c = GetParam();
  // The seed depends on the block count, so cases with different counts draw different formulas;
  // the two first kinds share a sequence but keep different formulas.
  test_support::formula_generator generator(20241207 + c.blocks, prenex_shape(c));
  // The context relates y0, y1 and y2.
  const S context = c.with_context ? atom(lt(sum({var("y0"), neg(var("y1"))}), var("y2"))) : S::True();
  // Six accepted formulas for each case.
  for (int i = 0; i < 6; ++i) {
    S input = generator.next();
    while (!alternates_from(input, c.first_kind)) input = generator.next();
    expect_meaning_kept(context, input, "formula " + std::to_string(i));
  }
}

// Test names come from prenex_case::name instead of an index.
INSTANTIATE_TEST_SUITE_P(AlternatingBlocks, RandomPrenexFormulas, testing::ValuesIn(prenex_cases()),
                         [](const testing::TestParamInfo<prenex_case>& info) { return info.param.name; });

}  // namespace
