#include "qelim/projection_apron.hpp"

#include <optional>
#include <ppl.hh>

#include "qelim/conjunct_forms.hpp"
#include "qelim/equality_substitution.hpp"
#include "qelim/fourier_motzkin.hpp"

namespace Projection_apron {
namespace {

namespace PPL = Parma_Polyhedra_Library;
using Formula::conjunct;
using Formula::linear_expression;
using Projection::conjunct_list;

PPL::Coefficient ppl_coefficient_of_z(const Z& z) { return PPL::Coefficient(z.get()); }

Z z_of_ppl_coefficient(PPL::Coefficient_traits::const_reference coefficient) { return Z(mpz_class(coefficient)); }

// The constant term at dimension -1 becomes the inhomogeneous term.
PPL::Linear_Expression ppl_linear_expression_of_linear_expression(const linear_expression& e) {
  PPL::Linear_Expression result;
  // Coefficients can only be set within the expression's space dimension.
  result.set_space_dimension(static_cast<PPL::dimension_type>(Formula::linear_expression_get_dimension(e)));
  for (const Formula::linear_term& term : e) {
    if (term.dimension == Formula::constant_dimension)
      result.set_inhomogeneous_term(ppl_coefficient_of_z(term.coefficient));
    else
      result.set_coefficient(PPL::Variable(term.dimension), ppl_coefficient_of_z(term.coefficient));
  }
  return result;
}

// e < 0 and e <= 0 go to the library as -e > 0 and -e >= 0.
PPL::Constraint ppl_constraint_of_conjunct(const conjunct& c) {
  const conjunct oriented = Conjunct_forms::oriented(c);
  const PPL::Linear_Expression e = ppl_linear_expression_of_linear_expression(oriented.expr);
  switch (oriented.rel) {
    case Formula::EQUAL:
      return e == 0;
    case Formula::GREATER_EQ:
      return e >= 0;
    default:
      return e > 0;
  }
}

// Constant first, then the variable terms in increasing dimension, zeros left out.
linear_expression linear_expression_of_ppl_constraint(const PPL::Constraint& constraint) {
  linear_expression::terms_type terms;
  const PPL::Coefficient& constant = constraint.inhomogeneous_term();
  if (constant != 0) terms.push_back({Formula::constant_dimension, z_of_ppl_coefficient(constant)});
  const auto expression = constraint.expression();
  for (auto it = expression.begin(); it != expression.end(); ++it)
    if (*it != 0) terms.push_back({static_cast<int>(it.variable().id()), z_of_ppl_coefficient(*it)});
  return linear_expression(std::move(terms));
}

Formula::relation relation_of_ppl_constraint(const PPL::Constraint& constraint) {
  if (constraint.is_equality()) return Formula::EQUAL;
  return constraint.is_strict_inequality() ? Formula::GREATER : Formula::GREATER_EQ;
}

conjunct conjunct_of_ppl_constraint(const PPL::Constraint& constraint) {
  return {linear_expression_of_ppl_constraint(constraint), relation_of_ppl_constraint(constraint)};
}

// The polyhedron of the conjunction, over max_linear_dimension dimensions.
PPL::NNC_Polyhedron polyhedron_of_conjuncts(const conjunct_list& constraints) {
  PPL::Constraint_System system;
  for (const conjunct& c : constraints) system.insert(ppl_constraint_of_conjunct(c));
  PPL::NNC_Polyhedron polyhedron(Formula::max_linear_dimension(constraints), PPL::UNIVERSE);
  polyhedron.add_recycled_constraints(system);
  return polyhedron;
}

// The strongly minimised constraints of a non-empty polyhedron. The library's view
// of them leaves out the constraints on its internal epsilon dimension (by which
// it encodes strictness); a constraint that holds everywhere would be left out as
// well, so the list states exactly the polyhedron and nothing else. The library
// may leave a common factor on a strict inequality (from the epsilon coefficient),
// so every constraint is made primitive.
conjunct_list conjuncts_of_polyhedron(const PPL::NNC_Polyhedron& polyhedron) {
  if (polyhedron.is_empty()) throw Projection::Empty_polyhedron();
  conjunct_list result;
  for (const PPL::Constraint& constraint : polyhedron.minimized_constraints())
    if (!constraint.is_tautological())
      result.push_back(Conjunct_forms::primitive(conjunct_of_ppl_constraint(constraint)));
  return result;
}

// The library projects by converting the generators that remain after removing the
// dimensions back into constraints; that conversion grows with the generators of
// the whole polyhedron (hundreds of points, closure points and rays for 20
// constraints over 13 variables, over a minute). Elimination on the constraints
// themselves follows the constraints instead. It gives up when its system grows
// past this many constraints, and the library projects as before. The largest
// system on the benchmark's projection family up to 8 eliminated variables had
// 2,923 constraints (projection-08-0, 8 kept dimensions), and each new constraint
// costs a redundancy test of about 1 ms on small systems and 5 to 10 ms on those:
// a step that large takes 12 to 27 s, still below what the library takes on the
// systems that grow that far (over a minute from 20 constraints, over three from
// the 116 constraints before that step). Systems up to 24 constraints are left to
// Chernikov's rule and the final minimisation: the redundancy tests start a solver
// context of their own (about 40 ms of a run of 0.3 s on the smallest projections
// of the benchmark) and gain nothing there.
// Steps that make less than a quarter of the system are not tested either: on the
// benchmark's program family (many variables, each step adding a few constraints)
// testing after every step made qelim-q twice as slow as the library alone (8.6 s
// against 4.2 s at size 24), and 4.2 s with this rule.
constexpr Fourier_motzkin::work_bounds elimination_bounds{4000, 24};

// The constraints with the dimensions kept_dimensions and above eliminated, over
// the kept dimensions only; nothing when the elimination gave up.
std::optional<conjunct_list> eliminated_on_constraints(const conjunct_list& constraints, int kept_dimensions) {
  conjunct_list oriented;
  oriented.reserve(constraints.size());
  for (const conjunct& c : constraints) oriented.push_back(Conjunct_forms::oriented(c));
  return Fourier_motzkin::eliminate(Equality_substitution::substitute_eliminated(oriented, kept_dimensions),
                                    kept_dimensions, elimination_bounds);
}

// The library's own projection: the polyhedron in all dimensions, the highest
// removed.
conjunct_list projected_by_library(const conjunct_list& constraints, int kept_dimensions) {
  PPL::NNC_Polyhedron polyhedron = polyhedron_of_conjuncts(constraints);
  // Removing the highest dimensions eliminates their variables existentially; the
  // others keep their numbers.
  if (static_cast<PPL::dimension_type>(kept_dimensions) < polyhedron.space_dimension())
    polyhedron.remove_higher_space_dimensions(kept_dimensions);
  return conjuncts_of_polyhedron(polyhedron);
}

}  // namespace

conjunct_list minimize_constraints(const conjunct_list& constraints) {
  return conjuncts_of_polyhedron(polyhedron_of_conjuncts(constraints));
}

// The result is always the library's minimisation of what elimination leaves. Its
// list is sorted by the library, the same for any order of the same constraints
// (checked on the largest result of projection-08-0 in four orders), so the
// polyhedron alone fixes the printed text. Its cost is the library's conversion of
// that result to generators, and elimination cannot lower it: on projection-08-0
// the four results (94 to 116 constraints over 8 dimensions) took 71 s to
// minimise, as long as their elimination (72 s). The one with 114 constraints has
// 12,055 generators in the library's encoding of strict constraints, against 1,091
// for its closure, and takes 26 to 52 s whatever the order of its constraints.
conjunct_list project_minimize_constraints(const conjunct_list& constraints, int kept_dimensions) {
  if (kept_dimensions < 0) throw Invalid_argument("index out of bounds");
  if (Formula::max_linear_dimension(constraints) <= kept_dimensions) return minimize_constraints(constraints);
  if (std::optional<conjunct_list> remaining = eliminated_on_constraints(constraints, kept_dimensions))
    return minimize_constraints(*remaining);
  return projected_by_library(constraints, kept_dimensions);
}

void init() {
  // The library switches the process to upward floating-point rounding when it
  // starts; its exact polyhedra do not need that, and the rest of the process
  // (the solver among others) expects the usual rounding.
  PPL::restore_pre_PPL_rounding();
  auto& polyhedra = Projection::polyhedra();
  if (Multiple_choices::find(polyhedra, "apron-polka")) return;
  Multiple_choices::add_choice(polyhedra, "apron-polka", 20,
                               Projection::polyhedra_library{minimize_constraints, project_minimize_constraints},
                               "NewPolka library used through APRON");
}

}  // namespace Projection_apron
