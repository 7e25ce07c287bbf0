#pragma once
// Quantifier elimination by the method of Ferrante and Rackoff. A real variable x
// is eliminated from a quantifier-free body by trying finitely many test points:
// x at plus and at minus infinity, and the midpoint between every upper and every
// lower bound of x. The body holds for some x exactly when it holds at one of
// them. Works on linear formulas alone, with exact arithmetic.
//
// Inside one elimination, formulas are in negation normal form over linear atoms;
// a literal is e >= 0 or its negation e < 0 (or a Boolean variable). For e =
// c*x + r with c non-zero, the direction of e is the sign of c.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/formula.hpp"
#include "qelim/substitution_walk.hpp"

namespace Ferrante_rackoff {

using Formula::linear_expression;
using Formula::linear_expression_set;
using Formula::linear_formula;
using Formula::q_linear_expression;
using Formula::source_formula;

// Plus: a positive coefficient, x going to plus infinity. Minus: the opposite.
enum class direction { Plus, Minus };

using Unused_quantified_variable = Substitution_walk::Unused_quantified_variable;

direction reverse_direction(direction d);
// The sign of a non-zero c.
direction get_sign(const Z& c);

// The direction of e with respect to dimension x; none when x does not occur in e.
std::optional<direction> direction_of(int x, const linear_expression& e);

// Picks from a literal in which x occurs (negated: e < 0, else e >= 0; dir the
// direction of e) the expression it contributes to a bound set, if any.
using bound_picker =
    std::function<std::optional<linear_expression>(bool negated, const linear_expression& e, direction dir)>;
// The set of the expressions that pick takes from the literals of f in which x
// occurs; Boolean literals and literals without x contribute nothing.
linear_expression_set collect_bounds(int x, const linear_formula& f, const bound_picker& pick);

// Rewrites a literal in which x occurs (negated: e < 0, else e >= 0; dir the
// direction of e).
using literal_rewriter = std::function<linear_formula(bool negated, const linear_expression& e, direction dir)>;
// Maps every literal of f in which x occurs through rewrite and keeps the others,
// rebuilding And and Or normalised. A Boolean literal fails with "propositional".
linear_formula rewrite_literals_with(int x, const linear_formula& f, const literal_rewriter& rewrite);

// f for every large enough x (Plus) or every small enough x (Minus).
linear_formula extract_infinity_part(int x, direction d, const linear_formula& f);
// The lower bounds of x (Plus) or its upper bounds (Minus), each written with a
// coefficient of x of direction d.
linear_expression_set extract_directional_expressions(int x, direction d, const linear_formula& f);
// The point where e vanishes, -r/c, as (1/|c|) times an expression; not normalised.
q_linear_expression constraint_to_expression(int x, const linear_expression& e);
// The midpoint of every pair (upper bound, lower bound); the first pair's comes last.
std::vector<q_linear_expression> midpoints_of_constraints_iter(int x, const linear_expression_set& lower,
                                                               const linear_expression_set& upper);

// The elimination of x from f by its test points.
linear_formula elim_existential_quantifier3(int x, const linear_formula& f);
// The same, distributed over a top-level Or.
linear_formula elim_existential_quantifier2(int x, const linear_formula& f);
// g (without quantifiers) existentially quantified over the named variable.
source_formula elim_existential_quantifier1(const std::string& name, const source_formula& g);
// g with every name eliminated, the last name first. The context is not used.
source_formula elim_existential_quantifier_source(const std::vector<std::string>& names,
                                                  const source_formula& context, const source_formula& g);
// f without quantifiers, innermost first. The context is not used.
source_formula elim_quantifiers_source(const source_formula& context, const source_formula& f);

// The module registers nothing; present for the start-up sequence.
void init();

}  // namespace Ferrante_rackoff
