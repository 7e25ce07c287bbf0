#include "qelim/equality_substitution.hpp"

#include <optional>

#include "qelim/conjunct_forms.hpp"

namespace Equality_substitution {
namespace {

using Formula::conjunct;
using Projection::conjunct_list;

struct pivot {
  std::size_t equality;  // index in the list
  int dimension;
};

// The eliminated dimension with the smallest coefficient in absolute value, if any.
std::optional<int> eliminated_dimension_of(const conjunct& c, int kept_dimensions) {
  std::optional<int> best;
  Z best_size;
  for (const Formula::linear_term& term : c.expr) {
    if (term.dimension < kept_dimensions) continue;
    const Z size = Z::abs(term.coefficient);
    if (!best || size < best_size) {
      best = term.dimension;
      best_size = size;
    }
  }
  return best;
}

// Among the equalities over an eliminated dimension, the one with the fewest terms
// (the first of those), so that the substitution lengthens the others least.
std::optional<pivot> next_pivot(const conjunct_list& constraints, int kept_dimensions) {
  std::optional<pivot> best;
  for (std::size_t i = 0; i < constraints.size(); ++i) {
    if (constraints[i].rel != Formula::EQUAL) continue;
    if (best && constraints[i].expr.size() >= constraints[best->equality].expr.size()) continue;
    if (std::optional<int> dimension = eliminated_dimension_of(constraints[i], kept_dimensions))
      best = pivot{i, *dimension};
  }
  return best;
}

// c with the dimension replaced by its value from equality = 0: |a| c - sgn(a) b
// equality, where a and b are the dimension's coefficients in equality and c. The
// factor |a| is positive, so the relation stays.
conjunct substituted(const conjunct& c, const conjunct& equality, int dimension) {
  const Z b = Conjunct_forms::coefficient_of(c.expr, dimension);
  if (Z::is_zero(b)) return c;
  const Z a = Conjunct_forms::coefficient_of(equality.expr, dimension);
  const Z factor = Z::sgn(a) > 0 ? Z::neg(b) : b;
  return {Formula::multiply_add_linear_expressions(Z::abs(a), factor, c.expr, equality.expr), c.rel};
}

void add_unless_constant(conjunct_list& list, const conjunct& c) {
  if (std::optional<conjunct> kept = Conjunct_forms::primitive_unless_constant(c)) list.push_back(std::move(*kept));
}

}  // namespace

conjunct_list substitute_eliminated(const conjunct_list& constraints, int kept_dimensions) {
  conjunct_list current;
  for (const conjunct& c : constraints) add_unless_constant(current, c);
  while (std::optional<pivot> p = next_pivot(current, kept_dimensions)) {
    const conjunct equality = current[p->equality];
    conjunct_list next;
    next.reserve(current.size() - 1);
    for (std::size_t i = 0; i < current.size(); ++i)
      if (i != p->equality) add_unless_constant(next, substituted(current[i], equality, p->dimension));
    current = std::move(next);
  }
  return current;
}

}  // namespace Equality_substitution
