#pragma once
// The walk shared by the substitution methods (Ferrante-Rackoff and
// Loos-Weispfenning). It removes quantifiers innermost first, one variable at a
// time, and leaves to the method only the elimination of one dimension from a
// linear formula in negation normal form that is not a disjunction.
//
// Every step takes the next, finer step as a function, so that a method's named
// entry points are this walk with its own steps plugged in.

#include <functional>
#include <string>
#include <vector>

#include "core/formula.hpp"

namespace Substitution_walk {

using Formula::linear_formula;
using Formula::source_formula;

// The variable to eliminate has no dimension in the linearization context of the
// body. Raised and handled inside eliminate_one_variable; it never leaves it.
class Unused_quantified_variable : public Named_error {
 public:
  Unused_quantified_variable() : Named_error("Ferrante_rackoff.Unused_quantified_variable") {}
};

// (names, context, body) to the body with those names eliminated.
using block_eliminator =
    std::function<source_formula(const std::vector<std::string>&, const source_formula&, const source_formula&)>;
// (name, body without quantifiers) to a formula without that variable.
using variable_eliminator = std::function<source_formula(const std::string&, const source_formula&)>;
// (dimension x, linear formula in negation normal form) to a formula without x.
using linear_eliminator = std::function<linear_formula(int, const linear_formula&)>;

// Rebuilds f bottom-up with plain nodes; each quantifier block is handed, with its
// walked body, to eliminate_block. Forall is read as not-exists-not. The parts of
// an Ite are walked else, then, condition.
source_formula eliminate_quantifiers(const source_formula& context, const source_formula& f,
                                     const block_eliminator& eliminate_block);

// Eliminates the names of a block from g, the last name first; g itself when
// there are none.
source_formula eliminate_names_last_first(const std::vector<std::string>& names, const source_formula& g,
                                          const variable_eliminator& eliminate_one);

// Linearizes g in a fresh context and puts it into negation normal form. When the
// name has no dimension there, that formula comes back unlinearized (the
// quantifier is dropped); otherwise its dimension is eliminated by
// eliminate_linear and the result unlinearized.
source_formula eliminate_one_variable(const std::string& name, const source_formula& g,
                                      const linear_eliminator& eliminate_linear);

// Distributes the elimination over a top-level Or, nested ones included; any other
// formula goes to eliminate_disjunct.
linear_formula eliminate_per_disjunct(int x, const linear_formula& f, const linear_eliminator& eliminate_disjunct);

// The disjunction of a list: sorted, merged, flattened, constants folded.
linear_formula disjunction(linear_formula::list l);

}  // namespace Substitution_walk
