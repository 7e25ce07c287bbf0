#pragma once
// Model-based quantifier elimination (the action qelim-q), modulo a context
// formula f. Blocks are eliminated from the innermost outwards; a universal block
// is not-exists-not. A block Exists (vs, g) becomes a disjunction of regions over
// the kept variables: the solver gives a model of f and g, the model is
// generalised to a region implying g under f, the region is projected onto the
// kept variables and blocked, until no model is left.

#include <string>
#include <utility>
#include <vector>

#include "core/formula.hpp"
#include "qelim/formula_yices_generalization.hpp"

namespace Formula_yices {

// The settings of the elimination loop and of the full simplification; the
// generalisation's own four are declared with it.
extern bool full_simplify;
extern bool block_projected_model;
extern bool add_blocking_to_g;

// The action's value before the driver's simplification: with full_simplify the
// result is further reduced as a disjunction of conjunctions.
Formula::source_formula reduce(const Formula::source_formula& f, const Formula::source_formula& phi);

// phi without quantifiers, equivalent to it under f. The formula is rebuilt with
// the plain constructors; operands are done first to last, the parts of an Ite
// else, then, condition, and every block after its body.
Formula::source_formula elim_quantifiers_source(const Formula::source_formula& f, const Formula::source_formula& phi);

// Exists (vs, g) under f, for a quantifier-free g, as a disjunction of conjunctions.
Formula::source_formula elim_existential_quantifier_source(const std::vector<std::string>& vs,
                                                           const Formula::source_formula& f,
                                                           const Formula::source_formula& g);

// The dimensions of a block: the real variables of the formula that vs does not
// bind, ascending, then those it binds, ascending. Returns the number of the
// former and the context.
std::pair<int, Formula::linearization_context> prepare_projection_linearization_context(
    const std::vector<std::string>& vs, const Formula::source_formula& formula);

// The block over dimensions k and above of ctx, as Or of one And per projected region.
Formula::linear_formula elim_existential_quantifier_linear(const Formula::linearization_context& ctx,
                                                           const Formula::linear_formula& f, int k,
                                                           const Formula::linear_formula& g);

// The enumeration loop: the projected regions, the newest first. A single empty
// region when f implies g.
std::vector<region> get_all_projected_models(const Formula::linearization_context& ctx, dual_context& d, int k);

// True when f and not g have no model (in the negative context's current state).
// Fails with "undecidable in is_always_true" on an unknown answer.
bool is_always_true(dual_context& d);
// The same, given the answer of the check just made.
bool always_true_after_check(Yices::lbool answer);

// Asserts not b into the positive context, and into the negative one too under
// add_blocking_to_g.
void add_blocking_clause(dual_context& d, const Formula::linear_formula& b);

// Full simplification: the result as a disjunction of minimised conjunctions,
// then reduction steps while they shrink it.
Formula::source_formula reduce_dnf_source_formula(const Formula::source_formula& f, const Formula::source_formula& phi);
Formula::source_formula reduce_source_dnf(const Formula::source_formula& f, const Formula::source_formula& g);
// The disjunction-of-conjunctions form of the negation of that form of Not g.
Formula::source_formula reduction_step(const Formula::source_formula& f, const Formula::source_formula& g);

// Registers the seven Boolean settings of the model-based methods.
void init();

}  // namespace Formula_yices
