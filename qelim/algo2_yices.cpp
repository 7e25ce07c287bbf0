#include "qelim/algo2_yices.hpp"

#include <algorithm>

#include "qelim/minimal.hpp"
#include "qelim/projection.hpp"

namespace Algo2_yices {

using Formula::Kind;
using Formula_yices::smt_model;
using block_list = std::vector<std::vector<std::string>>;

namespace {

void assert_formula(linear_translate_context& tc, const linear_formula& f) {
  Yices::ml_yices_assert_expr(tc.solver_context(), Formula_yices::translate_linear_formula(tc, f));
}

linear_formula negated_conjunction(const conjunct_list& region) {
  return linear_formula::Not(Formula_yices::conjuncts_to_conjunction(region));
}

// The result of check, run on tc's solver context with the conjunction of the
// assumptions asserted in a scope of its own, which is closed again afterwards.
template <class Check>
auto check_under(linear_translate_context& tc, const conjunct_list& assumptions, Check check) {
  Yices::ml_yices_push(tc.solver_context());
  assert_formula(tc, Formula_yices::conjuncts_to_conjunction(assumptions));
  auto result = check();
  Yices::ml_yices_pop(tc.solver_context());
  return result;
}

std::optional<smt_model> solve_under(linear_translate_context& tc, const conjunct_list& assumptions) {
  return check_under(tc, assumptions, [&] { return Formula_yices::linear_solve(tc); });
}

// Excludes from a level, for good, every outer point at which some values of the
// level's own and deeper variables lie in the region that a deeper level answered.
void block_projection(linear_translate_context& tc, const conjunct_list& region, int outer_count) {
  assert_formula(tc, negated_conjunction(Projection::project_minimize_constraints(region, outer_count)));
}

// Below the innermost level: a generalised model of the context and the matrix
// under the assumptions.
std::optional<conjunct_list> generalized_model_of_matrix(const linearization_context& ctx, dual_context& d,
                                                         const conjunct_list& assumptions) {
  std::optional<Formula_yices::generalized_model> model =
      check_under(d.positive, assumptions, [&] { return Formula_yices::get_a_generalized_model(ctx, d); });
  if (!model) return std::nullopt;
  // The matrix and the context hold no Boolean variable once the levels have found
  // a model, so a region is its linear constraints alone.
  if (!model->booleans.empty()) throw Assert_failure("Boolean literals in a region of alternating blocks");
  return model->constraints;
}

bool matrix_satisfiable_under(dual_context& d, const conjunct_list& candidates) {
  const Yices::lbool answer =
      check_under(d.positive, candidates, [&] { return Yices::ml_yices_check(d.positive.solver_context()); });
  if (answer == Yices::lbool::LUnknown) throw Failure("undecidable model???");
  return answer == Yices::lbool::LTrue;
}

// The search of one level under the assumptions: its models are taken one by one,
// and each model's sign conditions are handed to the deeper levels; an answer of
// theirs is blocked and the search goes on. Gives the sign conditions of the first
// model for which the deeper levels find nothing, or nothing when the level runs
// out of models.
std::optional<conjunct_list> find_uncovered_model(const linearization_context& ctx, int outer_count,
                                                  dual_context& d, level_list levels,
                                                  const conjunct_list& assumptions) {
  quantifier_level& level = levels.current();
  while (std::optional<smt_model> model = solve_under(level.translation, assumptions)) {
    conjunct_list signs = simple_generalize_model(level.translation, *model);
    std::optional<conjunct_list> answer =
        find_model(ctx, outer_count + level.variables, d, levels.deeper(), signs);
    if (!answer) return signs;
    block_projection(level.translation, *answer, outer_count);
  }
  return std::nullopt;
}

// The sign conditions of an uncovered model, shortened to a list under which the
// deeper levels still find nothing.
conjunct_list shorten_uncovered_model(const linearization_context& ctx, int deeper_outer_count, dual_context& d,
                                      level_list deeper, const conjunct_list& signs) {
  auto covered = [&](const conjunct_list& candidates) {
    return !is_satisfiable(ctx, deeper_outer_count, d, deeper, candidates);
  };
  return Minimal::generalize(covered, {}, signs);
}

// The variable lists of an alternating prefix whose first block has the kind
// expected.
block_list extract_alternating_blocks(const source_formula& f, Kind expected) {
  block_list blocks;
  for (const source_formula* g = &f; g->is(Kind::Exists) || g->is(Kind::Forall); g = &g->body()) {
    if (!g->is(expected)) throw Failure("bad phase");
    blocks.push_back(g->variables());
    expected = expected == Kind::Forall ? Kind::Exists : Kind::Forall;
  }
  return blocks;
}

Formula::stringset free_variables(const source_formula& context, const source_formula& f) {
  return Formula::collect_free_variables_in_formula({}, Formula::collect_free_variables_in_formula({}, {}, context),
                                                    f);
}

std::vector<std::string> dimension_array(const Formula::stringset& free, const block_list& blocks) {
  std::vector<std::string> names(free.begin(), free.end());
  for (const std::vector<std::string>& block : blocks) names.insert(names.end(), block.begin(), block.end());
  return names;
}

// The regions of the models are built from linear atoms alone, so they cannot
// describe a matrix that depends on a Boolean variable.
void reject_boolean_variables(const source_formula& matrix) {
  auto is_boolean = [](const Formula::source_atomic& atom, bool seen) { return seen || atom.is_propositional(); };
  if (Formula::atomic_formula_fold(is_boolean, matrix, false)) throw Failure("propositional");
}

std::vector<quantifier_level> make_levels(const linearization_context& ctx, const block_list& blocks,
                                          const linear_formula& context) {
  std::vector<quantifier_level> levels;
  levels.reserve(blocks.size());
  for (const std::vector<std::string>& block : blocks) {
    levels.push_back({static_cast<int>(block.size()),
                      Formula_yices::mk_linear_translate_context(Yices::ml_yices_mk_context(), ctx)});
    assert_formula(levels.back().translation, context);
  }
  return levels;
}

linear_formula disjunction_of_regions(const std::vector<conjunct_list>& regions) {
  linear_formula::list disjuncts;
  disjuncts.reserve(regions.size());
  for (const conjunct_list& region : regions) disjuncts.push_back(Formula_yices::conjuncts_to_conjunction(region));
  return linear_formula::Or(std::move(disjuncts));
}

}  // namespace

source_formula eliminate(const source_formula& context, const source_formula& f) {
  return eliminate_sub(context, f.is(Kind::Forall) ? f : source_formula::Forall({}, f));
}

source_formula eliminate_sub(const source_formula& context, const source_formula& f) {
  const source_formula matrix = without_quantifiers(f);
  const Formula::stringset free = free_variables(context, f);
  const block_list blocks = extract_quantifiers_blocks_forall_phase(f);
  reject_boolean_variables(matrix);
  linearization_context ctx = linearization_context_from_array(dimension_array(free, blocks));
  const linear_formula linear_context = Formula::linearize_unquantified_formula(ctx, context);
  // With an odd number of blocks the innermost one is universal: its level then
  // looks for points where the matrix fails.
  const linear_formula linear_matrix =
      Formula::linearize_unquantified_formula(ctx, blocks.size() % 2 == 1 ? Formula::mk_not(matrix) : matrix);
  dual_context d = Formula_yices::mk_dual_context(ctx, linear_context, linear_matrix);
  std::vector<quantifier_level> levels = make_levels(ctx, blocks, linear_context);
  const std::vector<conjunct_list> regions = elim_to_dnf(ctx, static_cast<int>(free.size()), d, level_list(levels));
  return Formula::unlinearize_unquantified_formula(ctx, disjunction_of_regions(regions));
}

source_formula without_quantifiers(const source_formula& f) {
  const source_formula* g = &f;
  while (g->is(Kind::Exists) || g->is(Kind::Forall)) g = &g->body();
  return Formula::quantified_to_unquantified(*g);
}

block_list extract_quantifiers_blocks_forall_phase(const source_formula& f) {
  return extract_alternating_blocks(f, Kind::Forall);
}

block_list extract_quantifiers_blocks_exists_phase(const source_formula& f) {
  return extract_alternating_blocks(f, Kind::Exists);
}

linearization_context linearization_context_from_array(const std::vector<std::string>& names) {
  linearization_context ctx;
  for (std::size_t d = 0; d < names.size(); ++d) ctx.trans_var_table[names[d]] = static_cast<int>(d);
  ctx.next_dimension = static_cast<int>(names.size());
  ctx.trans_var_rev_table = names;
  return ctx;
}

std::vector<conjunct_list> elim_to_dnf(const linearization_context& ctx, int free_count, dual_context& d,
                                       level_list levels) {
  std::vector<conjunct_list> regions;
  while (std::optional<conjunct_list> region = find_model(ctx, free_count, d, levels, {})) {
    add_blocking_to_root(levels, negated_conjunction(*region));
    regions.push_back(std::move(*region));
  }
  std::reverse(regions.begin(), regions.end());
  return regions;
}

std::optional<conjunct_list> find_model(const linearization_context& ctx, int outer_count, dual_context& d,
                                        level_list levels, const conjunct_list& assumptions) {
  if (levels.empty()) return generalized_model_of_matrix(ctx, d, assumptions);
  std::optional<conjunct_list> signs = find_uncovered_model(ctx, outer_count, d, levels, assumptions);
  if (!signs) return std::nullopt;
  return shorten_uncovered_model(ctx, outer_count + levels.current().variables, d, levels.deeper(), *signs);
}

bool is_satisfiable(const linearization_context& ctx, int outer_count, dual_context& d, level_list levels,
                    const conjunct_list& candidates) {
  if (levels.empty()) return matrix_satisfiable_under(d, candidates);
  return find_uncovered_model(ctx, outer_count, d, levels, candidates).has_value();
}

conjunct_list simple_generalize_model(const linear_translate_context& tc, const smt_model& m) {
  const Formula::linear_valuation values = m.linear_valuation();
  conjunct_list signs;
  tc.atom_cache().for_each([&](const Formula::linear_atomic& atom, Yices::expr) {
    if (atom.is_propositional()) throw Failure("propositional");
    const Q value = Formula::eval_linear_expression(values, atom.expression());
    signs.push_back({atom.expression(), Q::sgn(value) >= 0 ? Formula::GREATER_EQ : Formula::LESS});
  });
  std::reverse(signs.begin(), signs.end());
  return signs;
}

void add_blocking_to_root(level_list levels, const linear_formula& f) {
  assert_formula(levels.current().translation, f);
}

void init() {}

}  // namespace Algo2_yices
