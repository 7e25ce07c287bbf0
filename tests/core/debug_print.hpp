/*
 * Supplies the PrintTo overloads that GoogleTest looks up when it renders values in failure
 * messages, for the Z and Q numbers and for the Formula namespace's expressions, atoms and
 * formulas. The printers call each other. A quantified formula prints its atoms through the atom
 * overloads, and a comparison prints both of its sides through the term overload, so a whole tree
 * comes out on one bracketed line. The Formula overloads sit inside that namespace so that
 * argument-dependent lookup finds them next to their types.
 */
#pragma once
// Readable renderings of core values for GoogleTest failure messages. Every test
// file of tests/core includes this header, so that all of them print alike.

#include <ostream>

#include "core/formula.hpp"

inline void PrintTo(const Z& z, std::ostream* os) { *os << Z::to_string(z); }
inline void PrintTo(const Q& q, std::ostream* os) { *os << Q::to_string(q); }

namespace Formula {

// Each term prints as a (dimension, coefficient) pair, with "; " between pairs. For example, a
// constant 3 plus one x0 prints as "[(-1, 3); (0, 1)]", and an empty expression prints as "[]".
inline void PrintTo(const linear_expression& e, std::ostream* os) {
  *os << "[";
  for (std::size_t i = 0; i < e.size(); ++i)
    *os << (i ? "; " : "") << "(" << e[i].dimension << ", " << Z::to_string(e[i].coefficient) << ")";
  *os << "]";
}

// Prints the integer expression first, then the num and den fields, in that order.
inline void PrintTo(const q_linear_expression& q, std::ostream* os) {
  *os << "{";
  PrintTo(q.expr, os);
  *os << "; " << Z::to_string(q.num) << "; " << Z::to_string(q.den) << "}";
}

inline void PrintTo(const source_expression& t, std::ostream* os) {
  // The table is indexed by the numeric value of Term_kind, so its order must follow that enum.
  // The Variable and Integer entries are never read, because those two kinds return early below.
  static const char* const heads[] = {"Variable", "Integer", "Neg", "Sum", "Quotient", "Product"};
  if (t.is(Term_kind::Variable)) {
    *os << t.name();
    return;
  }
  if (t.is(Term_kind::Integer)) {
    *os << Z::to_string(t.value());
    return;
  }
  *os << heads[static_cast<int>(t.kind())] << "[";
  for (std::size_t i = 0; i < t.operands().size(); ++i) {
    *os << (i ? "; " : "");
    PrintTo(t.operands()[i], os);
  }
  *os << "]";
}

inline void PrintTo(const source_atomic& a, std::ostream* os) {
  // The table is indexed directly by rel(), so its order must match the relation values. This is
  // the same order that formula_tree_test checks: GREATER_EQ, UNEQUAL, LESS_EQ, EQUAL, LESS,
  // GREATER.
  static const char* const relations[] = {">=", "!=", "<=", "=", "<", ">"};
  if (a.is_propositional()) {
    *os << a.name();
    return;
  }
  PrintTo(a.left(), os);
  *os << " " << relations[a.rel()] << " ";
  PrintTo(a.right(), os);
}

// A non-propositional linear atom has only one form, "expression >= 0". It prints as Greater_eq
// followed by its expression.
inline void PrintTo(const linear_atomic& a, std::ostream* os) {
  if (a.is_propositional()) {
    *os << a.name();
    return;
  }
  *os << "Greater_eq ";
  PrintTo(a.expression(), os);
}

template <class Atom>
void PrintTo(const quantified_formula<Atom>& f, std::ostream* os) {
  // The table is indexed by Kind and must follow that enum's order. The Atomic entry is never
  // read, because atoms return before the lookup.
  static const char* const heads[] = {"Exists", "Or", "And", "Ite", "Not", "Xor", "Atomic", "Forall"};
  if (f.is(Kind::Atomic)) {
    PrintTo(f.atom(), os);
    return;
  }
  *os << heads[static_cast<int>(f.kind())] << "[";
  // A quantifier prints each bound name followed by a space, then "| " and its body. Not prints
  // its one negated operand, and every other kind lists its operands separated by "; ".
  if (f.is(Kind::Exists) || f.is(Kind::Forall)) {
    for (const std::string& v : f.variables()) *os << v << " ";
    *os << "| ";
    PrintTo(f.body(), os);
  } else if (f.is(Kind::Not)) {
    PrintTo(f.negated(), os);
  } else {
    for (std::size_t i = 0; i < f.operands().size(); ++i) {
      *os << (i ? "; " : "");
      PrintTo(f.operands()[i], os);
    }
  }
  *os << "]";
}

}  // namespace Formula
