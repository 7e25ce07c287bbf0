/*
 * Builds the two solver contexts of one elimination problem and turns a model of f and g into a
 * region that implies g under f. mk_dual_context asserts f and g into the positive context and f
 * and not g into the negative one. get_a_generalized_model checks the positive context and reads
 * its Boolean values. generalize_model then takes the sign of every linear atom of g in that
 * model, together with those Boolean values, as candidates, and keeps a minimal subset that is
 * unsatisfiable with the negative context. The remaining helpers turn conjuncts and regions into
 * linear formulas sorted by the structural order.
 */
#include "qelim/formula_yices_generalization.hpp"

#include <algorithm>
#include <iostream>
#include <set>

#include "core/errors.hpp"
#include "core/formula_math.hpp"
#include "qelim/minimal.hpp"
#include "qelim/projection.hpp"

namespace Formula_yices {

// All four settings start false. The two minimise settings run full constraint minimisation before
// and after the subset search; the other two print to standard output.
bool minimize_generalized1 = false;
bool minimize_generalized2 = false;
bool qelim_trace = false;
bool show_conjunction_sizes = false;

namespace {

using Formula::conjunct;
using Formula::linear_atomic;
using Formula::linear_formula;
using L = linear_formula;

// The Boolean variables of f and g, ascending, each once.
std::vector<std::string> boolean_variables_of(const linear_formula& f, const linear_formula& g) {
  // The set is taken and returned by value so that the fold threads it from atom to atom; std::set
  // keeps the names ascending and drops repeats, so a p in both f and g appears once.
  auto collect = [](const linear_atomic& atom, std::set<std::string> names) {
    if (atom.is_propositional()) names.insert(atom.name());
    return names;
  };
  std::set<std::string> names = Formula::atomic_formula_fold(collect, f, std::set<std::string>());
  names = Formula::atomic_formula_fold(collect, g, std::move(names));
  return {names.begin(), names.end()};
}

// The declarations of the Boolean variables that translating f and g into the
// context has made.
std::vector<Yices::var_decl> boolean_decls_of(linear_translate_context& tc, const std::vector<std::string>& names) {
  std::vector<Yices::var_decl> decls;
  decls.reserve(names.size());
  // boolean_decl returns the declaration made while translating the assertions, or makes one. The
  // result is index-aligned with names, and read_boolean_values relies on that pairing.
  for (const std::string& name : names) decls.push_back(tc.boolean_decl(name));
  return decls;
}

void assert_formula(linear_translate_context& tc, const linear_formula& f) {
  Yices::ml_yices_assert_expr(tc.solver_context(), translate_linear_formula(tc, f));
}

// The region of a candidate list, its literals in list order.
region region_of_literals(const std::vector<region_literal>& literals) {
  region r;
  for (const region_literal& literal : literals) {
    // Each literal goes to the field of its kind, so each field keeps the relative order the
    // literals had in the list.
    if (const auto* c = std::get_if<conjunct>(&literal))
      r.constraints.push_back(*c);
    else
      r.booleans.push_back(std::get<boolean_literal>(literal));
  }
  return r;
}

// The Boolean literals first, then the sign conditions in the order of the
// "sort-atoms" setting: a search that drops early candidates first then prefers
// regions that do not depend on Boolean variables.
std::vector<region_literal> ordered_candidates(const region& candidates) {
  std::vector<region_literal> literals(candidates.booleans.begin(), candidates.booleans.end());
  for (const conjunct& c : Minimal::order_candidates(candidates.constraints)) literals.emplace_back(c);
  return literals;
}

std::size_t literal_count(const region& r) { return r.constraints.size() + r.booleans.size(); }

void trace_model(const Formula::linearization_context& ctx, const smt_model& m) {
  std::cout << "Non generalized: ";
  print_model(std::cout, ctx, m);
  std::cout << '\n' << std::flush;
}

void trace_candidates(const Formula::linearization_context& ctx, const region& candidates) {
  std::cout << "Generalized1:  ";
  Formula_math::print_processed_formula(std::cout, ctx, region_to_conjunction(candidates));
  std::cout << '\n' << std::flush;
}

void trace_sizes(std::size_t in, std::size_t out) {
  std::cout << "in: " << in << " conjuncts, out: " << out << " conjuncts\n" << std::flush;
}

}  // namespace

dual_context mk_dual_context(const Formula::linearization_context& ctx, const linear_formula& f,
                             const linear_formula& g) {
  // Each context has its own solver, its own atom cache and its own declaration of every dimension
  // of ctx.
  linear_translate_context negative = mk_linear_translate_context(Yices::ml_yices_mk_context(), ctx);
  linear_translate_context positive = mk_linear_translate_context(Yices::ml_yices_mk_context(), ctx);
  assert_formula(positive, f);
  assert_formula(negative, f);
  assert_formula(positive, g);
  // Because the negative context holds f and not g, a candidate conjunction that is unsatisfiable
  // there implies g wherever f holds.
  assert_formula(negative, L::Not(g));
  // The Boolean declarations are looked up after the assertions, and only in the positive context,
  // because the model is read from the positive context.
  std::vector<std::string> booleans = boolean_variables_of(f, g);
  std::vector<Yices::var_decl> decls = boolean_decls_of(positive, booleans);
  return dual_context{g, std::move(positive), std::move(negative), std::move(booleans), std::move(decls)};
}

std::optional<generalized_model> get_a_generalized_model(const Formula::linearization_context& ctx, dual_context& d) {
  // Nothing once the positive context is unsatisfiable, which in the loop means every region has
  // been blocked. The Boolean values are read as an argument, so they are taken before
  // generalisation begins.
  std::optional<smt_model> m = linear_solve(d.positive);
  if (!m) return std::nullopt;
  return generalize_model(ctx, d, *m, read_boolean_values(d));
}

std::vector<boolean_literal> read_boolean_values(const dual_context& d) {
  std::vector<boolean_literal> values;
  // With no Boolean variables, no solver model is fetched.
  if (d.boolean_variables.empty()) return values;
  Yices::model m = Yices::ml_yices_get_model(d.positive.solver_context());
  values.reserve(d.boolean_variables.size());
  for (std::size_t i = 0; i < d.boolean_variables.size(); ++i)
    values.push_back({d.boolean_variables[i], Yices::ml_yices_get_bool_value(m, d.positive_boolean_decls[i])});
  return values;
}

generalized_model generalize_model(const Formula::linearization_context& ctx, dual_context& d, const smt_model& m,
                                   const std::vector<boolean_literal>& booleans) {
  if (qelim_trace) trace_model(ctx, m);
  // Only the sign conditions come from the model; the Boolean literals are passed in unchanged.
  region candidates{generalize_model1(d, m), booleans};
  if (qelim_trace) trace_candidates(ctx, candidates);
  // This full minimisation touches only the sign conditions; the Boolean literals go to the search
  // as they are.
  if (minimize_generalized1) candidates.constraints = Projection::minimize_constraints(candidates.constraints);
  region kept = generalize_model2(d.negative, candidates);
  if (show_conjunction_sizes) trace_sizes(literal_count(candidates), literal_count(kept));
  // Either way only the constraints change. Without minimisation, LESS_EQ and LESS are merely
  // rewritten into GREATER_EQ and GREATER.
  kept.constraints = minimize_generalized2 ? Projection::minimize_constraints(kept.constraints)
                                           : normalize_conjuncts(kept.constraints);
  return kept;
}

std::vector<conjunct> generalize_model1(const dual_context& d, const smt_model& m) {
  const Formula::linear_valuation valuation = m.linear_valuation();
  std::vector<conjunct> signs;
  for (const Formula::linear_expression& e : Formula::collect_linear_atomic_formulas_in_unquantified(d.g)) {
    // For example, the atom x - 2 with x = 1 evaluates to -1 and gives (x - 2, LESS); with x = 2
    // it evaluates to 0 and gives (x - 2, GREATER_EQ). Each condition therefore holds in the
    // model.
    const bool non_negative = Q::sgn(Formula::eval_linear_expression(valuation, e)) >= 0;
    signs.push_back({e, non_negative ? Formula::GREATER_EQ : Formula::LESS});
  }
  return signs;
}

generalized_model generalize_model2(linear_translate_context& negative, const region& candidates) {
  // A list passes when it implies g under f: f, not g and the list have no model.
  auto implies_g = [&negative](const std::vector<region_literal>& literals) {
    const linear_formula conjunction = region_to_conjunction(region_of_literals(literals));
    // test_coherence asserts in its own scope, so the tests do not pile up in the negative
    // context. An empty list becomes an And of nothing.
    return !test_coherence(negative, translate_linear_formula(negative, conjunction));
  };
  return region_of_literals(
      Minimal::minimize(implies_g, std::vector<region_literal>(), ordered_candidates(candidates)));
}

bool test_coherence(linear_translate_context& tc, Yices::expr t) {
  const Yices::context& solver = tc.solver_context();
  // The answer is taken before the pop. Any failure for an unknown answer is raised only after the
  // pop, so the context always returns to holding just f and not g.
  Yices::ml_yices_push(solver);
  Yices::ml_yices_assert_expr(solver, t);
  const Yices::lbool answer = Yices::ml_yices_check(solver);
  Yices::ml_yices_pop(solver);
  return coherent_after_check(answer);
}

bool coherent_after_check(Yices::lbool answer) {
  switch (answer) {
    case Yices::lbool::LTrue:
      return true;
    case Yices::lbool::LFalse:
      return false;
    case Yices::lbool::LUnknown:
      break;
  }
  throw Failure("unknown in test_coherence");
}

linear_formula conjunct_to_atomic(const conjunct& c) {
  // Every relation is expressed with atoms of the form e >= 0. For example, (x - 2, GREATER)
  // becomes Not(-x + 2 >= 0), and EQUAL becomes both e >= 0 and -e >= 0.
  auto at_least_zero = [](const Formula::linear_expression& e) { return L::Atomic(linear_atomic::Greater_eq(e)); };
  auto opposite = [&c] { return Formula::linear_expression_neg(c.expr); };
  switch (c.rel) {
    case Formula::GREATER_EQ:
      return at_least_zero(c.expr);
    case Formula::LESS_EQ:
      return at_least_zero(opposite());
    case Formula::GREATER:
      return L::Not(at_least_zero(opposite()));
    case Formula::LESS:
      return L::Not(at_least_zero(c.expr));
    case Formula::EQUAL:
      return L::And({at_least_zero(c.expr), at_least_zero(opposite())});
    case Formula::UNEQUAL:
      break;
  }
  // A disequality cannot be written as one conjunction of such atoms, so it fails here.
  throw Assert_failure("conjunct_to_atomic given a disequality");
}

std::vector<linear_formula> merge_and(const std::vector<linear_formula>& formulas) {
  std::vector<linear_formula> merged;
  merged.reserve(formulas.size());
  for (const linear_formula& f : formulas) {
    // Only one level is flattened, so the And made for an EQUAL conjunct contributes its two atoms
    // directly to the list.
    if (f.is(Formula::Kind::And))
      merged.insert(merged.end(), f.operands().begin(), f.operands().end());
    else
      merged.push_back(f);
  }
  return merged;
}

linear_formula conjuncts_to_conjunction(const std::vector<conjunct>& conjuncts) {
  return region_to_conjunction(region{conjuncts, {}});
}

linear_formula region_to_conjunction(const region& r) {
  std::vector<linear_formula> atoms;
  atoms.reserve(r.constraints.size());
  for (const conjunct& c : r.constraints) atoms.push_back(conjunct_to_atomic(c));
  std::vector<linear_formula> elements = merge_and(atoms);
  for (const boolean_literal& b : r.booleans) elements.push_back(boolean_literal_formula(b));
  // The sort is stable, so elements that compare equal keep their order. Duplicates stay, and an
  // empty region gives And of an empty list.
  std::stable_sort(elements.begin(), elements.end(),
                   [](const linear_formula& a, const linear_formula& b) { return Formula::compare(a, b) < 0; });
  return L::And(std::move(elements));
}

linear_formula boolean_literal_formula(const boolean_literal& literal) {
  L variable = L::Atomic(linear_atomic::Propositional(literal.name));
  // A false value gives Not p; a true one gives the bare variable p.
  return literal.value ? variable : L::Not(variable);
}

std::vector<conjunct> normalize_conjuncts(const std::vector<conjunct>& conjuncts) {
  std::vector<conjunct> normalized;
  normalized.reserve(conjuncts.size());
  for (const conjunct& c : conjuncts) {
    // For example, (x - 3, LESS_EQ) becomes (-x + 3, GREATER_EQ), which describes the same set of
    // points.
    if (c.rel == Formula::LESS_EQ)
      normalized.push_back({Formula::linear_expression_neg(c.expr), Formula::GREATER_EQ});
    else if (c.rel == Formula::LESS)
      normalized.push_back({Formula::linear_expression_neg(c.expr), Formula::GREATER});
    else
      normalized.push_back(c);
  }
  return normalized;
}

void print_model(std::ostream& out, const Formula::linearization_context& ctx, const smt_model& m) {
  const std::vector<std::string>& names = ctx.trans_var_rev_table;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out << ", ";
    // Names are indexed by dimension. m.value fails with "index out of bounds" for any name the
    // model has no value for.
    out << names[i] << " = " << Q::to_string(m.value(static_cast<int>(i)));
  }
}

}  // namespace Formula_yices
