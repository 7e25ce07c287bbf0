/*
 * Renames quantified variables whose names lie in a given set, so that they no longer clash with
 * those names. The public entry first asks binds_any whether any quantifier binds such a name and
 * returns f untouched if none does. Only then does it gather every name in f through all_names, so
 * that new names never collide with existing ones. rename walks the tree once, carrying a map from
 * old to new names that each quantifier extends or shadows for its body; rename_in_term applies
 * the map inside comparison terms. One fresh_names object is shared by the whole walk, so no
 * generated name is handed out twice.
 */
#include "core/bound_renaming.hpp"

#include <map>

namespace Formula {
namespace {

using renaming = std::map<std::string, std::string>;

// True once some Exists or Forall lists a name from avoid; names that only occur in atoms do not
// count.
bool binds_any(const source_formula& f, const stringset& avoid) {
  switch (f.kind()) {
    case Kind::Atomic:
      return false;
    case Kind::Not:
      return binds_any(f.negated(), avoid);
    case Kind::Exists:
    case Kind::Forall:
      for (const std::string& v : f.variables())
        if (avoid.count(v)) return true;
      return binds_any(f.body(), avoid);
    default:
      for (const source_formula& g : f.operands())
        if (binds_any(g, avoid)) return true;
      return false;
  }
}

// Gathers names in two passes: the fold takes the variables that occur in atoms, and the stack
// walk adds every name a quantifier lists, even one its body never uses. A fresh name must differ
// from both kinds.
stringset all_names(const source_formula& f) {
  stringset names = atomic_formula_fold(
      [](const source_atomic& a, stringset acc) { return collect_source_variables_in_atomic(a, std::move(acc)); }, f,
      stringset());
  // The order of visits does not matter, since the walk only fills a set.
  std::vector<const source_formula*> pending{&f};
  while (!pending.empty()) {
    const source_formula* g = pending.back();
    pending.pop_back();
    if (g->is(Kind::Atomic)) continue;
    if (g->is(Kind::Exists) || g->is(Kind::Forall)) names.insert(g->variables().begin(), g->variables().end());
    if (g->is(Kind::Not)) {
      pending.push_back(&g->negated());
    } else if (g->is(Kind::Exists) || g->is(Kind::Forall)) {
      pending.push_back(&g->body());
    } else {
      for (const source_formula& h : g->operands()) pending.push_back(&h);
    }
  }
  return names;
}

// Fresh names "v_1", "v_2", ... that are neither taken nor avoided.
class fresh_names {
 public:
  fresh_names(stringset taken) : taken_(std::move(taken)) {}
  // Tries v_1, v_2, ... and returns the first candidate that insert reports as new; the insert
  // also marks it taken. Example: with x and x_1 taken, fresh_for("x") returns x_2, and the next
  // call returns x_3.
  std::string fresh_for(const std::string& v) {
    for (long i = 1;; ++i) {
      std::string candidate = v + "_" + std::to_string(i);
      if (taken_.insert(candidate).second) return candidate;
    }
  }

 private:
  stringset taken_;
};

// Variables found in names are replaced, and integers pass through. Compound terms are rebuilt
// from renamed operands in their original order.
source_expression rename_in_term(const source_expression& t, const renaming& names) {
  using T = source_expression;
  switch (t.kind()) {
    case Term_kind::Variable: {
      auto renamed = names.find(t.name());
      return renamed == names.end() ? t : T::Variable(renamed->second);
    }
    case Term_kind::Integer:
      return t;
    case Term_kind::Neg:
      return T::Neg(rename_in_term(t.operand(), names));
    case Term_kind::Quotient:
      return T::Quotient(rename_in_term(t.numerator(), names), rename_in_term(t.denominator(), names));
    case Term_kind::Sum:
    case Term_kind::Product: {
      T::list operands;
      operands.reserve(t.operands().size());
      for (const T& u : t.operands()) operands.push_back(rename_in_term(u, names));
      return t.is(Term_kind::Sum) ? T::Sum(std::move(operands)) : T::Product(std::move(operands));
    }
  }
  return t;
}

source_formula rename(const source_formula& f, const renaming& names, const stringset& avoid, fresh_names& fresh) {
  using F = source_formula;
  switch (f.kind()) {
    case Kind::Atomic: {
      const source_atomic& a = f.atom();
      // A propositional atom has no terms, and an empty map renames nothing, so the atom is kept
      // as it is.
      if (a.is_propositional() || names.empty()) return f;
      return F::Atomic(source_atomic::Comparison(rename_in_term(a.left(), names), a.rel(),
                                                 rename_in_term(a.right(), names)));
    }
    case Kind::Not:
      return F::Not(rename(f.negated(), names, avoid, fresh));
    case Kind::Exists:
    case Kind::Forall: {
      // A copy, so the changes made for this quantifier reach only its body and not sibling
      // subformulas.
      renaming inner = names;
      std::vector<std::string> variables;
      for (const std::string& v : f.variables()) {
        // Example: for Exists over x and y with avoid = {x}, x is bound under a fresh name such as
        // x_1 and inner maps x to it. y keeps its name, and any outer mapping of y is dropped.
        if (avoid.count(v)) {
          variables.push_back(fresh.fresh_for(v));
          inner[v] = variables.back();
        } else {
          variables.push_back(v);
          inner.erase(v);  // this binding shadows any outer renaming of v
        }
      }
      F body = rename(f.body(), inner, avoid, fresh);
      return f.is(Kind::Exists) ? F::Exists(std::move(variables), std::move(body))
                                : F::Forall(std::move(variables), std::move(body));
    }
    case Kind::Ite:
      return F::Ite(rename(f.condition(), names, avoid, fresh), rename(f.then_part(), names, avoid, fresh),
                    rename(f.else_part(), names, avoid, fresh));
    case Kind::And:
    case Kind::Or:
    case Kind::Xor: {
      F::list operands;
      operands.reserve(f.operands().size());
      for (const F& g : f.operands()) operands.push_back(rename(g, names, avoid, fresh));
      if (f.is(Kind::And)) return F::And(std::move(operands));
      if (f.is(Kind::Or)) return F::Or(std::move(operands));
      return F::Xor(std::move(operands));
    }
  }
  return f;
}

}  // namespace

// Free variables are never renamed, so the walk starts with an empty map. Adding avoid to taken
// keeps every fresh name out of avoid as well.
source_formula rename_bound_variables_apart(const source_formula& f, const stringset& avoid) {
  if (avoid.empty() || !binds_any(f, avoid)) return f;
  stringset taken = all_names(f);
  taken.insert(avoid.begin(), avoid.end());
  fresh_names fresh(std::move(taken));
  return rename(f, {}, avoid, fresh);
}

}  // namespace Formula
