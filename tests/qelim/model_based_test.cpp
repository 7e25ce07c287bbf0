// The model-based elimination (qelim-q) and its model generalisation: the exact
// texts and shapes that do not depend on the solver's choice of model, regions
// with Boolean variables, and the meaning of results on seeded random formulas
// under every setting that changes the search, checked by the independent
// equivalence checker.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/formula.hpp"
#include "core/formula_math.hpp"
#include "core/trevolin_options.hpp"
#include "qelim/formula_yices.hpp"
#include "qelim/formula_yices_generalization.hpp"
#include "qelim/minimal.hpp"
#include "qelim/projection.hpp"
#include "qelim/projection_apron.hpp"
#include "tests/support/builders.hpp"
#include "tests/support/equivalence.hpp"
#include "tests/support/random_formulas.hpp"
#include "tests/support/test_helpers.hpp"

namespace {

using namespace test_builders;
using test_helpers::error_report_of;
using test_helpers::printed;
using test_helpers::scoped_choice;
using test_helpers::scoped_flag;
using test_helpers::standard_output_of;
using Formula::conjunct;
using Formula_yices::boolean_literal;
using Formula_yices::region;

// Initialises the elimination modules once for the suite.
class ModelBased : public testing::Test {
 protected:
  static void SetUpTestSuite() { test_helpers::init_elimination_modules(); }
};



// Prints a linear formula using the dimension names of ctx, in the syntax of the expected strings
// below.
std::string printed(const Formula::linearization_context& ctx, const linear_formula& f) {
  std::ostringstream out;
  Formula_math::print_processed_formula(out, ctx, f);
  return out.str();
}


// These build existential and universal blocks over the given names.
S ex(std::vector<std::string> names, S body) { return S::Exists(std::move(names), std::move(body)); }
S all(std::vector<std::string> names, S body) { return S::Forall(std::move(names), std::move(body)); }
// Builds the atom stating that the named variable equals the constant.
S equals(const std::string& name, long value) { return atom(eq(var(name), num(value))); }

// The action's value: the elimination, simplified as the driver does.
source_formula qelim_q(const source_formula& context, const source_formula& f) {
  // reduce eliminates the blocks under the context, and the simplification then gives the text the
  // meaning tests compare.
  return Formula::simplify_source_unquantified_formula(Formula_yices::reduce(context, f));
}

// x is dimension 0 and y is dimension 1. lin takes (dimension, coefficient) pairs, so x_minus_y is
// 1*x - 1*y.
const Formula::linearization_context xy = Formula::linearization_context_of_names({"x", "y"});
const Formula::linear_expression x = lin({{0, 1}});
const Formula::linear_expression y = lin({{1, 1}});
const Formula::linear_expression x_minus_y = lin({{0, 1}, {1, -1}});

// ---------------------------------------------------------------------------
// Conjunct lists as formulas.

struct conjunction_case {
  const char* name;
  std::vector<conjunct> conjuncts;
  std::vector<boolean_literal> booleans;
  const char* expected;
};

TEST_F(ModelBased, ConjunctListsBecomeSortedConjunctions) {
  // Every relation is rewritten with >=. So x <= 0 becomes -x >= 0, x > 0 becomes Not[-x >= 0], y
  // < 0 becomes Not[y >= 0], and an equality becomes the two >= atoms of e and -e. Negated atoms
  // sort first, and Boolean literals take their sorted places, Not[C] first and B last.
  const std::vector<conjunction_case> cases = {
      {"empty list is true", {}, {}, "True"},
      {"one element stays an And", {{x, Formula::GREATER_EQ}}, {}, "And[Plus[1*x] >= 0]"},
      {"each relation",
       {{x, Formula::LESS_EQ}, {x, Formula::GREATER}, {y, Formula::LESS}},
       {},
       "And[Not[Plus[-1*x] >= 0], Not[Plus[1*y] >= 0], Plus[-1*x] >= 0]"},
      {"equality split in two and sorted among the others, strict first",
       {{y, Formula::GREATER_EQ}, {x_minus_y, Formula::EQUAL}, {x, Formula::LESS}},
       {},
       "And[Not[Plus[1*x] >= 0], Plus[-1*x, 1*y] >= 0, Plus[1*x, -1*y] >= 0, Plus[1*y] >= 0]"},
      {"duplicates kept",
       {{x, Formula::GREATER_EQ}, {x, Formula::GREATER_EQ}},
       {},
       "And[Plus[1*x] >= 0, Plus[1*x] >= 0]"},
      {"Boolean literals sorted in",
       {{x, Formula::GREATER_EQ}},
       {{"B", true}, {"C", false}},
       "And[Not[C], Plus[1*x] >= 0, B]"},
  };
  for (const conjunction_case& c : cases) {
    EXPECT_EQ(printed(xy, Formula_yices::region_to_conjunction(region{c.conjuncts, c.booleans})), c.expected) << c.name;
    // conjuncts_to_conjunction takes no Boolean literals, so only cases without them can be
    // compared with it.
    if (c.booleans.empty()) {
      EXPECT_EQ(printed(xy, Formula_yices::conjuncts_to_conjunction(c.conjuncts)), c.expected) << c.name;
    }
  }
}

TEST_F(ModelBased, NormalizingWritesLowerRelationsWithTheOppositeExpression) {
  const std::vector<conjunct> input = {
      {x, Formula::LESS_EQ}, {x, Formula::LESS}, {y, Formula::GREATER}, {y, Formula::EQUAL}, {y, Formula::GREATER_EQ}};
  // LESS_EQ and LESS become GREATER_EQ and GREATER over the negated expression. The other three
  // relations pass through unchanged, and the list keeps its order.
  const std::vector<conjunct> output = Formula_yices::normalize_conjuncts(input);
  const std::vector<std::pair<Formula::linear_expression, Formula::relation>> expected = {
      {lin({{0, -1}}), Formula::GREATER_EQ},
      {lin({{0, -1}}), Formula::GREATER},
      {y, Formula::GREATER},
      {y, Formula::EQUAL},
      {y, Formula::GREATER_EQ}};
  // This is an ASSERT so the loop below never indexes past the end of the shorter list.
  ASSERT_EQ(output.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(output[i].expr, expected[i].first) << i;
    EXPECT_EQ(output[i].rel, expected[i].second) << i;
  }
}

TEST_F(ModelBased, ModelsPrintIntegersBareAndFractionsWithTheirSign) {
  // There is one value per dimension, named in context order.
  const Formula_yices::smt_model m({Q(mpq_class(2)), Q(mpq_class(-3, 2))});
  std::ostringstream out;
  Formula_yices::print_model(out, xy, m);
  EXPECT_EQ(out.str(), "x = 2, y = -3/2");
  std::ostringstream none;
  // An empty context with an empty model prints nothing, not even a separator.
  Formula_yices::print_model(none, Formula::linearization_context_of_names({}), Formula_yices::smt_model({}));
  EXPECT_EQ(none.str(), "");
}

// ---------------------------------------------------------------------------
// Generalisation of one model.

TEST_F(ModelBased, SignConditionsOnePerExpressionZeroCountsAsNonNegative) {
  // x >= 0, its negation, -x >= 0, y - 1 >= 0 and a Boolean variable, at x = 0, y = 0.
  const L g = L::And({ge0(x), L::Not(ge0(x)), ge0(lin({{0, -1}})), ge0(lin({{-1, -1}, {1, 1}})),
                      L::Atomic(Formula::linear_atomic::Propositional("B"))});
  Formula_yices::dual_context d = Formula_yices::mk_dual_context(xy, L::True(), g);
  const std::vector<conjunct> signs = Formula_yices::generalize_model1(d, Formula_yices::smt_model({Q(), Q()}));
  // There is one sign condition per distinct expression. x >= 0 and its negation share x, and the
  // Boolean atom yields none, hence three. At this model y - 1 is -1, giving LESS; -x and x are 0,
  // and 0 counts as GREATER_EQ.
  ASSERT_EQ(signs.size(), 3u);
  EXPECT_EQ(signs[0].expr, lin({{-1, -1}, {1, 1}}));  // the constant term's dimension comes first
  EXPECT_EQ(signs[0].rel, Formula::LESS);
  EXPECT_EQ(signs[1].expr, lin({{0, -1}}));
  EXPECT_EQ(signs[1].rel, Formula::GREATER_EQ);
  EXPECT_EQ(signs[2].expr, x);
  EXPECT_EQ(signs[2].rel, Formula::GREATER_EQ);
}

// The region of the only model class of g, written as a conjunction.
std::string forced_region(const linear_formula& g, const linear_formula& f = L::True()) {
  // Builds the dual context from f and g and asks for one generalized model. It returns that
  // model's region as text, or "no model" when there is none.
  Formula_yices::dual_context d = Formula_yices::mk_dual_context(xy, f, g);
  std::optional<Formula_yices::generalized_model> r = Formula_yices::get_a_generalized_model(xy, d);
  if (!r) return "no model";
  return printed(xy, Formula_yices::region_to_conjunction(*r));
}

// B is a Boolean variable. x_positive is Not[-x >= 0], that is, x > 0.
const L B = L::Atomic(Formula::linear_atomic::Propositional("B"));
const L x_positive = L::Not(ge0(lin({{0, -1}})));

TEST_F(ModelBased, RegionsFixTheBooleanVariablesThatMatter) {
  // B appears in the region with whichever value g requires.
  EXPECT_EQ(forced_region(L::And({B, x_positive})), "And[Not[Plus[-1*x] >= 0], B]");
  EXPECT_EQ(forced_region(L::And({L::Not(B), x_positive})), "And[Not[Plus[-1*x] >= 0], Not[B]]");
  // B cannot change the value of g once x > 0 holds.
  EXPECT_EQ(forced_region(L::And({x_positive, L::Or({B, ge0(lin({{-1, 1}, {0, 1}}))})})).find('B'), std::string::npos);
  // Without linear atoms the region is the Boolean literal alone.
  EXPECT_EQ(forced_region(B), "And[B]");
  // x > 0 together with its own negation has no model.
  EXPECT_EQ(forced_region(L::And({x_positive, L::Not(x_positive)})), "no model");
}

TEST_F(ModelBased, WithoutCandidatesTheRegionIsTrue) {
  for (const char* search : {"sequential", "divide"}) {
    scoped_choice<Minimal::minimize_code> choice(Minimal::minimize_choice(), search);
    // g = True has no atoms and therefore no candidates, so the empty conjunction prints as True
    // under either search.
    EXPECT_EQ(forced_region(L::True()), "True") << search;
  }
}

TEST_F(ModelBased, CoherenceTestsLeaveTheContextAsItWas) {
  Formula_yices::dual_context d = Formula_yices::mk_dual_context(xy, L::True(), x_positive);
  // The contradiction is translated in the positive side's context so it can be tested there.
  const Yices::expr contradiction = Formula_yices::translate_linear_formula(d.positive, L::Not(x_positive));
  EXPECT_FALSE(Formula_yices::test_coherence(d.positive, contradiction));
  EXPECT_TRUE(Formula_yices::test_coherence(d.positive, Yices::ml_yices_mk_true(d.positive.solver_context())));
  // A model still exists after both tests, so neither test left its assertion in the context.
  EXPECT_TRUE(Formula_yices::linear_solve(d.positive).has_value());
}

TEST_F(ModelBased, UnknownAnswersEndTheRunNamingThePlace) {
  // An unknown answer raises a failure that names the function. A false answer means not coherent,
  // but for is_always_true it means always true.
  EXPECT_EQ(error_report_of([] { Formula_yices::coherent_after_check(Yices::lbool::LUnknown); }),
            "Failure(\"unknown in test_coherence\")");
  EXPECT_EQ(error_report_of([] { Formula_yices::always_true_after_check(Yices::lbool::LUnknown); }),
            "Failure(\"undecidable in is_always_true\")");
  EXPECT_TRUE(Formula_yices::always_true_after_check(Yices::lbool::LFalse));
  EXPECT_FALSE(Formula_yices::coherent_after_check(Yices::lbool::LFalse));
}

// ---------------------------------------------------------------------------
// Elimination of blocks.

TEST_F(ModelBased, BlockDimensionsKeptNamesFirstEachPartAscending) {
  struct dimensions_case {
    std::vector<std::string> bound;
    S formula;
    int kept;
    std::vector<std::string> names;
  };
  // Free names come first in ascending order, then bound names in ascending order, and kept counts
  // the free ones. A bound name absent from the formula, like z in the first case, gets no
  // dimension. The Boolean A gets none either.
  const std::vector<dimensions_case> cases = {
      {{"z"}, atom(gt(var("y"), num(0))), 1, {"y"}},
      {{"x", "a"},
       S::And({atom(gt(sum({var("x"), var("b")}), var("c"))), atom(lt(var("a"), num(0))), prop("A")}),
       2,
       {"b", "c", "a", "x"}},
      {{}, atom(gt(var("y"), var("x"))), 2, {"x", "y"}},
  };
  for (const dimensions_case& c : cases) {
    auto [kept, ctx] = Formula_yices::prepare_projection_linearization_context(c.bound, c.formula);
    EXPECT_EQ(kept, c.kept) << printed(c.formula);
    EXPECT_EQ(ctx.trans_var_rev_table, c.names) << printed(c.formula);
    // Dimensions are numbered from 0 without gaps.
    EXPECT_EQ(ctx.next_dimension, static_cast<int>(c.names.size()));
  }
}

TEST_F(ModelBased, ResultsWhoseShapeTheModelsDoNotDecide) {
  const S x_pos = atom(gt(var("x"), num(0)));
  const S x_neg = atom(lt(var("x"), num(0)));
  const S y_pos = atom(gt(var("y"), num(0)));
  struct shape_case {
    const char* name;
    S context;
    S input;
    const char* expected;
  };
  // Results are disjunctions of regions, so projecting x > 0 onto no free variable leaves one
  // region, True. The universal block comes out as the negation of that form, Not[Or[True]].
  // Without a quantifier, the formula comes back as written.
  const std::vector<shape_case> cases = {
      {"projection onto nothing", S::True(), ex({"x"}, x_pos), "Or[True]"},
      {"no model", S::True(), ex({"x"}, S::And({x_pos, x_neg})), "False"},
      {"body holds wherever the context does", y_pos, ex({"x"}, S::Or({y_pos, x_pos})), "Or[True]"},
      {"universal block", S::True(), all({"x"}, x_pos), "Not[Or[True]]"},
      {"no quantifier", S::True(), S::And({y_pos, prop("B")}), "And[y>0, B]"},
  };
  for (const shape_case& c : cases) EXPECT_EQ(printed(Formula_yices::reduce(c.context, c.input)), c.expected) << c.name;
}

// The "Non generalized" lines of the elimination of f.
std::vector<std::string> traced_models(const source_formula& f) {
  // Turns the elimination trace on for this call only and captures what it prints.
  scoped_flag trace(Formula_yices::qelim_trace, true);
  std::istringstream lines(standard_output_of([&] { Formula_yices::elim_quantifiers_source(S::True(), f); }));
  std::vector<std::string> models;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Non generalized: ", 0) == 0) models.push_back(line.substr(17));
  return models;
}

TEST_F(ModelBased, BlocksAreEliminatedInWalkOrder) {
  // The blocks under And are eliminated in argument order.
  EXPECT_EQ(traced_models(S::And({ex({"a"}, equals("a", 1)), ex({"b"}, equals("b", 2))})),
            (std::vector<std::string>{"a = 1", "b = 2"}));
  // Under Ite the else branch comes first, then the then branch, then the condition.
  EXPECT_EQ(traced_models(S::Ite(ex({"a"}, equals("a", 1)), ex({"b"}, equals("b", 2)), ex({"c"}, equals("c", 3)))),
            (std::vector<std::string>{"c = 3", "b = 2", "a = 1"}));
  // The inner block first; the outer one then sees its result.
  EXPECT_EQ(traced_models(ex({"a"}, S::And({equals("a", 1), ex({"b"}, S::And({equals("b", 2), equals("a", 1)}))}))),
            (std::vector<std::string>{"a = 1, b = 2", "a = 1"}));
}

TEST_F(ModelBased, NoModelIsSoughtWhenTheBodyAlwaysHolds) {
  // x > 0 or x <= 0 holds for every x, so no model is sought and nothing is traced.
  EXPECT_TRUE(traced_models(ex({"x"}, S::Or({atom(gt(var("x"), num(0))), atom(le(var("x"), num(0)))}))).empty());
}

TEST_F(ModelBased, SizesTraceCountsTheCandidatesAfterTheFirstMinimisation) {
  // x = 1 and y = 0 written with six atoms, two of them implied by the others;
  // the polyhedra library writes the point with two equations.
  const S body = S::And({atom(ge(var("x"), num(1))), atom(le(var("x"), num(1))), atom(ge(var("x"), var("y"))),
                         atom(ge(var("y"), num(0))), atom(le(var("y"), num(0))), atom(le(var("x"), num(2)))});
  scoped_flag sizes(Formula_yices::show_conjunction_sizes, true);
  EXPECT_EQ(standard_output_of([&] {
              Formula_yices::reduce(S::True(), ex({"x", "y"}, body));
            }),
            "in: 6 conjuncts, out: 4 conjuncts\n");
  // With the first minimisation on, the count is taken on its output: 2 in and 2 out. The sizes
  // flag set above stays on.
  scoped_flag minimize_first(Formula_yices::minimize_generalized1, true);
  EXPECT_EQ(standard_output_of([&] { Formula_yices::reduce(S::True(), ex({"x", "y"}, body)); }),
            "in: 2 conjuncts, out: 2 conjuncts\n");
}

TEST_F(ModelBased, FullSimplificationStopsWhenAStepDoesNotShrink) {
  // With no names, the elimination only puts y > 0 into the form reduce_source_dnf takes. Reducing
  // it again gives the same text.
  const S dnf = Formula_yices::elim_existential_quantifier_source({}, S::True(), atom(gt(var("y"), num(0))));
  EXPECT_EQ(printed(Formula_yices::reduce_source_dnf(S::True(), dnf)), printed(dnf));
}

TEST_F(ModelBased, ErrorsOfLinearizationPassThrough) {
  // A product of two variables is not linear, and the error reaches the caller unchanged. The same
  // goes for division by the constant zero.
  EXPECT_EQ(error_report_of([] {
              Formula_yices::reduce(S::True(), ex({"x"}, atom(gt(product({var("x"), var("y")}), num(0)))));
            }),
            "Formula.Nonlinear");
  EXPECT_EQ(error_report_of([] { Formula_yices::reduce(S::True(), ex({"x"}, atom(gt(quotient(var("x"), num(0)), num(0))))); }),
            "Division_by_zero");
}

// ---------------------------------------------------------------------------
// Meaning.

struct meaning_case {
  const char* name;
  S context;
  S input;
};

TEST_F(ModelBased, BooleanVariablesKeepTheirConditions) {
  const S B = prop("B");
  const S C = prop("C");
  const S x_pos = atom(gt(var("x"), num(0)));
  const S x_above_y = atom(gt(var("x"), var("y")));
  const std::vector<meaning_case> cases = {
      {"condition on B", S::True(), ex({"x"}, S::And({B, x_pos}))},
      {"B or a satisfiable bound", S::True(), ex({"x"}, S::Or({B, x_pos}))},
      {"universal", S::True(), all({"x"}, S::Or({B, x_pos}))},
      {"if-then-else on B", S::True(), ex({"x"}, S::Ite(B, x_above_y, atom(lt(var("x"), num(1)))))},
      {"exclusive or", S::True(), ex({"x"}, S::Xor({B, S::And({x_above_y, atom(lt(var("x"), num(1)))})}))},
      {"Boolean condition and a bound on y", S::True(),
       ex({"x"}, S::And({S::Or({B, C}), x_above_y, atom(lt(var("x"), num(1)))}))},
      {"Boolean variable of the context", S::Or({C, atom(gt(var("y"), num(0)))}),
       ex({"x"}, S::And({atom(lt(var("x"), var("y"))), S::Or({C, x_pos})}))},
      {"no quantifier", S::True(), S::And({B, atom(gt(var("y"), num(0)))})},
  };
  for (const meaning_case& c : cases) {
    test_support::equivalence_options options;
    // The checker's context is set only when the context is not True.
    if (!c.context.is_true()) options.context = c.context;
    const S result = qelim_q(c.context, c.input);
    EXPECT_TRUE(test_support::equivalent(c.input, result, options)) << c.name << ": " << printed(result);
  }
  // With B required, any positive x works, so only B remains. With B or x > 0, some x always
  // satisfies the body, so the result is True.
  EXPECT_EQ(printed(qelim_q(S::True(), ex({"x"}, S::And({B, x_pos})))), "B");
  EXPECT_EQ(printed(qelim_q(S::True(), ex({"x"}, S::Or({B, x_pos})))), "True");
}

// A setting of the search under which every result must keep its meaning.
struct setting {
  const char* name;
  // apply changes the search; it runs inside an applied_setting so that the change is undone.
  std::function<void()> apply;
};

const std::vector<setting>& settings() {
  // The list is built once on first use. Each entry changes one aspect of the baseline that
  // applied_setting sets.
  static const std::vector<setting> all_settings = {
      {"Default", [] {}},
      {"FullSimplify", [] { Formula_yices::full_simplify = true; }},
      {"BlockModel", [] { Formula_yices::block_projected_model = false; }},
      {"BlockingInG", [] { Formula_yices::add_blocking_to_g = true; }},
      {"Divide", [] { Multiple_choices::set_choice(Minimal::minimize_choice(), "divide"); }},
      {"Shuffle", [] { Multiple_choices::set_choice(Minimal::sort_atoms_choice(), "shuffle"); }},
      {"MinimizeBoth",
       [] {
         Formula_yices::minimize_generalized1 = true;
         Formula_yices::minimize_generalized2 = true;
       }},
  };
  return all_settings;
}

// Applies a setting for the lifetime of the object; every setting it may touch is
// put back afterwards.
class applied_setting {
 public:
  // Every flag and choice is first set to the baseline, so each setting starts from the same state
  // whatever ran before. apply runs last, after all the guards exist. So even choices it sets
  // through set_choice are restored when the guards are destroyed in reverse order.
  explicit applied_setting(const setting& s)
      : full_(Formula_yices::full_simplify, false),
        block_(Formula_yices::block_projected_model, true),
        blocking_in_g_(Formula_yices::add_blocking_to_g, false),
        first_(Formula_yices::minimize_generalized1, false),
        second_(Formula_yices::minimize_generalized2, false),
        search_(Minimal::minimize_choice(), "sequential"),
        order_(Minimal::sort_atoms_choice(), "none") {
    s.apply();
  }

 private:
  // Members are initialised in this declaration order, which the initialiser list follows.
  scoped_flag full_, block_, blocking_in_g_, first_, second_;
  scoped_choice<Minimal::minimize_code> search_;
  scoped_choice<Minimal::sort_atoms_code> order_;
};

std::vector<test_support::formula_family> meaning_families() {
  // These are the standard families plus two more. One has if-then-else, exclusive or and two
  // one-variable blocks, universal ones included, under connectives. The other has two Boolean
  // variables.
  std::vector<test_support::formula_family> families = test_support::standard_families();
  test_support::formula_shape connectives;
  connectives.ite = true;
  connectives.xor_nodes = true;
  connectives.blocks = 2;
  connectives.variables_per_block = 1;
  connectives.universal_blocks = true;
  connectives.quantifiers_under_connectives = true;
  families.push_back({"IteAndXor", connectives});
  test_support::formula_shape booleans;
  booleans.boolean_variables = 2;
  booleans.ite = true;
  booleans.universal_blocks = true;
  families.push_back({"BooleanVariables", booleans});
  return families;
}

struct random_case {
  test_support::formula_family family;
  setting how;
};

// These let googletest print parameters by name instead of as bytes.
void PrintTo(const random_case& c, std::ostream* out) { *out << c.family.name << " " << c.how.name; }
void PrintTo(const setting& s, std::ostream* out) { *out << s.name; }

// Pairs every family with every setting.
std::vector<random_case> random_cases() {
  std::vector<random_case> cases;
  for (const auto& family : meaning_families())
    for (const setting& s : settings()) cases.push_back({family, s});
  return cases;
}

class ModelBasedRandom : public ModelBased, public testing::WithParamInterface<random_case> {};

TEST_P(ModelBasedRandom, ResultIsEquivalentToInput) {
  const int formulas = 25;
  // The seed is fixed, so each family gives the same 25 formulas under every setting.
  test_support::formula_generator generator(20240721, GetParam().family.shape);
  applied_setting applied(GetParam().how);
  for (int i = 0; i < formulas; ++i) {
    const S input = generator.next();
    const S result = qelim_q(S::True(), input);
    // The ASSERT ends the case at the first result that still holds a quantifier. Equivalence is
    // then checked with no context.
    ASSERT_TRUE(Formula::is_quantifier_free(result)) << printed(result);
    EXPECT_TRUE(test_support::equivalent(input, result)) << "formula " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(ModelBased, ModelBasedRandom, testing::ValuesIn(random_cases()),
                         [](const testing::TestParamInfo<random_case>& info) {
                           // Test names join the family and the setting with an underscore.
                           return info.param.family.name + "_" + info.param.how.name;
                         });

class ModelBasedContexts : public ModelBased, public testing::WithParamInterface<setting> {};

// Formulas of one block over y0 and y1, modulo random quantifier-free contexts over
// the same variables.
TEST_P(ModelBasedContexts, ResultIsEquivalentModuloTheContext) {
  const int formulas = 30;
  test_support::formula_shape context_shape;
  // Contexts have no blocks, so they are quantifier-free, and they have one Boolean variable. They
  // have their own generator and seed, separate from the inputs.
  context_shape.blocks = 0;
  context_shape.boolean_variables = 1;
  test_support::formula_generator contexts(7, context_shape);
  // Inputs use the default shape.
  test_support::formula_generator inputs(20240722, test_support::formula_shape());
  applied_setting applied(GetParam());
  for (int i = 0; i < formulas; ++i) {
    const S context = contexts.next();
    const S input = inputs.next();
    const S result = qelim_q(context, input);
    test_support::equivalence_options options;
    // The result only has to agree with the input where the context holds.
    options.context = context;
    EXPECT_TRUE(test_support::equivalent(input, result, options)) << "formula " << i;
  }
}

// Creates one instance per setting, named after it.
INSTANTIATE_TEST_SUITE_P(ModelBased, ModelBasedContexts, testing::ValuesIn(settings()),
                         [](const testing::TestParamInfo<setting>& info) { return std::string(info.param.name); });

}  // namespace
