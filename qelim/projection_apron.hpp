#pragma once
// The polyhedra library "apron-polka": exact minimisation and projection of
// conjunct lists on closed and not-necessarily-closed convex polyhedra with
// rational coefficients (strict inequalities are kept strict).

#include "qelim/projection.hpp"

namespace Projection_apron {

// An equivalent minimal list. Raises Projection::Empty_polyhedron when the list has
// no solution.
Projection::conjunct_list minimize_constraints(const Projection::conjunct_list& constraints);

// The dimensions kept_dimensions and above eliminated existentially, then minimised;
// nothing is eliminated when kept_dimensions is at or above the dimension count.
// Raises Projection::Empty_polyhedron when the list has no solution.
Projection::conjunct_list project_minimize_constraints(const Projection::conjunct_list& constraints,
                                                       int kept_dimensions);

// Adds the choice "apron-polka" to the "polyhedra" setting (Projection::init first).
void init();

}  // namespace Projection_apron
