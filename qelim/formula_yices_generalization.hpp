#pragma once
// Model generalisation: from one model of f and g, a short conjunction of linear
// constraints (a region) that holds in the model and that, under f, implies g.
//
// The candidates are the sign conditions of the linear atoms of g under the model
// and the values of the Boolean variables of f and g in it; a minimal-subset
// search keeps those that are needed for the implication. The Boolean values are
// part of the region because the linear atoms alone do not imply g when g depends
// on a Boolean variable.

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "core/linear_expression.hpp"
#include "core/linearization.hpp"
#include "qelim/formula_yices_translation.hpp"
#include "solver/ml_yices.hpp"

namespace Formula_yices {

// The settings read by the generalisation; registered by Formula_yices::init().
extern bool minimize_generalized1;
extern bool minimize_generalized2;
extern bool qelim_trace;
extern bool show_conjunction_sizes;

// A Boolean variable fixed to a value.
struct boolean_literal {
  std::string name;
  bool value;
};

// A region: the conjunction of its constraints and its Boolean literals.
struct region {
  std::vector<Formula::conjunct> constraints;
  std::vector<boolean_literal> booleans;
};
// A region found around one model.
using generalized_model = region;

// The two solver contexts of one elimination problem over g under f: positive
// holds f and g, negative holds f and not g. boolean_variables are the Boolean
// variables of f and g, ascending, each once.
struct dual_context {
  Formula::linear_formula g;
  linear_translate_context positive;
  linear_translate_context negative;
  std::vector<std::string> boolean_variables;
  // Their declarations in the positive context, in the same order.
  std::vector<Yices::var_decl> positive_boolean_decls;
};

// f and g over the dimensions of ctx; the negative context is made first.
dual_context mk_dual_context(const Formula::linearization_context& ctx, const Formula::linear_formula& f,
                             const Formula::linear_formula& g);

// Nothing when the positive context is unsatisfiable, else the generalisation of
// its model. Fails with "undecidable model???" on an unknown answer.
std::optional<generalized_model> get_a_generalized_model(const Formula::linearization_context& ctx, dual_context& d);

// The generalisation of a model whose real values are m and whose Boolean
// variables have the values booleans.
generalized_model generalize_model(const Formula::linearization_context& ctx, dual_context& d, const smt_model& m,
                                   const std::vector<boolean_literal>& booleans);

// The sign conditions of the linear atoms of d.g under m: (e, GREATER_EQ) where e
// is not negative, (e, LESS) where it is, in ascending order of e.
std::vector<Formula::conjunct> generalize_model1(const dual_context& d, const smt_model& m);

// The values of the variables of d.boolean_variables in the positive context's
// model; to be read right after the check that made that model.
std::vector<boolean_literal> read_boolean_values(const dual_context& d);

// One candidate of the minimal-subset search.
using region_literal = std::variant<Formula::conjunct, boolean_literal>;

// A sub-region of candidates that still implies g under f, by the current
// "minimize" and "sort-atoms" settings; the Boolean literals are examined before
// the sign conditions.
generalized_model generalize_model2(linear_translate_context& negative, const generalized_model& candidates);

// True when the context's assertions and t are satisfiable; the test runs in its
// own scope. Fails with "unknown in test_coherence" on an unknown answer.
bool test_coherence(linear_translate_context& tc, Yices::expr t);
// The same, given the answer of the check just made.
bool coherent_after_check(Yices::lbool answer);

// One conjunct as a linear formula (EQUAL gives an And of two atoms).
Formula::linear_formula conjunct_to_atomic(const Formula::conjunct& c);
// The list with every And element replaced by its operands (one level).
std::vector<Formula::linear_formula> merge_and(const std::vector<Formula::linear_formula>& formulas);
// And of the conjuncts' formulas, EQUAL split in two, sorted stably by the
// structural order; duplicates are kept and a single element is not unwrapped.
Formula::linear_formula conjuncts_to_conjunction(const std::vector<Formula::conjunct>& conjuncts);
// The same for a region: its Boolean literals are sorted in among the constraints.
Formula::linear_formula region_to_conjunction(const region& r);
Formula::linear_formula boolean_literal_formula(const boolean_literal& literal);

// LESS_EQ and LESS conjuncts rewritten as GREATER_EQ and GREATER of the opposite
// expression; the others unchanged.
std::vector<Formula::conjunct> normalize_conjuncts(const std::vector<Formula::conjunct>& conjuncts);

// "name = value" for every dimension of ctx in order, separated by ", ".
void print_model(std::ostream& out, const Formula::linearization_context& ctx, const smt_model& m);

}  // namespace Formula_yices
