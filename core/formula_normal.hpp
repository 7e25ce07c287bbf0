#pragma once
// Generic operations on formula trees that do not depend on the kind of atom:
// if-then-else expansion, negation normal form, the literal mapper, the
// simplifier, folds over atoms and literals, and the node count.

#include <functional>

#include "core/formula_tree.hpp"

namespace Formula {

// Or [And [c; a]; And [Not c; b]], built directly; c occurs twice.
template <class Atom>
quantified_formula<Atom> expand_ite(const quantified_formula<Atom>& c, const quantified_formula<Atom>& a,
                                    const quantified_formula<Atom>& b) {
  using F = quantified_formula<Atom>;
  return F::Or({F::And({c, a}), F::And({F::Not(c), b})});
}

template <class Atom>
quantified_formula<Atom> to_nnf_unquantified_formula_neg(const quantified_formula<Atom>& g);

// Negation normal form: only atoms, negated atoms, And and Or. Operand lists keep
// their order; nothing is flattened or folded. Fails on Xor.
template <class Atom>
quantified_formula<Atom> to_nnf_unquantified_formula(const quantified_formula<Atom>& f) {
  using F = quantified_formula<Atom>;
  switch (f.kind()) {
    case Kind::Atomic:
      return f;
    case Kind::Not:
      return f.negated().is(Kind::Atomic) ? f : to_nnf_unquantified_formula_neg(f.negated());
    case Kind::Ite:
      return to_nnf_unquantified_formula(expand_ite(f.condition(), f.then_part(), f.else_part()));
    case Kind::And:
    case Kind::Or: {
      typename F::list operands;
      operands.reserve(f.operands().size());
      for (const F& g : f.operands()) operands.push_back(to_nnf_unquantified_formula(g));
      return f.is(Kind::And) ? F::And(std::move(operands)) : F::Or(std::move(operands));
    }
    case Kind::Xor:
      throw Failure("xor in nnf");
    case Kind::Exists:
    case Kind::Forall:
      break;
  }
  throw Quantified();
}

// The negation normal form of Not g.
template <class Atom>
quantified_formula<Atom> to_nnf_unquantified_formula_neg(const quantified_formula<Atom>& g) {
  using F = quantified_formula<Atom>;
  switch (g.kind()) {
    case Kind::Atomic:
      return F::Not(g);
    case Kind::Not:
      return g.negated().is(Kind::Atomic) ? g.negated() : to_nnf_unquantified_formula(g.negated());
    case Kind::Ite:
      return to_nnf_unquantified_formula_neg(expand_ite(g.condition(), g.then_part(), g.else_part()));
    case Kind::And:
    case Kind::Or: {
      typename F::list operands;
      operands.reserve(g.operands().size());
      for (const F& h : g.operands()) operands.push_back(to_nnf_unquantified_formula_neg(h));
      return g.is(Kind::And) ? F::Or(std::move(operands)) : F::And(std::move(operands));
    }
    case Kind::Xor:
      throw Failure("xor in nnf");
    case Kind::Exists:
    case Kind::Forall:
      break;
  }
  throw Quantified();
}

// A negative literal: Not directly around an atom.
template <class Atom>
bool is_negated_atom(const quantified_formula<Atom>& f) {
  return f.is(Kind::Not) && f.negated().is(Kind::Atomic);
}

// Maps the literals of a formula in negation normal form, rebuilding every And and
// Or with the smart list builders (sorted, deduplicated, flattened, constants folded).
template <class Atom, class Result>
std::function<quantified_formula<Result>(const quantified_formula<Atom>&)> map_atomic_nnf_unquantifier_formula(
    std::function<quantified_formula<Result>(const Atom&)> positive,
    std::function<quantified_formula<Result>(const Atom&)> negative) {
  using F = quantified_formula<Atom>;
  using G = quantified_formula<Result>;
  struct Mapper {
    std::function<G(const Atom&)> positive, negative;
    G operator()(const F& f) const {
      if (f.is(Kind::Atomic)) return positive(f.atom());
      if (is_negated_atom(f)) return negative(f.negated().atom());
      if (!f.is(Kind::And) && !f.is(Kind::Or))
        throw Assert_failure("literal mapper given a formula not in negation normal form");
      typename G::list mapped;
      mapped.reserve(f.operands().size());
      for (const F& g : f.operands()) mapped.push_back((*this)(g));
      return f.is(Kind::And) ? mk_and_list(std::move(mapped)) : mk_or_list(std::move(mapped));
    }
  };
  return Mapper{std::move(positive), std::move(negative)};
}

// The simplifier over an atom rule (negated flag, atom) -> formula. It pushes
// negations down to the atoms (not through Xor), replaces a one-operand And or Or
// by its operand, folds true and false, and reverses the surviving operands of
// every And and Or; it neither sorts, deduplicates nor flattens.
template <class Atom>
class simplifier {
 public:
  using F = quantified_formula<Atom>;
  using atom_rule = std::function<F(bool, const Atom&)>;

  explicit simplifier(atom_rule rule) : rule_(std::move(rule)) {}

  F operator()(const F& f) const { return simplify_formula(f); }

  F simplify_formula(const F& f) const {
    switch (f.kind()) {
      case Kind::Atomic:
        return rule_(false, f.atom());
      case Kind::Not:
        return simplify_negation(f.negated());
      case Kind::Xor:
        return F::Xor(simplify_each(f.operands()));
      case Kind::Ite: {
        F condition = simplify_formula(f.condition());
        F then_part = simplify_formula(f.then_part());
        return F::Ite(std::move(condition), std::move(then_part), simplify_formula(f.else_part()));
      }
      case Kind::And:
        return simplify_and({}, f.operands());
      case Kind::Or:
        return simplify_or({}, f.operands());
      case Kind::Exists:
      case Kind::Forall:
        break;
    }
    throw Quantified();
  }

  F simplify_and(typename F::list acc, const typename F::list& l) const { return simplify_junction(acc, l, true); }
  F simplify_or(typename F::list acc, const typename F::list& l) const { return simplify_junction(acc, l, false); }

 private:
  F simplify_negation(const F& g) const {
    switch (g.kind()) {
      case Kind::Atomic:
        return rule_(true, g.atom());
      case Kind::Not:
        return simplify_formula(g.negated());
      case Kind::And:
        return simplify_or({}, negate_each(g.operands()));
      case Kind::Or:
        return simplify_and({}, negate_each(g.operands()));
      case Kind::Ite: {
        F condition = simplify_formula(g.condition());
        F then_part = simplify_formula(F::Not(g.then_part()));
        return F::Ite(std::move(condition), std::move(then_part), simplify_formula(F::Not(g.else_part())));
      }
      case Kind::Xor:
        return F::Not(F::Xor(simplify_each(g.operands())));
      case Kind::Exists:
      case Kind::Forall:
        break;
    }
    throw Quantified();
  }

  typename F::list simplify_each(const typename F::list& l) const {
    typename F::list out;
    out.reserve(l.size());
    for (const F& g : l) out.push_back(simplify_formula(g));
    return out;
  }

  static typename F::list negate_each(const typename F::list& l) {
    typename F::list out;
    out.reserve(l.size());
    for (const F& g : l) out.push_back(F::Not(g));
    return out;
  }

  // Conjunction (is_and) or disjunction: each simplified operand goes in front of
  // the accumulator; the absorbing constant ends the walk at once.
  F simplify_junction(typename F::list acc, const typename F::list& l, bool is_and) const {
    typename F::list kept;  // in the order simplified; the result lists them reversed, then acc
    for (const F& g : l) {
      F r = simplify_formula(g);
      if (is_and ? r.is_false() : r.is_true()) return r;
      if (is_and ? r.is_true() : r.is_false()) continue;
      kept.push_back(std::move(r));
    }
    typename F::list operands(kept.rbegin(), kept.rend());
    operands.insert(operands.end(), acc.begin(), acc.end());
    if (operands.size() == 1) return operands.front();
    return is_and ? F::And(std::move(operands)) : F::Or(std::move(operands));
  }

  atom_rule rule_;
};

template <class Atom>
simplifier<Atom> simplify_unquantified_formula(typename simplifier<Atom>::atom_rule rule) {
  return simplifier<Atom>(std::move(rule));
}

// Folds step over the atoms of f from the right: step(a1, step(a2, ... step(an, start))).
// The atoms of an Ite are the condition's, the then-part's and the else-part's, in that order.
template <class Atom, class Acc, class Step>
Acc atomic_formula_fold(Step step, const quantified_formula<Atom>& f, Acc start) {
  switch (f.kind()) {
    case Kind::Atomic:
      return step(f.atom(), std::move(start));
    case Kind::Not:
      return atomic_formula_fold(step, f.negated(), std::move(start));
    case Kind::Exists:
    case Kind::Forall:
      return atomic_formula_fold(step, f.body(), std::move(start));
    default:  // And, Or, Xor, and Ite as (condition, then, else)
      for (auto it = f.operands().rbegin(); it != f.operands().rend(); ++it)
        start = atomic_formula_fold(step, *it, std::move(start));
      return start;
  }
}

// Folds step over the literals (atoms and negated atoms, handed whole) of a
// formula in negation normal form, from the right.
template <class Atom, class Acc, class Step>
Acc nnf_atomic_formula_fold(Step step, const quantified_formula<Atom>& f, Acc start) {
  if (f.is(Kind::Atomic) || f.is(Kind::Not)) return step(f, std::move(start));
  for (auto it = f.operands().rbegin(); it != f.operands().rend(); ++it)
    start = nnf_atomic_formula_fold(step, *it, std::move(start));
  return start;
}

// Node count; an Ite node itself does not count.
template <class Atom>
long quantified_formula_size(const quantified_formula<Atom>& f) {
  long size = 0;
  switch (f.kind()) {
    case Kind::Atomic:
      return 1;
    case Kind::Not:
      return 1 + quantified_formula_size(f.negated());
    case Kind::Exists:
    case Kind::Forall:
      return 1 + quantified_formula_size(f.body());
    case Kind::Ite:
      break;
    default:
      size = 1;
  }
  for (const auto& g : f.operands()) size += quantified_formula_size(g);
  return size;
}

}  // namespace Formula
