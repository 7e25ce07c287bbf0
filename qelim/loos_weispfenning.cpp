#include "qelim/loos_weispfenning.hpp"

#include "qelim/substitution_walk.hpp"

namespace Loos_weispfenning {

using Formula::linear_expression;

linear_expression_set extract_wide_directional_expressions(int x, direction d, const linear_formula& f) {
  return Ferrante_rackoff::collect_bounds(x, f, [d](bool negated, const linear_expression& e, direction dir) {
    return !negated && dir == d ? std::optional<linear_expression>(e) : std::nullopt;
  });
}

linear_expression_set extract_strict_directional_expressions(int x, direction d, const linear_formula& f) {
  return Ferrante_rackoff::collect_bounds(x, f, [d](bool negated, const linear_expression& e, direction dir) {
    return negated && dir != d ? std::optional<linear_expression>(e) : std::nullopt;
  });
}

linear_formula epsilon_substitution(int x, const q_linear_expression& t, direction d, const linear_formula& f) {
  return Ferrante_rackoff::rewrite_literals_with(x, f, [&](bool negated, const linear_expression& e, direction dir) {
    // s is a positive multiple of e at t. Shifting x by epsilon towards d raises e
    // when its direction is d and lowers it otherwise, so e >= 0 holds just past t
    // exactly when s >= 0 in the first case and s > 0 in the second.
    linear_expression s =
        Formula::substitute_in_q_linear_expression(x, t, {e, Z::one(), Z::one()}).expr;
    linear_expression minus_s = Formula::linear_expression_neg(s);
    if (dir == d) return negated ? Formula::gen_less(s) : Formula::gen_greater_eq(s);
    return negated ? Formula::gen_greater_eq(minus_s) : Formula::gen_less(minus_s);
  });
}

linear_formula elim_existential_quantifier3(direction d, int x, const linear_formula& f) {
  linear_formula at_plus_infinity = extract_infinity_part(x, direction::Plus, f);
  linear_formula at_minus_infinity = extract_infinity_part(x, direction::Minus, f);
  linear_expression_set weak = extract_wide_directional_expressions(x, d, f);
  linear_expression_set strict = extract_strict_directional_expressions(x, d, f);

  linear_formula::list at_weak_roots;
  for (const linear_expression& w : weak)
    at_weak_roots.push_back(Formula::substitute_in_nnf_linear_formula(x, constraint_to_expression(x, w), f));

  linear_formula::list inner{at_plus_infinity, at_minus_infinity};
  for (const linear_expression& s : strict)
    inner.push_back(epsilon_substitution(x, constraint_to_expression(x, s), d, f));

  // The inner disjunction is built first and then joined with the weak roots as
  // one operand, whose own operands are spliced in without being merged again.
  linear_formula::list outer{Substitution_walk::disjunction(std::move(inner))};
  outer.insert(outer.end(), at_weak_roots.begin(), at_weak_roots.end());
  return Substitution_walk::disjunction(std::move(outer));
}

linear_formula elim_existential_quantifier2(direction d, int x, const linear_formula& f) {
  return Substitution_walk::eliminate_per_disjunct(
      x, f, [d](int y, const linear_formula& g) { return elim_existential_quantifier3(d, y, g); });
}

source_formula elim_existential_quantifier1(direction d, const std::string& name, const source_formula& g) {
  return Substitution_walk::eliminate_one_variable(
      name, g, [d](int x, const linear_formula& f) { return elim_existential_quantifier2(d, x, f); });
}

source_formula elim_existential_quantifier_source(direction d, const std::vector<std::string>& names,
                                                  const source_formula& /*context*/, const source_formula& g) {
  return Substitution_walk::eliminate_names_last_first(
      names, g, [d](const std::string& name, const source_formula& h) { return elim_existential_quantifier1(d, name, h); });
}

source_formula elim_quantifiers_source(const source_formula& context, const source_formula& f) {
  return Substitution_walk::eliminate_quantifiers(
      context, f, [](const std::vector<std::string>& names, const source_formula& ctx, const source_formula& body) {
        return elim_existential_quantifier_source(direction::Plus, names, ctx, body);
      });
}

void init() {}

}  // namespace Loos_weispfenning
