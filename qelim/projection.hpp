#pragma once
// Minimisation and projection of conjunctions of linear constraints (convex
// polyhedra), done by the polyhedra library that the "polyhedra" setting selects.

#include <functional>
#include <vector>

#include "core/errors.hpp"
#include "core/linear_expression.hpp"
#include "core/multiple_choices.hpp"

namespace Projection {

// e in relation rel to 0; a list of them is their conjunction, the empty list true.
// The library's results use only EQUAL, GREATER_EQ and GREATER.
using conjunct = Formula::conjunct;
using conjunct_list = std::vector<conjunct>;

// The conjunction handed to the polyhedra library has no solution.
class Empty_polyhedron : public Named_error {
 public:
  Empty_polyhedron() : Named_error("Projection.Empty_polyhedron") {}
};

// The two operations of a polyhedra library. Both raise Empty_polyhedron when the
// conjunction has no solution.
struct polyhedra_library {
  // An equivalent list without redundant constraints.
  std::function<conjunct_list(const conjunct_list&)> minimize;
  // (l, n): a minimal list over the dimensions 0 to n-1 only, equivalent to "some
  // values of the dimensions n and above satisfy l".
  std::function<conjunct_list(const conjunct_list&, int)> project_minimize;
};

// The choice set "polyhedra"; made by init().
Multiple_choices::choice_base<polyhedra_library>& polyhedra();

// Each call runs the operation of the library selected at the moment of the call.
conjunct_list minimize_constraints(const conjunct_list& constraints);
conjunct_list project_minimize_constraints(const conjunct_list& constraints, int kept_dimensions);

// Makes the choice set "polyhedra" and registers its option; the libraries add
// themselves to it.
void init();

}  // namespace Projection
