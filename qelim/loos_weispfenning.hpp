#pragma once
// Quantifier elimination by the virtual substitution of Loos and Weispfenning. A
// real variable x is eliminated from a quantifier-free body by trying x at plus
// and minus infinity, at the root of every weak bound of direction d, and just
// past the root of every strict bound of direction d (the root plus an
// infinitesimal epsilon for d = Plus, minus it for Minus). The walk, the infinity
// parts and the roots are those of the Ferrante-Rackoff method.

#include <string>
#include <vector>

#include "qelim/ferrante_rackoff.hpp"

namespace Loos_weispfenning {

using Ferrante_rackoff::constraint_to_expression;
using Ferrante_rackoff::direction;
using Ferrante_rackoff::extract_infinity_part;
using Ferrante_rackoff::get_sign;
using Formula::linear_expression_set;
using Formula::linear_formula;
using Formula::q_linear_expression;
using Formula::source_formula;

// W: e for every literal e >= 0 in which x occurs with direction d.
linear_expression_set extract_wide_directional_expressions(int x, direction d, const linear_formula& f);
// S: e itself for every literal e < 0 in which x occurs with the other direction.
linear_expression_set extract_strict_directional_expressions(int x, direction d, const linear_formula& f);
// f at x = t + epsilon (d = Plus) or t - epsilon (d = Minus), for every small
// enough epsilon > 0. A Boolean literal fails with "propositional".
linear_formula epsilon_substitution(int x, const q_linear_expression& t, direction d, const linear_formula& f);

// The elimination of x from f by its test points.
linear_formula elim_existential_quantifier3(direction d, int x, const linear_formula& f);
// The same, distributed over a top-level Or.
linear_formula elim_existential_quantifier2(direction d, int x, const linear_formula& f);
// g (without quantifiers) existentially quantified over the named variable.
source_formula elim_existential_quantifier1(direction d, const std::string& name, const source_formula& g);
// g with every name eliminated, the last name first. The context is not used.
source_formula elim_existential_quantifier_source(direction d, const std::vector<std::string>& names,
                                                  const source_formula& context, const source_formula& g);
// f without quantifiers, innermost first, with lower bounds (Plus). The context is
// not used.
source_formula elim_quantifiers_source(const source_formula& context, const source_formula& f);

// The module registers nothing; present for the start-up sequence.
void init();

}  // namespace Loos_weispfenning
