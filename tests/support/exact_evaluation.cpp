/*
 * Computes exact GMP rational values of source expressions and truth values of quantifier-free
 * source formulas at a point, by structural recursion. holds_at passes each atom to atom_holds_at,
 * which either reads a Boolean variable or compares the values of both sides from value_at with
 * compare_values.
 */
#include "tests/support/exact_evaluation.hpp"

#include <algorithm>
#include <stdexcept>

namespace test_support {

using Formula::Kind;
using Formula::source_expression;
using Formula::source_formula;
using Formula::Term_kind;

mpq_class value_at(const point& p, const source_expression& t) {
  switch (t.kind()) {
    case Term_kind::Variable:
      return p.reals.at(t.name());
    case Term_kind::Integer:
      return mpq_class(t.value().get());
    case Term_kind::Neg:
      return -value_at(p, t.operand());
    case Term_kind::Sum: {
      mpq_class total = 0;
      // An empty Sum yields 0 and an empty Product yields 1, the neutral elements of each fold.
      for (const source_expression& u : t.operands()) total += value_at(p, u);
      return total;
    }
    case Term_kind::Product: {
      mpq_class total = 1;
      for (const source_expression& u : t.operands()) total *= value_at(p, u);
      return total;
    }
    case Term_kind::Quotient: {
      mpq_class divisor = value_at(p, t.denominator());
      // The denominator is evaluated first, so a zero divisor raises domain_error without the
      // numerator ever being evaluated.
      if (divisor == 0) throw std::domain_error("division by zero");
      return value_at(p, t.numerator()) / divisor;
    }
  }
  // Reached only for a kind outside the cases above.
  throw std::logic_error("term kind");
}

namespace {

bool compare_values(const mpq_class& left, Formula::relation rel, const mpq_class& right) {
  switch (rel) {
    case Formula::LESS: return left < right;
    case Formula::LESS_EQ: return left <= right;
    case Formula::EQUAL: return left == right;
    case Formula::UNEQUAL: return left != right;
    case Formula::GREATER_EQ: return left >= right;
    case Formula::GREATER: return left > right;
  }
  throw std::logic_error("relation");
}

bool atom_holds_at(const point& p, const Formula::source_atomic& a) {
  if (a.is_propositional()) return p.booleans.at(a.name());
  return compare_values(value_at(p, a.left()), a.rel(), value_at(p, a.right()));
}

}  // namespace

bool holds_at(const point& p, const source_formula& f) {
  // Captures the point by reference so the recursion can serve as a predicate for the standard
  // algorithms below.
  auto holds = [&p](const source_formula& g) { return holds_at(p, g); };
  switch (f.kind()) {
    case Kind::Atomic:
      return atom_holds_at(p, f.atom());
    case Kind::Not:
      return !holds(f.negated());
    case Kind::And:
      // all_of stops at the first false operand, so later operands are not evaluated and their
      // errors do not surface; an empty And holds and an empty Or (below) does not.
      return std::all_of(f.operands().begin(), f.operands().end(), holds);
    case Kind::Or:
      return std::any_of(f.operands().begin(), f.operands().end(), holds);
    case Kind::Xor:
      // Xor holds for an odd number of true operands, for example three true out of four gives 3 %
      // 2 == 1.
      return std::count_if(f.operands().begin(), f.operands().end(), holds) % 2 == 1;
    case Kind::Ite:
      // Only the branch chosen by the condition is evaluated.
      return holds(f.condition()) ? holds(f.then_part()) : holds(f.else_part());
    case Kind::Exists:
    case Kind::Forall:
      // Both quantifier kinds leave the switch and reach the throw below.
      break;
  }
  throw std::invalid_argument("exact evaluation of a quantified formula");
}

}  // namespace test_support
