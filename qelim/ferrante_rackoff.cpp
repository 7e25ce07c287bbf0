/*
 * Eliminates existentially quantified real variables by test points. Bounds on the variable are
 * gathered from the literals of the negation-normal body. The body is then instantiated far out in
 * both directions and at the midpoint of every upper and lower bound pair, and the disjunction of
 * these instances replaces the quantifier. The layered elim_existential_quantifier functions walk
 * over the names (last first), then over one name, then over top-level disjuncts, and finally over
 * the test points of one disjunct. collect_bounds and rewrite_literals_with are the two literal
 * traversals those steps share.
 */
#include "qelim/ferrante_rackoff.hpp"

#include <algorithm>

namespace Ferrante_rackoff {

using Formula::Kind;
using Formula::linear_atomic;

namespace {

// The coefficient of dimension x in e, or null when x does not occur in e.
const Z* coefficient_of(int x, const linear_expression& e) {
  // Linear scan. The pointer refers into e and is valid only while e lives.
  for (const Formula::linear_term& t : e)
    if (t.dimension == x) return &t.coefficient;
  return nullptr;
}

const linear_atomic& atom_of_literal(const linear_formula& literal) {
  // Both e >= 0 and its negation e < 0 are read through the same atom e. The polarity is taken
  // separately from literal.is(Kind::Not).
  return literal.is(Kind::Not) ? literal.negated().atom() : literal.atom();
}

}  // namespace

direction reverse_direction(direction d) { return d == direction::Plus ? direction::Minus : direction::Plus; }

direction get_sign(const Z& c) {
  int sign = Z::sgn(c);
  // Zero has no direction. direction_of reaches here only for a term stored in e.
  if (sign == 0) throw Assert_failure("get_sign of zero");
  return sign > 0 ? direction::Plus : direction::Minus;
}

std::optional<direction> direction_of(int x, const linear_expression& e) {
  const Z* c = coefficient_of(x, e);
  if (!c) return std::nullopt;
  return get_sign(*c);
}

linear_expression_set collect_bounds(int x, const linear_formula& f, const bound_picker& pick) {
  auto step = [&](const linear_formula& literal, linear_expression_set bounds) {
    const linear_atomic& a = atom_of_literal(literal);
    // Boolean atoms add no bound here, whereas rewrite_literals_with rejects them.
    if (a.is_propositional()) return bounds;
    std::optional<direction> dir = direction_of(x, a.expression());
    if (!dir) return bounds;
    // For x as dimension 0 and e = 2x - y, dir is Plus. The picker then decides from polarity and
    // dir whether e yields a bound.
    if (auto bound = pick(literal.is(Kind::Not), a.expression(), *dir)) bounds.insert(*bound);
    return bounds;
  };
  return Formula::nnf_atomic_formula_fold(step, f, linear_expression_set());
}

linear_formula rewrite_literals_with(int x, const linear_formula& f, const literal_rewriter& rewrite) {
  auto literal_mapper = [&](bool negated) {
    // negated is captured by value because the returned lambda outlives this call. x and rewrite
    // are captured by reference and stay valid while map(f) runs below.
    return [&, negated](const linear_atomic& a) {
      if (a.is_propositional()) throw Failure("propositional");
      std::optional<direction> dir = direction_of(x, a.expression());
      if (dir) return rewrite(negated, a.expression(), *dir);
      linear_formula kept = linear_formula::Atomic(a);
      return negated ? linear_formula::Not(kept) : kept;
    };
  };
  // The first mapper handles atoms that occur positively, the second handles atoms under a Not.
  auto map = Formula::map_atomic_nnf_unquantifier_formula<linear_atomic, linear_atomic>(literal_mapper(false),
                                                                                        literal_mapper(true));
  return map(f);
}

linear_formula extract_infinity_part(int x, direction d, const linear_formula& f) {
  return rewrite_literals_with(x, f, [d](bool negated, const linear_expression&, direction dir) {
    // e >= 0 holds far out in the direction of e; e < 0 far out in the other one.
    bool holds = negated ? dir == reverse_direction(d) : dir == d;
    return holds ? linear_formula::True() : linear_formula::False();
  });
}

linear_expression_set extract_directional_expressions(int x, direction d, const linear_formula& f) {
  return collect_bounds(x, f, [d](bool negated, const linear_expression& e, direction dir) {
    std::optional<linear_expression> bound;
    // For d Plus, e >= 0 with a positive coefficient of x is a lower bound. So is e < 0 with a
    // negative coefficient, which is stored negated so that x's coefficient again has direction d.
    // For example, -x + 5 < 0 gives x - 5.
    if (!negated && dir == d) bound = e;
    if (negated && dir != d) bound = Formula::linear_expression_neg(e);
    return bound;
  });
}

q_linear_expression constraint_to_expression(int x, const linear_expression& e) {
  const Z* c = coefficient_of(x, e);
  if (!c) throw Assert_failure("constraint_to_expression without the variable");
  linear_expression rest = Formula::filter_out_from_linear_expression(x, e);
  // For e = c*x + r the root is -r/c. With c = -2 and r = 4 the result is {4, 1, 2}, which is 2.
  // With c = 3 and r = -6 it is {6, 1, 3}, which is also 2.
  if (Z::sgn(*c) < 0) return {rest, Z::one(), Z::neg(*c)};
  return {Formula::linear_expression_neg(rest), Z::one(), *c};
}

std::vector<q_linear_expression> midpoints_of_constraints_iter(int x, const linear_expression_set& lower,
                                                               const linear_expression_set& upper) {
  std::vector<q_linear_expression> midpoints;
  midpoints.reserve(lower.size() * upper.size());
  for (const linear_expression& u : upper) {
    for (const linear_expression& l : lower) {
      q_linear_expression sum =
          Formula::q_linear_expression_add(constraint_to_expression(x, u), constraint_to_expression(x, l));
      // Halving the sum of the two roots, by doubling its denominator, gives their mean. reduce
      // then normalises that fraction.
      midpoints.push_back(Formula::q_linear_expression_reduce(sum.expr, sum.num, Z::add(sum.den, sum.den)));
    }
  }
  std::reverse(midpoints.begin(), midpoints.end());
  return midpoints;
}

linear_formula elim_existential_quantifier3(int x, const linear_formula& f) {
  linear_expression_set lower = extract_directional_expressions(x, direction::Plus, f);
  linear_expression_set upper = extract_directional_expressions(x, direction::Minus, f);
  linear_formula::list test_results{extract_infinity_part(x, direction::Plus, f),
                                    extract_infinity_part(x, direction::Minus, f)};
  // Every lower/upper pair is tried, so the disjunction grows with the product of the set sizes.
  // Without bounds on one side only the two infinity parts remain.
  for (const q_linear_expression& m : midpoints_of_constraints_iter(x, lower, upper))
    test_results.push_back(Formula::substitute_in_nnf_linear_formula(x, m, f));
  return Substitution_walk::disjunction(std::move(test_results));
}

linear_formula elim_existential_quantifier2(int x, const linear_formula& f) {
  return Substitution_walk::eliminate_per_disjunct(x, f, elim_existential_quantifier3);
}

source_formula elim_existential_quantifier1(const std::string& name, const source_formula& g) {
  return Substitution_walk::eliminate_one_variable(name, g, elim_existential_quantifier2);
}

source_formula elim_existential_quantifier_source(const std::vector<std::string>& names,
                                                  const source_formula& /*context*/, const source_formula& g) {
  return Substitution_walk::eliminate_names_last_first(names, g, elim_existential_quantifier1);
}

source_formula elim_quantifiers_source(const source_formula& context, const source_formula& f) {
  return Substitution_walk::eliminate_quantifiers(context, f, elim_existential_quantifier_source);
}

void init() {}

}  // namespace Ferrante_rackoff
