/*
 * Normalises single linear constraints. It divides a constraint by the gcd of its expression,
 * flips less-than relations into greater-than ones by negating the expression, drops constant
 * constraints that hold, and finds a dimension's coefficient by binary search.
 */
#include "qelim/conjunct_forms.hpp"

#include <algorithm>

#include "core/errors.hpp"
#include "qelim/projection.hpp"

namespace Conjunct_forms {

Formula::conjunct primitive(const Formula::conjunct& c) {
  const Z divisor = Formula::linear_expression_gcd(c.expr);
  // A zero divisor is kept as it is, since dividing by it is undefined. For example, 4x + 6y - 2
  // >= 0 has divisor 2 and becomes 2x + 3y - 1 >= 0.
  if (Z::is_zero(divisor) || Z::equal(divisor, Z::one())) return c;
  return {Formula::linear_expression_divexact(c.expr, divisor), c.rel};
}

Formula::conjunct oriented(const Formula::conjunct& c) {
  switch (c.rel) {
    case Formula::LESS:
      return {Formula::linear_expression_neg(c.expr), Formula::GREATER};
    case Formula::LESS_EQ:
      return {Formula::linear_expression_neg(c.expr), Formula::GREATER_EQ};
    case Formula::UNEQUAL:
      throw Assert_failure("a conjunct never has the relation UNEQUAL");
    default:
      return c;
  }
}

std::optional<Formula::conjunct> primitive_unless_constant(const Formula::conjunct& c) {
  if (!c.expr.is_constant()) return primitive(c);
  // A constant expression's sign alone decides the relation. The empty expression counts as sign
  // 0, so 0 >= 0 is dropped and 0 > 0 empties the polyhedron.
  if (!Formula::sign_satisfies(c.expr.empty() ? 0 : Z::sgn(c.expr[0].coefficient), c.rel))
    throw Projection::Empty_polyhedron();
  return std::nullopt;
}

Z coefficient_of(const Formula::linear_expression& e, int dimension) {
  auto it = std::lower_bound(e.begin(), e.end(), dimension,
                             [](const Formula::linear_term& t, int d) { return t.dimension < d; });
  // lower_bound needs the terms sorted by ascending dimension. An absent dimension gives zero
  // rather than an error.
  return it != e.end() && it->dimension == dimension ? it->coefficient : Z::zero();
}

}  // namespace Conjunct_forms
