/*
 * Builds source formulas and terms for the SMT-LIB reader and keeps its state in one process-wide
 * reader_state: the benchmark formula and status, and stacks of term and formula aliases. mk_var
 * and mk_propvar resolve a name through its newest alias before building a variable. Because of
 * that, each add must be paired with a remove around the scope where the alias holds. init resets
 * all of this state.
 */
#include "frontend/smtlib.hpp"

#include <iostream>
#include <unordered_map>
#include <vector>

#include "core/errors.hpp"

namespace Smtlib {
namespace {

// Bindings per name, the newest last; a name without bindings has no entry.
template <class Value>
class alias_table {
 public:
  void add(const std::string& name, Value value) { bindings_[name].push_back(std::move(value)); }

  // Removing a name with no binding is an Assert_failure. Otherwise the newest binding is dropped,
  // which uncovers the previous one, and an emptied entry is erased so that newest never reads an
  // empty vector.
  void remove(const std::string& name) {
    auto found = bindings_.find(name);
    if (found == bindings_.end()) throw Assert_failure("alias removed without a binding");
    found->second.pop_back();
    if (found->second.empty()) bindings_.erase(found);
  }

  // The returned pointer points into the table, so a later add or remove of that name, or a clear,
  // can invalidate it.
  const Value* newest(const std::string& name) const {
    auto found = bindings_.find(name);
    return found == bindings_.end() ? nullptr : &found->second.back();
  }

  void clear() { bindings_.clear(); }

 private:
  std::unordered_map<std::string, std::vector<Value>> bindings_;
};

struct reader_state {
  std::optional<source_formula> benchmark_formula;
  status benchmark_status = status::unknown;
  alias_table<source_expression> term_aliases;
  alias_table<source_formula> formula_aliases;
};

// Never destroyed: a formula still in the result slot when the process exits is
// not released after the storage that tree release relies on is gone.
reader_state& state() {
  static reader_state& slots = *new reader_state;
  return slots;
}

source_formula comparison(source_expression a, Formula::relation r, source_expression b) {
  return source_formula::Atomic(Formula::source_atomic::Comparison(std::move(a), r, std::move(b)));
}

// The first element paired with every later one, the last pair first, always
// under an And (And [] for fewer than two elements).
template <class Value, class Pair_builder>
source_formula mk_list_congruence(const std::vector<Value>& l, Pair_builder r) {
  formula_list pairs;
  // For [a, b, c], i runs 2 then 1, giving And [r(a, c), r(a, b)]. With zero or one element the
  // loop does nothing.
  for (std::size_t i = l.size(); i-- > 1;) pairs.push_back(r(l.front(), l[i]));
  return source_formula::And(std::move(pairs));
}

}  // namespace

// Because reader_state lives for the whole process, this also drops whatever an earlier input left
// behind.
void init() {
  reader_state& s = state();
  s.benchmark_formula.reset();
  s.benchmark_status = status::unknown;
  clear_aliases();
}

const std::optional<source_formula>& benchmark_formula() { return state().benchmark_formula; }
void clear_benchmark_formula() { state().benchmark_formula.reset(); }
void set_benchmark_formula(source_formula f) { state().benchmark_formula = std::move(f); }

status benchmark_status() { return state().benchmark_status; }
void set_benchmark_status(status s) { state().benchmark_status = s; }

// The name and the logic are written to standard output at once and are not stored.
void set_benchmark_name(const std::string& name) { std::cout << "Benchmark name: " << name << '\n'; }
void set_benchmark_logic(const std::string& name) { std::cout << "Logic name: " << name << '\n'; }

void push_benchmark_assumption(const source_formula&) { throw Failure("assumption"); }

source_formula mk_not(source_formula f) { return source_formula::Not(std::move(f)); }
source_formula mk_and_list(formula_list l) { return source_formula::And(std::move(l)); }
source_formula mk_or_list(formula_list l) { return source_formula::Or(std::move(l)); }
source_formula mk_xor_list(formula_list l) { return source_formula::Xor(std::move(l)); }

source_formula mk_ite(source_formula condition, source_formula then_part, source_formula else_part) {
  return source_formula::Ite(std::move(condition), std::move(then_part), std::move(else_part));
}

source_formula mk_iff_list(const formula_list& l) {
  return mk_list_congruence(l, [](const source_formula& a, const source_formula& b) {
    // Each pair a, b becomes not (a xor b), so a list of three formulas yields the conjunction of
    // two equivalences with the first formula.
    return source_formula::Not(source_formula::Xor({a, b}));
  });
}

source_formula mk_implies(const source_formula&, const source_formula&) { throw Failure("mk_implies"); }

source_formula mk_binary_eq(source_expression a, source_expression b) {
  return comparison(std::move(a), Formula::EQUAL, std::move(b));
}
source_formula mk_lt(source_expression a, source_expression b) {
  return comparison(std::move(a), Formula::LESS, std::move(b));
}
source_formula mk_leq(source_expression a, source_expression b) {
  return comparison(std::move(a), Formula::LESS_EQ, std::move(b));
}
source_formula mk_gt(source_expression a, source_expression b) {
  return comparison(std::move(a), Formula::GREATER, std::move(b));
}
source_formula mk_geq(source_expression a, source_expression b) {
  return comparison(std::move(a), Formula::GREATER_EQ, std::move(b));
}

// Builds equalities of the first term with each later one, in the same reversed order as for
// formulas.
source_formula mk_list_eq(const term_list& l) { return mk_list_congruence(l, mk_binary_eq); }

source_formula mk_distinct(const term_list&) { throw Failure("mk_distinct"); }

source_formula mk_propvar(const std::string& name) {
  // A formula alias wins. Otherwise the name, itself resolved through the term aliases by mk_var,
  // is compared with the integer zero, so p becomes p > 0.
  if (const source_formula* alias = state().formula_aliases.newest(name)) return *alias;
  // Built once and passed by value into each comparison.
  static const source_expression zero = source_expression::Integer(Z::zero());
  return mk_gt(mk_var(name), zero);
}

formula_list append_formula(formula_list l, source_formula f) {
  l.push_back(std::move(f));
  return l;
}
formula_list unit_formula_list(source_formula f) { return {std::move(f)}; }

source_expression mk_var(const std::string& name) {
  // When a term alias exists, the result is a copy of its newest bound term, not a variable.
  if (const source_expression* alias = state().term_aliases.newest(name)) return *alias;
  return source_expression::Variable(name);
}

source_expression mk_const(const std::string& digits) { return source_expression::Integer(Z::of_string(digits)); }

source_expression mk_sum_list(term_list l) { return source_expression::Sum(std::move(l)); }
source_expression mk_prod_list(term_list l) { return source_expression::Product(std::move(l)); }

source_expression mk_diff_list(term_list l) {
  // A single term is returned as it is. For [a, b, c] the result is Sum [a, Neg b, Neg c], and an
  // empty list gives Sum [].
  if (l.size() == 1) return l.front();
  for (std::size_t i = 1; i < l.size(); ++i) l[i] = source_expression::Neg(std::move(l[i]));
  return source_expression::Sum(std::move(l));
}

source_expression mk_div(source_expression a, source_expression b) {
  return source_expression::Quotient(std::move(a), std::move(b));
}
source_expression mk_opposite(source_expression t) { return source_expression::Neg(std::move(t)); }

source_expression mk_cond(const source_formula&, const source_expression&, const source_expression&) {
  throw Failure("mk_cond");
}

term_list append_term(term_list l, source_expression t) {
  l.push_back(std::move(t));
  return l;
}
term_list unit_term_list(source_expression t) { return {std::move(t)}; }

void add_term_alias(const std::string& name, source_expression t) { state().term_aliases.add(name, std::move(t)); }
void remove_term_alias(const std::string& name) { state().term_aliases.remove(name); }
void add_formula_alias(const std::string& name, source_formula f) {
  state().formula_aliases.add(name, std::move(f));
}
void remove_formula_alias(const std::string& name) { state().formula_aliases.remove(name); }

void clear_aliases() {
  state().term_aliases.clear();
  state().formula_aliases.clear();
}

}  // namespace Smtlib
