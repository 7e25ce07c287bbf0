// Projection by elimination on constraints against the polyhedra library's own
// projection: the same polyhedron (the library's equality test), and every
// constraint primitive.

#include <gtest/gtest.h>

#include <ppl.hh>

#include <random>
#include <string>
#include <vector>

#include "core/formula.hpp"
#include "qelim/conjunct_forms.hpp"
#include "qelim/equality_substitution.hpp"
#include "qelim/fourier_motzkin.hpp"
#include "qelim/projection.hpp"
#include "qelim/projection_apron.hpp"
#include "tests/support/builders.hpp"
#include "tests/support/test_helpers.hpp"

namespace {

namespace PPL = Parma_Polyhedra_Library;
using Formula::EQUAL;
using Formula::GREATER;
using Formula::GREATER_EQ;
using Formula::LESS;
using Formula::LESS_EQ;
using Projection::conjunct;
using Projection::conjunct_list;
using test_builders::lin;

// Each term is converted separately; the constant dimension becomes the inhomogeneous term, and
// any other dimension d multiplies PPL::Variable(d), so dimension numbers map one to one onto
// library variables.
PPL::Linear_Expression ppl_expression(const Formula::linear_expression& e) {
  PPL::Linear_Expression result;
  for (const Formula::linear_term& term : e) {
    // The coefficient is built from the underlying GMP integer, so coefficients of any size reach
    // the library exactly.
    const PPL::Coefficient coefficient(term.coefficient.get().get_mpz_t());
    if (term.dimension == Formula::constant_dimension)
      result += coefficient;
    else
      result += coefficient * PPL::Variable(term.dimension);
  }
  return result;
}

// The relation becomes the library comparison of the expression with 0. Strict relations are
// accepted because the target is an NNC polyhedron. UNEQUAL has no convex form, so it falls out of
// the switch and reaches the throw below.
PPL::Constraint ppl_constraint(const conjunct& c) {
  const PPL::Linear_Expression e = ppl_expression(c.expr);
  switch (c.rel) {
    case EQUAL: return e == 0;
    case GREATER_EQ: return e >= 0;
    case GREATER: return e > 0;
    case LESS_EQ: return e <= 0;
    case LESS: return e < 0;
    case Formula::UNEQUAL: break;
  }
  throw Assert_failure("UNEQUAL in a conjunct");
}

// Starts from the whole space of the given dimension and intersects it with each constraint. The
// dimension count must cover every variable the constraints use, which is why reference_projection
// passes a maximum.
PPL::NNC_Polyhedron polyhedron(const conjunct_list& constraints, int dimensions) {
  PPL::NNC_Polyhedron p(static_cast<PPL::dimension_type>(dimensions), PPL::UNIVERSE);
  for (const conjunct& c : constraints) p.add_constraint(ppl_constraint(c));
  return p;
}

// The library's projection of the constraints, over max(kept, used) dimensions
// first, then kept.
PPL::NNC_Polyhedron reference_projection(const conjunct_list& constraints, int kept) {
  // The space must hold both the kept dimensions and every dimension in use. For example,
  // constraints over x0..x3 with kept 2 give a 4-dimensional polyhedron, while kept 5 over x0..x1
  // gives 5 dimensions, so the removal below never has to add any.
  PPL::NNC_Polyhedron p = polyhedron(constraints, std::max(kept, Formula::max_linear_dimension(constraints)));
  // Removing the dimensions from kept upwards is the library's existential projection onto
  // x0..x(kept-1).
  p.remove_higher_space_dimensions(static_cast<PPL::dimension_type>(kept));
  return p;
}

// Builds trace text for failure messages: the constant term prints bare, the other terms as
// coefficient*x<dimension>, and the relation as its enum value.
std::string show(const conjunct_list& constraints) {
  std::string text;
  for (const conjunct& c : constraints) {
    for (const Formula::linear_term& t : c.expr)
      text += Z::to_string(t.coefficient) + (t.dimension < 0 ? "" : "*x" + std::to_string(t.dimension)) + " ";
    text += "rel" + std::to_string(c.rel) + "; ";
  }
  return text;
}

// When the library finds the projection empty, the back end must throw Empty_polyhedron. Otherwise
// the result must use only kept dimensions, describe exactly the library's polyhedron, and have
// every expression reduced so that its coefficients' gcd is 1.
void expect_same_projection(const conjunct_list& input, int kept) {
  SCOPED_TRACE("input " + show(input) + " kept " + std::to_string(kept));
  const PPL::NNC_Polyhedron expected = reference_projection(input, kept);
  if (expected.is_empty()) {
    EXPECT_THROW(Projection_apron::project_minimize_constraints(input, kept), Projection::Empty_polyhedron);
    return;
  }
  const conjunct_list actual = Projection_apron::project_minimize_constraints(input, kept);
  SCOPED_TRACE("result " + show(actual));
  EXPECT_LE(Formula::max_linear_dimension(actual), kept);
  // Both sides are built over kept dimensions, so the library's equality compares point sets in
  // one space, whatever the form of the constraints.
  EXPECT_TRUE(polyhedron(actual, kept) == expected);
  for (const conjunct& c : actual) EXPECT_TRUE(Z::equal(Formula::linear_expression_gcd(c.expr), Z::one()));
}

// Runs orientation, equality substitution and Fourier-Motzkin directly, bypassing the back end's
// minimisation. An Empty_polyhedron thrown by any stage is accepted only when the library agrees
// that the set is empty.
void expect_elimination_with_every_test_like_the_library(const conjunct_list& input, int kept) {
  SCOPED_TRACE("input " + show(input) + " kept " + std::to_string(kept));
  const PPL::NNC_Polyhedron expected = reference_projection(input, kept);
  try {
    conjunct_list oriented;
    // Every conjunct is oriented before substitution, the order in which the stages run here.
    for (const conjunct& c : input) oriented.push_back(Conjunct_forms::oriented(c));
    const std::optional<conjunct_list> eliminated = Fourier_motzkin::eliminate(
        Equality_substitution::substitute_eliminated(oriented, kept), kept, {1000000, 0});
    // With the first bound field at 1000000, elimination on these small systems must finish and
    // return a value.
    ASSERT_TRUE(eliminated.has_value());
    EXPECT_TRUE(polyhedron(*eliminated, kept) == expected);
  } catch (const Projection::Empty_polyhedron&) {
    EXPECT_TRUE(expected.is_empty());
  }
}

// Elimination modules are initialised once for the whole suite, before any case runs.
class ProjectionEliminationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_helpers::init_elimination_modules(); }
};

// A named system and the number of leading dimensions kept; every higher dimension is projected
// away.
struct projection_case {
  const char* name;
  conjunct_list input;
  int kept;
};

// x_i written as {i, coefficient}; the constant as {-1, c}.
TEST_F(ProjectionEliminationTest, TableOfSystems) {
  // Builds -1 + x0 + ... + x199. Its single strict constraint, with kept 0, eliminates 200
  // variables at once, and the projection is the whole zero-dimensional space.
  Formula::linear_expression::terms_type sum{{-1, Z::minus_one()}};
  for (int i = 0; i < 200; ++i) sum.push_back({i, Z::one()});
  // In "common factor on a strict bound", eliminating x2 from 897x0 + 3x2 - 534 > 0 and 3x2 - 6x1
  // < 0 gives 897x0 + 6x1 - 534 > 0. The gcd check then requires 299x0 + 2x1 - 178 > 0. In
  // "duplicates", x0 < x2 <= 0 projects to x0 < 0.
  const std::vector<projection_case> cases = {
      {"empty list", {}, 2},
      {"strict chain", {{lin({{0, 1}, {2, -1}}), LESS}, {lin({{1, -1}, {2, 1}}), LESS}}, 2},
      {"strict and non-strict",
       {{lin({{0, 1}, {2, -1}}), LESS_EQ}, {lin({{1, -1}, {2, 1}}), LESS}, {lin({{-1, 3}, {2, 2}}), GREATER}},
       2},
      {"equality substituted",
       {{lin({{-1, 1}, {0, 1}, {2, -1}}), EQUAL}, {lin({{1, -1}, {2, 1}}), LESS_EQ}, {lin({{2, 1}}), GREATER}},
       2},
      {"equality over two eliminated",
       {{lin({{2, 2}, {3, -3}}), EQUAL}, {lin({{0, 1}, {2, -1}}), LESS}, {lin({{1, -1}, {3, 1}}), LESS_EQ}},
       2},
      {"implicit equality",
       {{lin({{0, 1}, {2, -1}}), GREATER_EQ}, {lin({{0, 1}, {2, -1}}), LESS_EQ}, {lin({{1, -2}, {2, 1}}), GREATER}},
       2},
      {"empty by strictness", {{lin({{0, 1}, {2, -1}}), GREATER_EQ}, {lin({{0, 1}, {2, -1}}), LESS}}, 2},
      {"empty in the kept dimensions",
       {{lin({{-1, -1}, {0, 1}}), GREATER}, {lin({{-1, 1}, {0, 1}}), LESS}, {lin({{2, 1}}), GREATER}},
       1},
      {"eliminated dimensions occur nowhere", {{lin({{0, 1}, {4, 1}}), GREATER}, {lin({{0, 1}}), LESS}}, 1},
      {"all eliminated", {{lin({{0, 1}, {1, 1}}), GREATER}, {lin({{-1, -5}, {0, 1}}), LESS_EQ}}, 0},
      {"all eliminated, empty", {{lin({{0, 1}, {1, 1}}), GREATER}, {lin({{0, 1}, {1, 1}}), LESS}}, 0},
      {"common factor on a strict bound",
       {{lin({{-1, -534}, {0, 897}, {2, 3}}), GREATER}, {lin({{1, -6}, {2, 3}}), LESS}},
       2},
      {"one-sided", {{lin({{0, 1}, {2, 1}}), GREATER}, {lin({{1, 1}, {3, 2}}), GREATER_EQ}}, 2},
      {"long sum", {{Formula::linear_expression(sum), LESS}}, 0},
      {"duplicates", {{lin({{0, 1}, {2, -1}}), LESS}, {lin({{0, 2}, {2, -2}}), LESS}, {lin({{2, 1}}), LESS_EQ}}, 1},
  };
  // Each case's name is pushed as trace context, so a failure shows which row of the table it came
  // from.
  for (const projection_case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same_projection(c.input, c.kept);
  }
}

// Systems over up to seven variables with small coefficients, each constraint over
// a few of them, all five relations, repeated and opposite constraints (implicit
// equalities, empty systems) and every number of kept dimensions.
conjunct_list random_system(std::mt19937& random, int dimensions) {
  // A system has 1 to 14 constraints with coefficients from -3 to 3. Each constraint after the
  // first reuses an earlier expression with probability 1/8, which produces repeated or opposite
  // constraints.
  std::uniform_int_distribution<int> count(1, 14), coefficient(-3, 3), relation(0, 9), repeat(0, 7);
  const Formula::relation relations[] = {LESS, LESS_EQ, EQUAL, GREATER_EQ, GREATER};
  conjunct_list system;
  const int constraints = count(random);
  for (int i = 0; i < constraints; ++i) {
    if (!system.empty() && repeat(random) == 0) {
      // The reused expression takes any of the five relations, so it can duplicate, tighten or
      // contradict its source.
      const conjunct& earlier = system[random() % system.size()];
      system.push_back({earlier.expr, relations[random() % 5]});
      continue;
    }
    Formula::linear_expression::terms_type terms;
    // Dimension -1 is the constant, kept whenever its coefficient is nonzero. Each variable with a
    // nonzero coefficient is kept with probability 1/3, so constraints stay sparse.
    for (int d = -1; d < dimensions; ++d) {
      const int k = coefficient(random);
      if (k != 0 && (d < 0 || random() % 3 == 0)) terms.push_back({d, Z::of_int(k)});
    }
    const int r = relation(random);
    // Values 0 to 7 give GREATER_EQ or GREATER (for example, r = 5 gives 3 + 1 = GREATER), 8 gives
    // EQUAL and 9 gives LESS. Only the repeat path above yields LESS_EQ.
    system.push_back({Formula::linear_expression(terms), relations[r < 8 ? 3 + r % 2 : r % 3]});
  }
  return system;
}

// Each system twice: through the back end, and through the elimination alone with
// redundancy tests whatever the size of the system (the back end leaves small
// systems to the final minimisation).
TEST_F(ProjectionEliminationTest, RandomSystemsProjectLikeTheLibrary) {
  // A fixed seed makes every round, and any failure, reproducible.
  std::mt19937 random(20261214);
  for (int round = 0; round < 6000; ++round) {
    // Systems have 1 to 7 dimensions. kept ranges over 0..dimensions inclusive, which covers both
    // eliminating everything and eliminating nothing.
    const int dimensions = 1 + static_cast<int>(random() % 7);
    const conjunct_list system = random_system(random, dimensions);
    const int kept = static_cast<int>(random() % (dimensions + 1));
    expect_same_projection(system, kept);
    expect_elimination_with_every_test_like_the_library(system, kept);
  }
}

// Four strict lower bounds and four weak upper bounds on x1 give 16 pairings when x1 is
// eliminated. The first bound field set to 8 must make elimination return no value, while 100 lets
// it finish and match the library.
TEST_F(ProjectionEliminationTest, EliminationGivesUpPastItsBound) {
  conjunct_list system;
  for (int i = 0; i < 4; ++i) {
    system.push_back({lin({{-1, i + 1}, {0, i + 1}, {1, 1}}), GREATER});
    system.push_back({lin({{-1, i + 1}, {0, i + 2}, {1, -1}}), GREATER_EQ});
  }
  EXPECT_FALSE(Fourier_motzkin::eliminate(system, 1, {8, 0}).has_value());
  const std::optional<conjunct_list> eliminated = Fourier_motzkin::eliminate(system, 1, {100, 0});
  ASSERT_TRUE(eliminated.has_value());
  EXPECT_TRUE(polyhedron(*eliminated, 1) == reference_projection(system, 1));
}

}  // namespace
