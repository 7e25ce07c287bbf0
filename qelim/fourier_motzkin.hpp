#pragma once
// Fourier-Motzkin elimination of inequalities, with Chernikov's rule and exact
// removal of implied constraints after each eliminated variable.

#include <cstddef>
#include <optional>

#include "qelim/projection.hpp"

namespace Fourier_motzkin {

// The constraints (relations EQUAL, GREATER_EQ and GREATER; equalities only over
// dimensions below kept_dimensions) with the dimensions kept_dimensions and above
// eliminated existentially: a list over the dimensions below kept_dimensions only,
// of primitive constraints. Nothing when the system being worked on grows past
// max_constraints constraints. Raises Projection::Empty_polyhedron when a
// combination is a constant that fails.
std::optional<Projection::conjunct_list> eliminate(const Projection::conjunct_list& constraints, int kept_dimensions,
                                                   std::size_t max_constraints);

}  // namespace Fourier_motzkin
