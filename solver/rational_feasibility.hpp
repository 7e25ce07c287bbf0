#pragma once
// Exact feasibility of conjunctions of linear constraints over the reals, asked of
// a Z3 context that belongs to this module alone: nothing asked here reaches the
// solver contexts of the elimination methods or changes their models.

#include <cstddef>
#include <vector>

#include "core/linear_expression.hpp"

namespace Rational_feasibility {

using conjunct_list = std::vector<Formula::conjunct>;

// The constraints of the list from first_tested on are tested in list order; each
// one that the other constraints still kept imply is dropped (it is implied
// exactly when they together with its negation have no solution). The constraints
// before first_tested are always kept. Returns, for each constraint of the list,
// whether it is kept; the kept ones have the same solutions as the whole list.
std::vector<bool> kept_after_dropping_implied(const conjunct_list& constraints, std::size_t first_tested);

}  // namespace Rational_feasibility
