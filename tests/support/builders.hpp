/*
 * Wraps the named constructors of source expressions, atoms and formulas, and of linear
 * expressions and formulas, in short free functions, so a test can write a formula inline, as in
 * atom(lt(var("x"), num(3))). Each comparison helper calls cmp with a fixed relation, and each
 * builder moves its arguments into the constructor it calls. lin converts (dimension, coefficient)
 * pairs, ge0 makes an atomic Greater_eq linear formula from a linear expression, and qlin packs an
 * expression with a numerator and denominator.
 */
#pragma once
// Short builders for formulas and terms in tests.

#include <string>

#include "core/formula.hpp"

namespace test_builders {

using Formula::linear_formula;
using Formula::source_atomic;
using Formula::source_expression;
using Formula::source_formula;
// Short names of the two formula types, for tests that build many of them.
using S = source_formula;
using L = linear_formula;

inline source_expression var(const std::string& name) { return source_expression::Variable(name); }
// Integer literals are limited to long; Z::of_int converts them.
inline source_expression num(long value) { return source_expression::Integer(Z::of_int(value)); }
inline source_atomic cmp(source_expression l, Formula::relation r, source_expression m) {
  return source_atomic::Comparison(std::move(l), r, std::move(m));
}
inline source_atomic lt(source_expression l, source_expression m) { return cmp(l, Formula::LESS, m); }
inline source_atomic gt(source_expression l, source_expression m) { return cmp(l, Formula::GREATER, m); }
inline source_atomic ge(source_expression l, source_expression m) { return cmp(l, Formula::GREATER_EQ, m); }
inline source_atomic le(source_expression l, source_expression m) { return cmp(l, Formula::LESS_EQ, m); }
inline source_atomic eq(source_expression l, source_expression m) { return cmp(l, Formula::EQUAL, m); }
inline source_atomic ne(source_expression l, source_expression m) { return cmp(l, Formula::UNEQUAL, m); }

inline source_expression neg(source_expression e) { return source_expression::Neg(std::move(e)); }
inline source_expression sum(source_expression::list l) { return source_expression::Sum(std::move(l)); }
inline source_expression product(source_expression::list l) { return source_expression::Product(std::move(l)); }
inline source_expression quotient(source_expression n, source_expression d) {
  return source_expression::Quotient(std::move(n), std::move(d));
}
inline source_formula atom(source_atomic a) { return source_formula::Atomic(std::move(a)); }
// A Boolean variable, as an atomic formula.
inline source_formula prop(const std::string& name) { return atom(source_atomic::Propositional(name)); }

// A linear expression from (dimension, coefficient) pairs.
inline Formula::linear_expression lin(std::initializer_list<std::pair<int, long>> terms) {
  Formula::linear_expression::terms_type out;
  // Pairs are converted with Z::of_int and passed on in the order given; lin({{0, 2}, {1, -1}})
  // gives dimension 0 coefficient 2 and dimension 1 coefficient -1.
  for (auto [d, c] : terms) out.push_back({d, Z::of_int(c)});
  return Formula::linear_expression(std::move(out));
}
inline Formula::linear_formula ge0(Formula::linear_expression e) {
  return Formula::linear_formula::Atomic(Formula::linear_atomic::Greater_eq(std::move(e)));
}
// A rational linear form {expr; num; den}, taken as given (not normalised).
inline Formula::q_linear_expression qlin(Formula::linear_expression e, long num, long den) {
  // Brace initialisation fills expression, numerator and denominator in that order; qlin(e, 2, 4)
  // keeps 2 and 4 rather than reducing them to 1 and 2.
  return {std::move(e), Z::of_int(num), Z::of_int(den)};
}

}  // namespace test_builders
