#pragma once
// Quantifier elimination for prenex formulas whose quantifier blocks alternate.
//
// Every block is a level with a solver context of its own, and models are searched
// for level by level, from the outermost block inwards. A level looks for a point
// of its outer variables at which the levels inside it find nothing; each answer
// of a deeper level is a region, which the level projects onto its outer variables
// and blocks. The innermost level generalises models of the matrix; every level
// above it generalises its own models by the sign conditions of the atoms that its
// solver context has seen. The first block is always universal, so the regions
// that the outermost level returns are where the formula holds, and their
// disjunction is the result.
//
// The dimensions are shared by all levels: the free variables of the context and
// of the formula in ascending order, then the variables of every block in prefix
// order.

#include <optional>
#include <string>
#include <vector>

#include "core/formula.hpp"
#include "qelim/formula_yices_generalization.hpp"
#include "qelim/formula_yices_translation.hpp"

namespace Algo2_yices {

using Formula::conjunct;
using Formula::linear_formula;
using Formula::linearization_context;
using Formula::source_formula;
using Formula_yices::dual_context;
using Formula_yices::linear_translate_context;
using conjunct_list = std::vector<conjunct>;

// One quantifier block: the number of its variables, and a solver context that
// declares every dimension and holds the context formula and the level's blocking
// clauses.
struct quantifier_level {
  int variables;
  linear_translate_context translation;
};

// A level and the levels inside it, innermost last; empty below the innermost.
class level_list {
 public:
  level_list(quantifier_level* first, quantifier_level* end) : first_(first), end_(end) {}
  explicit level_list(std::vector<quantifier_level>& levels)
      : level_list(levels.data(), levels.data() + levels.size()) {}

  bool empty() const { return first_ == end_; }
  quantifier_level& current() const { return *first_; }
  level_list deeper() const { return level_list(first_ + 1, end_); }

 private:
  quantifier_level* first_;
  quantifier_level* end_;
};

// context ∧ φ without quantifiers: φ is read as a universal block without
// variables in front of its prefix unless it starts with Forall. Fails with
// Formula.Quantified for a quantifier under a connective, "bad phase" for two
// blocks of one kind in a row, and "propositional" for a Boolean variable in the
// matrix, or in the context once the outermost level finds a model. The result is
// a disjunction of conjunctions over the free variables, not simplified.
source_formula eliminate(const source_formula& context, const source_formula& f);
// The same for a formula that starts with Forall.
source_formula eliminate_sub(const source_formula& context, const source_formula& f);

// f without its leading quantifiers, whatever their kinds; Formula.Quantified for
// a quantifier left under a connective.
source_formula without_quantifiers(const source_formula& f);

// The variable lists of the leading quantifiers, outermost first, for a prefix that
// starts with a universal block (forall phase) or an existential one (exists
// phase). The kinds must alternate: a block of the kind just seen fails with
// "bad phase". The list ends at the first formula that is not a quantifier.
std::vector<std::vector<std::string>> extract_quantifiers_blocks_forall_phase(const source_formula& f);
std::vector<std::vector<std::string>> extract_quantifiers_blocks_exists_phase(const source_formula& f);

// Dimension i is names[i]; a name given several dimensions is looked up at its
// last one, and its earlier dimensions are never referred to.
linearization_context linearization_context_from_array(const std::vector<std::string>& names);

// The regions where the formula holds, the newest first: the outermost level's
// answers, each blocked there before the next is searched for. free_count is the
// number of free variables.
std::vector<conjunct_list> elim_to_dnf(const linearization_context& ctx, int free_count, dual_context& d,
                                       level_list levels);

// Under the assumptions, a region of the dimensions up to the current level's at
// which the levels inside find nothing; nothing when every point of the current
// level is covered by their answers. Below the innermost level: a generalised
// model of the matrix under the assumptions, or nothing. outer_count is the number
// of dimensions outside the current level (free variables and outer blocks).
std::optional<conjunct_list> find_model(const linearization_context& ctx, int outer_count, dual_context& d,
                                        level_list levels, const conjunct_list& assumptions);

// Whether find_model would give a region under these candidates: the test of the
// minimal-subset search at a level (a list passes when this is false). The
// blocking clauses that it asserts into the levels stay there.
bool is_satisfiable(const linearization_context& ctx, int outer_count, dual_context& d, level_list levels,
                    const conjunct_list& candidates);

// The sign conditions under m of every atom cached in tc, in the reverse of the
// cache's iteration order: (e, GREATER_EQ) where e is not negative, (e, LESS)
// where it is. A Boolean variable fails with "propositional".
conjunct_list simple_generalize_model(const linear_translate_context& tc, const Formula_yices::smt_model& m);

// Asserts f, for good, into the outermost level's solver context.
void add_blocking_to_root(level_list levels, const linear_formula& f);

// The module registers nothing; present for the start-up sequence.
void init();

}  // namespace Algo2_yices
