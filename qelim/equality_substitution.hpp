#pragma once
// The first step of projection by elimination: eliminated variables that occur in
// an equality are solved from it and substituted away, which is exact and makes
// no constraint more.

#include "qelim/projection.hpp"

namespace Equality_substitution {

// While an equality of the list (whose relations are EQUAL, GREATER_EQ and GREATER)
// contains a dimension at or above kept_dimensions, that dimension is solved from
// it and substituted into the other constraints, and the equality goes. The result
// has the same solutions projected on the other dimensions, and no equality over an
// eliminated dimension; its constraints are primitive.
Projection::conjunct_list substitute_eliminated(const Projection::conjunct_list& constraints, int kept_dimensions);

}  // namespace Equality_substitution
