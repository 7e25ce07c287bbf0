// The polyhedra back end and the "polyhedra" setting. The library decides the exact
// form of its results, so they are checked by meaning: by evaluating both lists at
// every point of a rational grid, and by the properties every result must have.

#include <gtest/gtest.h>

#include <gmpxx.h>

#include <algorithm>
#include <cfenv>
#include <functional>
#include <map>
#include <vector>

#include "core/formula.hpp"
#include "core/trevolin_options.hpp"
#include "qelim/projection.hpp"
#include "qelim/projection_apron.hpp"
#include "tests/support/builders.hpp"

namespace {

using Formula::EQUAL;
using Formula::GREATER;
using Formula::GREATER_EQ;
using Formula::LESS;
using Formula::LESS_EQ;
using Formula::linear_expression;
using Projection::conjunct;
using Projection::conjunct_list;
using test_builders::lin;

using point = std::map<int, mpq_class>;  // absent dimensions are 0

// The value is computed exactly in GMP rationals, and dimensions missing from the point count as
// 0. An UNEQUAL conjunct is recorded as a test failure and treated as false.
bool holds(const conjunct& c, const point& at) {
  mpq_class value = 0;
  for (const auto& term : c.expr) {
    const mpq_class coefficient(term.coefficient.get());
    if (term.dimension == Formula::constant_dimension) {
      value += coefficient;
    } else {
      const auto found = at.find(term.dimension);
      if (found != at.end()) value += coefficient * found->second;
    }
  }
  switch (c.rel) {
    case LESS: return value < 0;
    case LESS_EQ: return value <= 0;
    case EQUAL: return value == 0;
    case GREATER_EQ: return value >= 0;
    case GREATER: return value > 0;
    case Formula::UNEQUAL: break;
  }
  ADD_FAILURE() << "conjunct with relation UNEQUAL";
  return false;
}

// An empty conjunction holds at every point.
bool holds(const conjunct_list& conjunction, const point& at) {
  return std::all_of(conjunction.begin(), conjunction.end(), [&](const conjunct& c) { return holds(c, at); });
}

// Every point whose given dimensions take values from -4 to 4 in steps of 1/2
// (the other dimensions 0).
void for_each_grid_point(const std::vector<int>& dimensions, const std::function<void(const point&)>& visit,
                         point at = {}, std::size_t next = 0) {
  // Once every listed dimension has a value, the point is complete and is visited.
  if (next == dimensions.size()) return visit(at);
  // There are 17 values per dimension, so d dimensions give 17^d points, for example 289 for {0,
  // 1}. Because at is passed by value, each level overwrites only its own dimension.
  for (int halves = -8; halves <= 8; ++halves) {
    at[dimensions[next]] = mpq_class(halves, 2);
    for_each_grid_point(dimensions, visit, at, next + 1);
  }
}

// Formats a point for failure messages, in dimension order since the map is ordered.
std::string show(const point& at) {
  std::string text;
  for (const auto& [dimension, value] : at) text += "x" + std::to_string(dimension) + "=" + value.get_str() + " ";
  return text;
}

// Equivalence is checked only on the grid: two lists that differ only between grid points, such as
// x0 > 1 and x0 > 1.2, agree on every grid point.
void expect_same_on_grid(const conjunct_list& actual, const conjunct_list& expected, const std::vector<int>& dimensions) {
  for_each_grid_point(dimensions, [&](const point& at) {
    EXPECT_EQ(holds(actual, at), holds(expected, at)) << "at " << show(at);
  });
}

// The form every result has: only =, >= and >; terms in strictly increasing
// dimension with the constant first, no zero coefficient, only dimensions below
// the given bound.
void expect_result_form(const conjunct_list& result, int dimension_bound) {
  // Each conjunct is checked independently, and an empty result passes trivially.
  for (const conjunct& c : result) {
    EXPECT_TRUE(c.rel == EQUAL || c.rel == GREATER_EQ || c.rel == GREATER) << "relation " << c.rel;
    // Starting below constant_dimension lets a leading constant term pass the strictly increasing
    // check.
    int previous = Formula::constant_dimension - 1;
    for (const auto& term : c.expr) {
      EXPECT_GT(term.dimension, previous);
      // The bound is strict, so dimension_bound is a count of dimensions, not the highest index.
      EXPECT_LT(term.dimension, dimension_bound);
      EXPECT_FALSE(Z::is_zero(term.coefficient));
      previous = term.dimension;
    }
  }
}

// True when any conjunct's expression has a non-constant part.
bool mentions_a_variable(const conjunct_list& result) {
  return std::any_of(result.begin(), result.end(), [](const conjunct& c) { return !c.expr.is_constant(); });
}

// The option, formula, projection and back end modules are initialised once for the suite, in that
// order.
class PolyhedraTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Trevolin_options::init();
    Formula::init();
    Projection::init();
    Projection_apron::init();
  }
};

// grid_dimensions lists which dimensions the equivalence grid varies, and minimal_size is the
// exact number of constraints a minimal result has.
struct minimize_case {
  const char* name;
  conjunct_list input;
  std::vector<int> grid_dimensions;
  std::size_t minimal_size;
};

TEST_F(PolyhedraTest, MinimizeIsEquivalentMinimalAndWellFormed) {
  // Both constant truths vanish, leaving 0 constraints. Of x0 > 0, x0 >= 0 and x0 + 3 > 0, only x0
  // > 0 remains. The triangle's side x0 + x1 > 0 is implied by x0 > 0 and x1 > 0.
  const std::vector<minimize_case> cases = {
      {"true", {}, {0}, 0},
      {"constant truths", {{lin({{-1, 3}}), GREATER}, {lin({}), EQUAL}}, {0}, 0},
      {"redundant strict and non-strict bounds",
       {{lin({{0, 1}}), GREATER}, {lin({{0, 1}}), GREATER_EQ}, {lin({{-1, 3}, {0, 1}}), GREATER}}, {0}, 1},
      {"5 - 2 x0 < 0", {{lin({{-1, 5}, {0, -2}}), LESS}}, {0}, 1},
      {"x0 - 1 <= 0 and x0 + 1 >= 0", {{lin({{-1, -1}, {0, 1}}), LESS_EQ}, {lin({{-1, 1}, {0, 1}}), GREATER_EQ}}, {0}, 2},
      {"open triangle with a redundant side",
       {{lin({{0, 1}}), GREATER},
        {lin({{1, 1}}), GREATER},
        {lin({{-1, -1}, {0, 1}, {1, 1}}), LESS},
        {lin({{0, 1}, {1, 1}}), GREATER}},
       {0, 1},
       3},
      {"equality from two inequalities",
       {{lin({{-1, -3}, {0, 1}, {1, -2}}), EQUAL}, {lin({{-1, -1}, {0, 1}}), GREATER_EQ}, {lin({{-1, -1}, {0, 1}}), LESS_EQ}},
       {0, 1},
       2},
  };
  // The form bound is taken from the input, since minimisation keeps the dimensions and projects
  // nothing away.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const conjunct_list result = Projection_apron::minimize_constraints(c.input);
    expect_result_form(result, Formula::max_linear_dimension(c.input));
    expect_same_on_grid(result, c.input, c.grid_dimensions);
    EXPECT_EQ(result.size(), c.minimal_size);
  }
}

// The two weak bounds on x0 imply x0 = 1, and together with the given equality they must come back
// as equalities only.
TEST_F(PolyhedraTest, EqualitiesComeBackAsEqualities) {
  // x0 - 2 x1 = 3 with x0 = 1 (given as two inequalities): two equalities.
  const conjunct_list input = {{lin({{-1, -3}, {0, 1}, {1, -2}}), EQUAL},
                               {lin({{-1, -1}, {0, 1}}), GREATER_EQ},
                               {lin({{-1, -1}, {0, 1}}), LESS_EQ}};
  for (const conjunct& c : Projection_apron::minimize_constraints(input)) EXPECT_EQ(c.rel, EQUAL);
  // x0 = x1 + 1 and x1 > 0, x1 eliminated: x0 > 1.
  const conjunct_list projected =
      Projection_apron::project_minimize_constraints({{lin({{-1, -1}, {0, 1}, {1, -1}}), EQUAL}, {lin({{1, 1}}), GREATER}}, 1);
  expect_result_form(projected, 1);
  // x1 is replaced through x0 = x1 + 1, which turns x1 > 0 into x0 > 1.
  expect_same_on_grid(projected, {{lin({{-1, -1}, {0, 1}}), GREATER}}, {0});
}

// expected gives the meaning of the projection, not its exact form, so it is compared only on the
// grid.
struct projection_case {
  const char* name;
  conjunct_list input;
  int kept_dimensions;
  conjunct_list expected;
  std::vector<int> grid_dimensions;
};

// In the last case, x1 has only lower bounds, so any x0 admits a large enough x1 and the expected
// list is empty (true).
TEST_F(PolyhedraTest, ProjectionEliminatesTheHighDimensions) {
  const std::vector<projection_case> cases = {
      {"x0 - x1 >= 0, x1 - 1 > 0", {{lin({{0, 1}, {1, -1}}), GREATER_EQ}, {lin({{-1, -1}, {1, 1}}), GREATER}}, 1,
       {{lin({{-1, -1}, {0, 1}}), GREATER}}, {0}},
      {"x0 - x1 > 0, x1 >= 0", {{lin({{0, 1}, {1, -1}}), GREATER}, {lin({{1, 1}}), GREATER_EQ}}, 1,
       {{lin({{0, 1}}), GREATER}}, {0}},
      {"two eliminated of three: x0 < x1 < x2 < 1", {{lin({{0, -1}, {1, 1}}), GREATER}, {lin({{1, -1}, {2, 1}}), GREATER},
                                                    {lin({{-1, 1}, {2, -1}}), GREATER}}, 1,
       {{lin({{-1, 1}, {0, -1}}), GREATER}}, {0}},
      {"x0 + x1 >= 1, x1 < 0: x0 > 1", {{lin({{-1, -1}, {0, 1}, {1, 1}}), GREATER_EQ}, {lin({{1, 1}}), LESS}}, 1,
       {{lin({{-1, -1}, {0, 1}}), GREATER}}, {0}},
      {"only lower bounds on x1 leave x0 free", {{lin({{-1, -1}, {0, 1}, {1, 1}}), GREATER_EQ}, {lin({{1, 1}}), GREATER}}, 1,
       {}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const conjunct_list result = Projection_apron::project_minimize_constraints(c.input, c.kept_dimensions);
    expect_result_form(result, c.kept_dimensions);
    expect_same_on_grid(result, c.expected, c.grid_dimensions);
  }
}

// A projection onto no dimensions can keep only constant constraints. An empty input gives an
// empty list for both calls.
TEST_F(PolyhedraTest, ProjectionOntoZeroDimensionsLeavesNoVariable) {
  const conjunct_list input = {{lin({{0, 1}, {1, -1}}), GREATER_EQ}, {lin({{-1, -1}, {1, 1}}), GREATER}};
  EXPECT_FALSE(mentions_a_variable(Projection_apron::project_minimize_constraints(input, 0)));
  EXPECT_TRUE(Projection_apron::project_minimize_constraints({}, 0).empty());
  EXPECT_TRUE(Projection_apron::minimize_constraints({}).empty());
}

// The input uses x0..x2. A kept value of 3 or more removes nothing, so the result must equal the
// minimisation term for term and relation for relation, not just in meaning.
TEST_F(PolyhedraTest, ProjectionAtOrAboveTheDimensionCountRemovesNothing) {
  const conjunct_list input = {{lin({{0, 1}, {2, -1}}), GREATER}, {lin({{-1, 4}, {1, 1}, {2, 1}}), GREATER_EQ},
                               {lin({{0, 1}, {1, 1}}), LESS_EQ}};
  const conjunct_list minimized = Projection_apron::minimize_constraints(input);
  for (int kept : {3, 4, 50}) {
    const conjunct_list projected = Projection_apron::project_minimize_constraints(input, kept);
    ASSERT_EQ(projected.size(), minimized.size()) << kept;
    for (std::size_t i = 0; i < projected.size(); ++i) {
      EXPECT_EQ(projected[i].expr, minimized[i].expr) << kept;
      EXPECT_EQ(projected[i].rel, minimized[i].rel) << kept;
    }
  }
  expect_same_on_grid(minimized, input, {0, 1, 2});
}

// x5 > 2 implies x5 >= 1, so one constraint on x5 remains. Keeping 5 dimensions drops x5 and
// leaves no constraint, while keeping 6 keeps it.
TEST_F(PolyhedraTest, ListOverDimensionFiveAlone) {
  // x5 > 2 and x5 >= 1: dimensions 0 to 4 exist and stay unconstrained.
  const conjunct_list input = {{lin({{-1, -2}, {5, 1}}), GREATER}, {lin({{-1, -1}, {5, 1}}), GREATER_EQ}};
  const conjunct_list minimized = Projection_apron::minimize_constraints(input);
  expect_result_form(minimized, 6);
  ASSERT_EQ(minimized.size(), 1u);
  EXPECT_EQ(minimized[0].expr.terms().back().dimension, 5);
  expect_same_on_grid(minimized, input, {5});
  expect_same_on_grid(minimized, input, {0, 5});
  EXPECT_TRUE(Projection_apron::project_minimize_constraints(input, 5).empty());
  EXPECT_EQ(Projection_apron::project_minimize_constraints(input, 6).size(), 1u);
}

// The cases are: x0 > 0 with -x0 > 0, x0 > 0 with x0 <= 0, the constant -3 >= 0, 0 > 0, and x0 +
// x1 equal to both 1 and 0. Each must throw for minimisation and for every kept count.
TEST_F(PolyhedraTest, UnsatisfiableConjunctionsAreEmptyPolyhedra) {
  const std::vector<conjunct_list> unsatisfiable = {
      {{lin({{0, 1}}), GREATER}, {lin({{0, -1}}), GREATER}},
      {{lin({{0, 1}}), GREATER}, {lin({{0, 1}}), LESS_EQ}},
      {{lin({{-1, -3}}), GREATER_EQ}},
      {{lin({}), GREATER}},
      {{lin({{-1, -1}, {0, 1}, {1, 1}}), EQUAL}, {lin({{0, 1}, {1, 1}}), EQUAL}},
  };
  for (const conjunct_list& input : unsatisfiable) {
    EXPECT_THROW(Projection_apron::minimize_constraints(input), Projection::Empty_polyhedron);
    for (int kept : {0, 1, 5}) EXPECT_THROW(Projection_apron::project_minimize_constraints(input, kept), Projection::Empty_polyhedron);
  }
  // If nothing is thrown, this block checks nothing more; the EXPECT_THROW above already covers
  // that case.
  try {
    Projection_apron::minimize_constraints(unsatisfiable[0]);
  } catch (const Projection::Empty_polyhedron& e) {
    EXPECT_EQ(e.report(), "Projection.Empty_polyhedron");
  }
}

// The constant exceeds 64-bit range, so any pass through machine integers would alter it.
TEST_F(PolyhedraTest, BigCoefficientsSurviveExactly) {
  const Z big = Z::of_string("1000000000000000000000000000001");  // 10^30 + 1
  // x0 - big >= 0 and 3 x1 - 2 x0 > 0: the bound on x0 comes back exactly, scaled or not.
  const linear_expression bound({{Formula::constant_dimension, Z::neg(big)}, {0, Z::one()}});
  // Eliminating x1 from 3x1 > 2x0 leaves no constraint on x0 beyond the given bound.
  const conjunct_list result = Projection_apron::project_minimize_constraints(
      {{bound, GREATER_EQ}, {lin({{0, -2}, {1, 3}}), GREATER}}, 1);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].rel, GREATER_EQ);
  // The result has exactly two terms: the constant first, then x0.
  ASSERT_EQ(result[0].expr.size(), 2u);
  const Z& constant = result[0].expr[0].coefficient;
  const Z& coefficient = result[0].expr[1].coefficient;
  EXPECT_GT(Z::sgn(coefficient), 0);
  // Whatever positive factor c the back end chooses, the result must read c*x0 - c*big >= 0.
  EXPECT_EQ(constant, Z::mul(Z::neg(big), coefficient));  // a positive multiple of the bound
}

// Exactly one back end is registered, so it is the best choice, and the generic Projection entry
// points must produce the back end's meaning.
TEST_F(PolyhedraTest, DispatchGoesThroughTheCurrentChoice) {
  auto& polyhedra = Projection::polyhedra();
  ASSERT_EQ(Multiple_choices::listing(polyhedra).size(), 1u);
  EXPECT_EQ(polyhedra.best->identifier, "apron-polka");
  EXPECT_EQ(polyhedra.best->priority, 20);
  const conjunct_list input = {{lin({{0, 1}, {1, -1}}), GREATER_EQ}, {lin({{-1, -1}, {1, 1}}), GREATER}};
  expect_same_on_grid(Projection::project_minimize_constraints(input, 1), {{lin({{-1, -1}, {0, 1}}), GREATER}}, {0});
  expect_same_on_grid(Projection::minimize_constraints(input), input, {0, 1});
}

// Checked after suite setup has started the libraries, so any change they make to the
// floating-point rounding mode would show here.
TEST_F(PolyhedraTest, StartingTheLibraryLeavesTheUsualRounding) {
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

// The option is found by key. Its string handler accepts the registered name and throws
// Bad_argument for any other name, with a message listing the available choices.
TEST_F(PolyhedraTest, PolyhedraOption) {
  const auto& options = Trevolin_options::options();
  const auto entry = std::find_if(options.begin(), options.end(), [](const auto& o) { return o.key == "--polyhedra"; });
  ASSERT_NE(entry, options.end());
  EXPECT_EQ(entry->doc, "choice of polyhedra library");
  const auto& handler = std::get<Trevolin_options::String_argument>(entry->kind).handler;
  EXPECT_NO_THROW(handler("apron-polka"));
  try {
    handler("polka");
    ADD_FAILURE() << "unknown library accepted";
  } catch (const Trevolin_options::Bad_argument& e) {
    EXPECT_STREQ(e.what(),
                 "Choice 'polka' is unavailable for 'polyhedra'\nAvailable choices are:\n"
                 "apron-polka: NewPolka library used through APRON");
  }
}

}  // namespace
