/*
 * Builds immutable source terms and atoms as shared nodes, and supplies operations over them: a
 * total order, flattening sum and product builders, negation pushed into atoms, variable
 * collection, nesting depth and existential closure. Constructors wrap a Node in a shared_ptr to
 * const, so copies of a term share one node and no operation here changes a node. The collectors
 * thread an accumulator set through a recursive walk, and bound names extend a copy of the bound
 * set at each quantifier. nesting_depth uses explicit stacks instead of recursion.
 */
#include "core/source_expression.hpp"

namespace Formula {

source_expression source_expression::Variable(std::string name) {
  // Fields a kind does not use get defaults: no name, Z() and no operands.
  return source_expression(std::make_shared<const Node>(Node{Term_kind::Variable, std::move(name), Z(), {}}));
}
source_expression source_expression::Integer(Z value) {
  return source_expression(std::make_shared<const Node>(Node{Term_kind::Integer, "", std::move(value), {}}));
}
source_expression source_expression::Neg(source_expression operand) {
  return source_expression(std::make_shared<const Node>(Node{Term_kind::Neg, "", Z(), {std::move(operand)}}));
}
source_expression source_expression::Sum(list operands) {
  return source_expression(std::make_shared<const Node>(Node{Term_kind::Sum, "", Z(), std::move(operands)}));
}
source_expression source_expression::Product(list operands) {
  return source_expression(std::make_shared<const Node>(Node{Term_kind::Product, "", Z(), std::move(operands)}));
}
// A quotient stores numerator then denominator as its two operands, and compare relies on that
// order.
source_expression source_expression::Quotient(source_expression numerator, source_expression denominator) {
  return source_expression(std::make_shared<const Node>(
      Node{Term_kind::Quotient, "", Z(), {std::move(numerator), std::move(denominator)}}));
}
// Zero is the empty Sum, built once and shared.
const source_expression& source_expression::zero() {
  static const source_expression value = Sum({});
  return value;
}

// Shared nodes short-circuit to equal. Otherwise the order is by kind, then by name, value, or
// operand lists through compare_lists with this same function.
int compare(const source_expression& a, const source_expression& b) {
  if (a.shares_node_with(b)) return 0;
  if (a.kind() != b.kind()) return compare_ints(static_cast<int>(a.kind()), static_cast<int>(b.kind()));
  switch (a.kind()) {
    case Term_kind::Variable:
      return compare_names(a.name(), b.name());
    case Term_kind::Integer:
      return Z::compare(a.value(), b.value());
    default:  // Neg, Sum, Product, and Quotient as the pair (numerator, denominator)
      return compare_lists(a.operands(), b.operands(),
                           [](const source_expression& x, const source_expression& y) { return compare(x, y); });
  }
}

// Gives the relation that holds exactly when r fails: not (a < b) is a >= b.
relation complement(relation r) {
  switch (r) {
    case LESS: return GREATER_EQ;
    case GREATER_EQ: return LESS;
    case LESS_EQ: return GREATER;
    case GREATER: return LESS_EQ;
    case EQUAL: return UNEQUAL;
    case UNEQUAL: return EQUAL;
  }
  // Reached only for a value outside the six enumerators, which comes back unchanged.
  return r;
}

source_atomic::source_atomic(Kind kind, std::string name, source_expression left, relation rel,
                             source_expression right)
    : kind_(kind), name_(std::move(name)), left_(std::move(left)), rel_(rel), right_(std::move(right)) {}

// Propositional atoms carry zero sides and EQUAL so that every accessor has a value. compare never
// reads those sides for them.
source_atomic source_atomic::Propositional(std::string name) {
  return source_atomic(Kind::Propositional, std::move(name), source_expression::zero(), EQUAL,
                       source_expression::zero());
}

source_atomic source_atomic::Comparison(source_expression left, relation rel, source_expression right) {
  return source_atomic(Kind::Comparison, "", std::move(left), rel, std::move(right));
}

// Orders by kind, then by name for propositional atoms or by left side, relation and right side
// for comparisons.
int compare(const source_atomic& a, const source_atomic& b) {
  if (a.kind() != b.kind()) return compare_ints(static_cast<int>(a.kind()), static_cast<int>(b.kind()));
  if (a.is_propositional()) return compare_names(a.name(), b.name());
  if (int c = compare(a.left(), b.left())) return c;
  if (int c = compare_ints(a.rel(), b.rel())) return c;
  return compare(a.right(), b.right());
}

namespace {

// Joins two terms of one associative kind: see mk_sum.
source_expression join(Term_kind kind, const source_expression& a, const source_expression& b) {
  auto make = [kind](source_expression::list l) {
    return kind == Term_kind::Sum ? source_expression::Sum(std::move(l)) : source_expression::Product(std::move(l));
  };
  source_expression::list operands;
  // Only one level is flattened. When only a is of the kind, b goes first, so joining Sum(x, y)
  // with z gives Sum(z, x, y).
  if (a.is(kind) && b.is(kind)) {
    operands = a.operands();
    operands.insert(operands.end(), b.operands().begin(), b.operands().end());
  } else if (a.is(kind)) {
    operands.push_back(b);
    operands.insert(operands.end(), a.operands().begin(), a.operands().end());
  } else if (b.is(kind)) {
    operands.push_back(a);
    operands.insert(operands.end(), b.operands().begin(), b.operands().end());
  } else {
    operands = {a, b};
  }
  return make(std::move(operands));
}

}  // namespace

source_expression mk_sum(const source_expression& a, const source_expression& b) { return join(Term_kind::Sum, a, b); }

source_expression mk_product(const source_expression& a, const source_expression& b) {
  return join(Term_kind::Product, a, b);
}

source_expression mk_neg(const source_expression& e) {
  // Strips a double negation: mk_neg(Neg(x)) is x.
  return e.is(Term_kind::Neg) ? e.operand() : source_expression::Neg(e);
}

// A negated comparison takes the complemented relation, so not (x <= 3) becomes x > 3. A negated
// propositional atom stays wrapped in Not.
source_formula simplify_source_atomic(bool negated, const source_atomic& atom) {
  if (!negated) return source_formula::Atomic(atom);
  if (atom.is_propositional()) return source_formula::Not(source_formula::Atomic(atom));
  return source_formula::Atomic(source_atomic::Comparison(atom.left(), complement(atom.rel()), atom.right()));
}

source_formula simplify_source_unquantified_formula(const source_formula& f) {
  // The simplifier is built on the first call with simplify_source_atomic as its atom rule, and
  // reused afterwards.
  static const simplifier<source_atomic> simplify(simplify_source_atomic);
  return simplify(f);
}

namespace {

// With no bound set every variable is collected. Kinds other than Variable and Integer recurse
// through their operands.
void collect_variables(const source_expression& e, const stringset* bound, stringset& acc) {
  switch (e.kind()) {
    case Term_kind::Variable:
      if (!bound || !bound->count(e.name())) acc.insert(e.name());
      return;
    case Term_kind::Integer:
      return;
    default:
      for (const source_expression& operand : e.operands()) collect_variables(operand, bound, acc);
  }
}

void collect_variables(const source_atomic& a, const stringset* bound, stringset& acc) {
  if (a.is_propositional()) return;
  collect_variables(a.left(), bound, acc);
  collect_variables(a.right(), bound, acc);
}

}  // namespace

// The accumulator is taken by value, extended and returned.
stringset collect_source_variables_in_expression(const source_expression& e, stringset acc) {
  collect_variables(e, nullptr, acc);
  return acc;
}

stringset collect_source_variables_in_atomic(const source_atomic& a, stringset acc) {
  collect_variables(a, nullptr, acc);
  return acc;
}

stringset collect_free_variables_in_expression(const stringset& bound, stringset acc, const source_expression& e) {
  collect_variables(e, &bound, acc);
  return acc;
}

stringset collect_free_variables_in_atomic(const stringset& bound, stringset acc, const source_atomic& a) {
  collect_variables(a, &bound, acc);
  return acc;
}

namespace {

// A quantifier extends a copy of bound, so its names stay bound only inside its body. In (exists
// x. x > 0) and x < 1, x is still free from the second conjunct.
void collect_free_variables(const stringset& bound, stringset& acc, const source_formula& f) {
  switch (f.kind()) {
    case Kind::Atomic:
      collect_variables(f.atom(), &bound, acc);
      return;
    case Kind::Not:
      collect_free_variables(bound, acc, f.negated());
      return;
    case Kind::Exists:
    case Kind::Forall: {
      stringset inner = bound;
      inner.insert(f.variables().begin(), f.variables().end());
      collect_free_variables(inner, acc, f.body());
      return;
    }
    // The remaining connectives walk their operands with the same bound set.
    default:
      for (const source_formula& g : f.operands()) collect_free_variables(bound, acc, g);
  }
}

}  // namespace

stringset collect_free_variables_in_formula(const stringset& bound, stringset acc, const source_formula& f) {
  collect_free_variables(bound, acc, f);
  return acc;
}

// The root formula has depth 1, and the sides of a comparison sit one below their atom. x > 0
// alone gives 2, and a propositional atom alone gives 1. Terms are queued while formulas are
// walked and drained afterwards.
std::size_t nesting_depth(const source_formula& f) {
  std::vector<std::pair<const source_formula*, std::size_t>> formulas{{&f, 1}};
  std::vector<std::pair<const source_expression*, std::size_t>> terms;
  std::size_t deepest = 0;
  while (!formulas.empty()) {
    auto [g, depth] = formulas.back();
    formulas.pop_back();
    deepest = std::max(deepest, depth);
    switch (g->kind()) {
      case Kind::Atomic:
        if (!g->atom().is_propositional()) {
          terms.push_back({&g->atom().left(), depth + 1});
          terms.push_back({&g->atom().right(), depth + 1});
        }
        break;
      case Kind::Not:
        formulas.push_back({&g->negated(), depth + 1});
        break;
      case Kind::Exists:
      case Kind::Forall:
        formulas.push_back({&g->body(), depth + 1});
        break;
      default:
        for (const source_formula& operand : g->operands()) formulas.push_back({&operand, depth + 1});
    }
  }
  while (!terms.empty()) {
    auto [t, depth] = terms.back();
    terms.pop_back();
    deepest = std::max(deepest, depth);
    // Variable and Integer are leaves; every other term pushes its operands.
    if (!t->is(Term_kind::Variable) && !t->is(Term_kind::Integer))
      for (const source_expression& operand : t->operands()) terms.push_back({&operand, depth + 1});
  }
  return deepest;
}

source_formula existential_closure(const source_formula& f) {
  stringset free = collect_free_variables_in_formula({}, {}, f);
  // A formula with no free variables is returned as it is. Otherwise the free names are bound in
  // the set's iteration order.
  if (free.empty()) return f;
  return source_formula::Exists(std::vector<std::string>(free.begin(), free.end()), f);
}

}  // namespace Formula
