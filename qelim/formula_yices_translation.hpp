#pragma once
// Translation of linear formulas into solver terms, and snapshots of the solver's
// models.
//
// Each solver context is paired with one translation context, which declares a
// real variable for every dimension of a linearization context up front and
// caches the term of every atom it translates, so that an atom shared by many
// formulas (theory, body, blocking clauses, candidate tests) is built once per
// solver context.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/linear_expression.hpp"
#include "core/linearization.hpp"
#include "qelim/formula_yices_atom_cache.hpp"
#include "solver/ml_yices.hpp"

namespace Formula_yices {

// A solver context with its variable declarations (one per dimension, indexed by
// dimension) and the cache of its translated atoms. It owns the solver context:
// dropping it deletes the context. Move-only.
class linear_translate_context {
 public:
  linear_translate_context(Yices::context solver_context, const Formula::linearization_context& ctx);

  const Yices::context& solver_context() const { return solver_context_; }
  const std::vector<Yices::var_decl>& var_decls() const { return var_decls_; }
  // The declaration of a dimension; Invalid_argument "index out of bounds"
  // outside 0 .. n-1.
  Yices::var_decl var_decl(int dimension) const;

  // The Boolean variable of a name, declared at the first asking; every later
  // asking gives the same declaration.
  Yices::var_decl boolean_decl(const std::string& name);

  // The atoms translated so far; the cache only grows, across push and pop.
  const atom_cache_table& atom_cache() const { return atom_cache_; }
  atom_cache_table& atom_cache() { return atom_cache_; }

 private:
  Yices::context solver_context_;
  std::vector<Yices::var_decl> var_decls_;
  atom_cache_table atom_cache_;
  std::map<std::string, Yices::var_decl> boolean_decls_;
};

// Declares, in increasing dimension order, a real variable named after each
// dimension of ctx (its reverse table must name every dimension).
linear_translate_context mk_linear_translate_context(Yices::context solver_context,
                                                     const Formula::linearization_context& ctx);

// The snapshot of a model: the exact value of every declared real variable, read
// when it is taken and unchanged by anything done to the context afterwards.
class smt_model {
 public:
  explicit smt_model(std::vector<Q> values) : values_(std::make_shared<const std::vector<Q>>(std::move(values))) {}

  // Invalid_argument "index out of bounds" outside 0 .. n-1.
  const Q& value(int dimension) const;
  std::size_t dimensions() const { return values_->size(); }
  // The values by dimension; the function keeps them alive by itself.
  Formula::linear_valuation linear_valuation() const;
  // A snapshot knows no Boolean values: fails with "bool_model" for every name.
  bool bool_valuation(const std::string& name) const;

 private:
  std::shared_ptr<const std::vector<Q>> values_;
};

// a xor b, as the disjunction of (not a and b) and (not b and a).
Yices::expr mk_xor2(const Yices::context& ctx, Yices::expr a, Yices::expr b);
// a1 xor (a2 xor (... xor ak)), the inner part built first; a1 alone for k = 1.
Yices::expr mk_xor(const Yices::context& ctx, const std::vector<Yices::expr>& terms);

// The term of an unquantified formula, atoms translated by translate_atom. The
// operands of a connective are translated from first to last, each completely,
// and the parts of an Ite in the order else, then, condition; the connective's
// term is built after them. Formula.Quantified at a quantifier.
template <class Atom, class Translate_atom>
Yices::expr translate_unquantified_formula(Translate_atom&& translate_atom, const Yices::context& ctx,
                                           const Formula::quantified_formula<Atom>& f) {
  using Formula::Kind;
  auto translate = [&](const Formula::quantified_formula<Atom>& g) {
    return translate_unquantified_formula(translate_atom, ctx, g);
  };
  auto translate_operands = [&] {
    std::vector<Yices::expr> terms;
    terms.reserve(f.operands().size());
    for (const auto& g : f.operands()) terms.push_back(translate(g));
    return terms;
  };
  switch (f.kind()) {
    case Kind::Atomic:
      return translate_atom(f.atom());
    case Kind::Not:
      return Yices::ml_yices_mk_not(ctx, translate(f.negated()));
    case Kind::And:
      return f.operands().empty() ? Yices::ml_yices_mk_true(ctx) : Yices::ml_yices_mk_and(ctx, translate_operands());
    case Kind::Or:
      return f.operands().empty() ? Yices::ml_yices_mk_false(ctx) : Yices::ml_yices_mk_or(ctx, translate_operands());
    case Kind::Xor:
      return f.operands().empty() ? Yices::ml_yices_mk_false(ctx) : mk_xor(ctx, translate_operands());
    case Kind::Ite: {
      Yices::expr else_term = translate(f.else_part());
      Yices::expr then_term = translate(f.then_part());
      Yices::expr condition = translate(f.condition());
      return Yices::ml_yices_mk_ite(ctx, condition, then_term, else_term);
    }
    case Kind::Exists:
    case Kind::Forall:
      break;
  }
  throw Formula::Quantified();
}

// The sum term of a non-empty linear expression, one operand per term in order:
// the numeral for the constant, the variable itself for coefficient 1, else the
// product [numeral, variable].
Yices::expr translate_linear_expression(const linear_translate_context& tc, const Formula::linear_expression& e);
// A new term for an atom: the Boolean variable of its name, a constant
// comparison folded to true or false, or the sum compared with the numeral 0.
Yices::expr translate_linear_atomic_uncached(linear_translate_context& tc, const Formula::linear_atomic& atom);
// The term of an atom, built once per translation context.
Yices::expr translate_linear_atomic(linear_translate_context& tc, const Formula::linear_atomic& atom);
Yices::expr translate_linear_formula(linear_translate_context& tc, const Formula::linear_formula& f);

// Decides the solver context: no model when unsatisfiable, else the snapshot of
// its model. An unknown answer fails with "undecidable model???".
std::optional<smt_model> linear_solve(const linear_translate_context& tc);
// The same, given the answer of the check just made.
std::optional<smt_model> linear_model_after_check(const linear_translate_context& tc, Yices::lbool answer);

}  // namespace Formula_yices
