/*
 * Quantifier elimination is built as a chain of steps, each taking the next, finer step as a
 * function parameter: the formula walk hands each block to a block eliminator, a block is taken
 * one name at a time, a name is turned into a dimension of a linear formula, and a linear formula
 * is split at its disjunctions. No state is shared between calls. Each single-variable elimination
 * builds its own linearization context, so dimension numbers never carry over from one variable to
 * the next.
 */
#include "qelim/substitution_walk.hpp"

namespace Substitution_walk {

using Formula::Kind;

source_formula eliminate_quantifiers(const source_formula& context, const source_formula& f,
                                     const block_eliminator& eliminate_block) {
  using S = source_formula;
  // Recursion keeps the same context and block eliminator, so nested quantifiers are removed
  // before the enclosing block is handed on; blocks go innermost first.
  auto walk = [&](const S& g) { return eliminate_quantifiers(context, g, eliminate_block); };
  switch (f.kind()) {
    case Kind::Atomic:
      return f;
    case Kind::Not:
      return S::Not(walk(f.negated()));
    case Kind::And:
    case Kind::Or:
    case Kind::Xor: {
      S::list operands;
      operands.reserve(f.operands().size());
      for (const S& g : f.operands()) operands.push_back(walk(g));
      if (f.is(Kind::And)) return S::And(std::move(operands));
      if (f.is(Kind::Or)) return S::Or(std::move(operands));
      return S::Xor(std::move(operands));
    }
    case Kind::Ite: {
      S else_part = walk(f.else_part());
      S then_part = walk(f.then_part());
      S condition = walk(f.condition());
      return S::Ite(std::move(condition), std::move(then_part), std::move(else_part));
    }
    case Kind::Exists:
      // The body is walked first, so eliminate_block always receives a body without quantifiers.
      return eliminate_block(f.variables(), context, walk(f.body()));
    case Kind::Forall:
      // forall v. b becomes not (exists v. not b'), with b' the walked body; both negations are
      // plain nodes around the eliminated block.
      return S::Not(eliminate_block(f.variables(), context, S::Not(walk(f.body()))));
  }
  // Reached only for a kind that no case above handles, since every case returns.
  throw Assert_failure("formula kind");
}

source_formula eliminate_names_last_first(const std::vector<std::string>& names, const source_formula& g,
                                          const variable_eliminator& eliminate_one) {
  source_formula result = g;
  // Walks the names backwards: for [a, b, c] it eliminates c, then b, then a, each call taking the
  // previous result.
  for (auto name = names.rbegin(); name != names.rend(); ++name) result = eliminate_one(*name, result);
  return result;
}

namespace {

int dimension_of_quantified_variable(const Formula::linearization_context& ctx, const std::string& name) {
  auto found = ctx.trans_var_table.find(name);
  if (found == ctx.trans_var_table.end()) throw Unused_quantified_variable();
  return found->second;
}

}  // namespace

source_formula eliminate_one_variable(const std::string& name, const source_formula& g,
                                      const linear_eliminator& eliminate_linear) {
  // A fresh context per call means the dimensions seen here belong to g alone.
  Formula::linearization_context ctx = Formula::empty_linearization_context();
  linear_formula linear = Formula::linearize_unquantified_formula(ctx, g);
  // Runs once linearization has filled the context, before the context is used for lookups and for
  // turning the result back into a source formula.
  Formula::update_trans_var_rev_table(ctx);
  linear_formula f = Formula::to_nnf_unquantified_formula(linear);
  int x;
  try {
    x = dimension_of_quantified_variable(ctx, name);
  } catch (const Unused_quantified_variable&) {
    return Formula::unlinearize_unquantified_formula(ctx, f);
  }
  return Formula::unlinearize_unquantified_formula(ctx, eliminate_linear(x, f));
}

linear_formula eliminate_per_disjunct(int x, const linear_formula& f, const linear_eliminator& eliminate_disjunct) {
  // Nested disjunctions are split completely: for a or (b or c), each of a, b and c goes to
  // eliminate_disjunct separately, and the results are joined by disjunction.
  if (!f.is(Kind::Or)) return eliminate_disjunct(x, f);
  linear_formula::list eliminated;
  eliminated.reserve(f.operands().size());
  for (const linear_formula& g : f.operands()) eliminated.push_back(eliminate_per_disjunct(x, g, eliminate_disjunct));
  return disjunction(std::move(eliminated));
}

linear_formula disjunction(linear_formula::list l) { return Formula::mk_or_list(std::move(l)); }

}  // namespace Substitution_walk
