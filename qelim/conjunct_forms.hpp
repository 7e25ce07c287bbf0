#pragma once
// Normal forms of single constraints, shared by the projection's elimination steps
// and the conversion of the polyhedra library's results.

#include <optional>

#include "core/linear_expression.hpp"

namespace Conjunct_forms {

// The same constraint with its coefficients and constant divided by their greatest
// common divisor (primitive); the form 0 stays as it is.
Formula::conjunct primitive(const Formula::conjunct& c);

// The same constraint with the relation EQUAL, GREATER_EQ or GREATER: e < 0 and
// e <= 0 become -e > 0 and -e >= 0.
Formula::conjunct oriented(const Formula::conjunct& c);

// The constraint made primitive; nothing when it is a constant that holds. Raises
// Projection::Empty_polyhedron when it is a constant that fails.
std::optional<Formula::conjunct> primitive_unless_constant(const Formula::conjunct& c);

// The coefficient of the dimension in e (zero when e has no such term).
Z coefficient_of(const Formula::linear_expression& e, int dimension);

}  // namespace Conjunct_forms
