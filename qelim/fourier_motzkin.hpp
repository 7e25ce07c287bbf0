#pragma once
// Fourier-Motzkin elimination of inequalities, with Chernikov's rule and exact
// removal of implied constraints after each eliminated variable.

#include <cstddef>
#include <optional>

#include "qelim/projection.hpp"

namespace Fourier_motzkin {

// How far the elimination goes before it gives up, and from which size on it
// tests the system for implied constraints after an eliminated variable (only
// when that step made at least a quarter of the system).
struct work_bounds {
  std::size_t max_constraints;
  std::size_t smallest_system_tested;
};

// The constraints (relations EQUAL, GREATER_EQ and GREATER; equalities only over
// dimensions below kept_dimensions) with the dimensions kept_dimensions and above
// eliminated existentially: a list over the dimensions below kept_dimensions only,
// of primitive constraints. Nothing when the system being worked on grows past
// bounds.max_constraints constraints. Raises Projection::Empty_polyhedron when a
// combination is a constant that fails.
std::optional<Projection::conjunct_list> eliminate(const Projection::conjunct_list& constraints, int kept_dimensions,
                                                   const work_bounds& bounds);

}  // namespace Fourier_motzkin
