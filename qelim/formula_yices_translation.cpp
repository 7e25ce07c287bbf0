/*
 * Translates linear formulas into solver terms over one solver context and reads models back as
 * rational values. A linear_translate_context declares a real variable for each dimension when it
 * is built, declares Boolean variables on first use and caches the term of each atom.
 * translate_linear_formula hands translate_linear_atomic to the generic unquantified translator,
 * so each atom is looked up in the cache before it is built. linear_solve checks the context and,
 * when it is satisfiable, returns the value of every declared dimension.
 */
#include "qelim/formula_yices_translation.hpp"

#include "core/errors.hpp"

namespace Formula_yices {

namespace {

using Formula::linear_atomic;
using Formula::linear_expression;

[[noreturn]] void index_out_of_bounds() { throw Invalid_argument("index out of bounds"); }

// A negative index is rejected before the cast, since casting -1 to size_t would give a huge
// value.
bool in_range(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

std::vector<Yices::var_decl> declare_dimensions(const Yices::context& solver_context,
                                                const Formula::linearization_context& ctx) {
  const std::vector<std::string>& names = ctx.trans_var_rev_table;
  std::vector<Yices::var_decl> decls;
  decls.reserve(ctx.next_dimension);
  for (int d = 0; d < ctx.next_dimension; ++d) {
    // Dimensions 0 to next_dimension - 1 each need a name; a shorter name table fails with "index
    // out of bounds".
    if (!in_range(d, names.size())) index_out_of_bounds();
    decls.push_back(Yices::mk_real_var_decl(solver_context, names[d]));
  }
  return decls;
}

Yices::expr translate_linear_term(const linear_translate_context& tc, const Formula::linear_term& t) {
  const Yices::context& ctx = tc.solver_context();
  // A constant term is its coefficient alone, and a coefficient of 1 gives the bare variable. For
  // example, 3x becomes the product of 3 and x.
  if (t.dimension == Formula::constant_dimension) return Yices::ml_yices_mk_num_from_mpz(ctx, t.coefficient);
  if (Z::equal(t.coefficient, Z::one()))
    return Yices::ml_yices_mk_var_from_decl(ctx, tc.var_decl(t.dimension));
  Yices::expr coefficient = Yices::ml_yices_mk_num_from_mpz(ctx, t.coefficient);
  Yices::expr variable = Yices::ml_yices_mk_var_from_decl(ctx, tc.var_decl(t.dimension));
  return Yices::ml_yices_mk_mul(ctx, {coefficient, variable});
}

std::vector<Q> read_values(const linear_translate_context& tc, Yices::model m) {
  std::vector<Q> values;
  values.reserve(tc.var_decls().size());
  for (Yices::var_decl decl : tc.var_decls()) values.push_back(Yices::ml_yices_get_mpq_value(m, decl));
  return values;
}

}  // namespace

linear_translate_context::linear_translate_context(Yices::context solver_context,
                                                   const Formula::linearization_context& ctx)
    : solver_context_(std::move(solver_context)), var_decls_(declare_dimensions(solver_context_, ctx)) {}

Yices::var_decl linear_translate_context::var_decl(int dimension) const {
  if (!in_range(dimension, var_decls_.size())) index_out_of_bounds();
  return var_decls_[dimension];
}

Yices::var_decl linear_translate_context::boolean_decl(const std::string& name) {
  // Each name gets one declaration per context, so every occurrence of a Boolean atom refers to
  // the same solver variable.
  auto known = boolean_decls_.find(name);
  if (known != boolean_decls_.end()) return known->second;
  Yices::var_decl decl = Yices::ml_yices_mk_bool_var_decl(solver_context_, name);
  boolean_decls_.emplace(name, decl);
  return decl;
}

linear_translate_context mk_linear_translate_context(Yices::context solver_context,
                                                     const Formula::linearization_context& ctx) {
  return linear_translate_context(std::move(solver_context), ctx);
}

const Q& smt_model::value(int dimension) const {
  if (!in_range(dimension, values_->size())) index_out_of_bounds();
  return (*values_)[dimension];
}

Formula::linear_valuation smt_model::linear_valuation() const {
  return [model = *this](int dimension) { return model.value(dimension); };
}

// Boolean values are never read through this function; it always fails. They come from
// read_boolean_values instead.
bool smt_model::bool_valuation(const std::string&) const { throw Failure("bool_model"); }

Yices::expr mk_xor2(const Yices::context& ctx, Yices::expr a, Yices::expr b) {
  Yices::expr only_b = Yices::ml_yices_mk_and(ctx, {Yices::ml_yices_mk_not(ctx, a), b});
  Yices::expr only_a = Yices::ml_yices_mk_and(ctx, {Yices::ml_yices_mk_not(ctx, b), a});
  // The exclusive or is built as (not a and b) or (not b and a).
  return Yices::ml_yices_mk_or(ctx, {only_b, only_a});
}

Yices::expr mk_xor(const Yices::context& ctx, const std::vector<Yices::expr>& terms) {
  if (terms.empty()) return Yices::ml_yices_mk_false(ctx);
  Yices::expr rest = terms.back();
  // The fold runs from the right: [a, b, c] gives xor2(a, xor2(b, c)). A single term is returned
  // as it is.
  for (auto t = terms.rbegin() + 1; t != terms.rend(); ++t) rest = mk_xor2(ctx, *t, rest);
  return rest;
}

Yices::expr translate_linear_expression(const linear_translate_context& tc, const linear_expression& e) {
  std::vector<Yices::expr> operands;
  operands.reserve(e.size());
  for (const Formula::linear_term& t : e) operands.push_back(translate_linear_term(tc, t));
  // For example, 2x - 3 becomes the sum of the product of 2 and x with the number -3.
  return Yices::ml_yices_mk_sum(tc.solver_context(), operands);
}

Yices::expr translate_linear_atomic_uncached(linear_translate_context& tc, const linear_atomic& atom) {
  const Yices::context& ctx = tc.solver_context();
  if (atom.is_propositional()) return Yices::ml_yices_mk_var_from_decl(ctx, tc.boolean_decl(atom.name()));
  const linear_expression& e = atom.expression();
  // An empty expression is the zero sum, and 0 >= 0 holds. A constant expression is decided by the
  // sign of its coefficient, so -1 >= 0 gives false.
  if (e.empty()) return Yices::ml_yices_mk_true(ctx);
  if (e.is_constant())
    return Z::sgn(e[0].coefficient) >= 0 ? Yices::ml_yices_mk_true(ctx) : Yices::ml_yices_mk_false(ctx);
  return Yices::ml_yices_mk_ge(ctx, translate_linear_expression(tc, e), Yices::ml_yices_mk_num(ctx, 0));
}

Yices::expr translate_linear_atomic(linear_translate_context& tc, const linear_atomic& atom) {
  if (const Yices::expr* cached = tc.atom_cache().find(atom)) return *cached;
  Yices::expr term = translate_linear_atomic_uncached(tc, atom);
  // Reached only after a cache miss, so add never meets an atom it already holds.
  tc.atom_cache().add(atom, term);
  return term;
}

Yices::expr translate_linear_formula(linear_translate_context& tc, const Formula::linear_formula& f) {
  auto translate_atom = [&tc](const linear_atomic& atom) { return translate_linear_atomic(tc, atom); };
  return translate_unquantified_formula(translate_atom, tc.solver_context(), f);
}

std::optional<smt_model> linear_solve(const linear_translate_context& tc) {
  return linear_model_after_check(tc, Yices::ml_yices_check(tc.solver_context()));
}

std::optional<smt_model> linear_model_after_check(const linear_translate_context& tc, Yices::lbool answer) {
  switch (answer) {
    case Yices::lbool::LFalse:
      return std::nullopt;
    case Yices::lbool::LUnknown:
      throw Failure("undecidable model???");
    case Yices::lbool::LTrue:
      break;
  }
  // Only the real dimensions are read, in declaration order; Boolean values are not part of the
  // smt_model.
  return smt_model(read_values(tc, Yices::ml_yices_get_model(tc.solver_context())));
}

}  // namespace Formula_yices
