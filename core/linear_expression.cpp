/*
 * Implements arithmetic on sparse integer linear forms and on rational forms (num/den)·expr, and
 * substitution of a dimension inside forms, atoms and formulas. Integer forms are combined by
 * merging their term lists in dimension order, which keeps the invariant of strictly increasing
 * dimensions with no zero coefficient. Rational forms are brought back to normal form by
 * gen_q_linear_expression and gen_q_linear_expression_positive, which move the gcd of the
 * coefficients into num and reduce it against den. Sums and differences first scale their operands
 * to the lcm of the denominators. Substitution folds constant atoms through gen_greater_eq and
 * gen_less and rebuilds And and Or through mk_and_list and mk_or_list.
 */
#include "core/linear_expression.hpp"

#include <algorithm>
#include <iostream>

namespace Formula {

int compare(const linear_expression& a, const linear_expression& b) {
  return compare_lists(a.terms(), b.terms(), [](const linear_term& x, const linear_term& y) {
    if (int c = compare_ints(x.dimension, y.dimension)) return c;
    return Z::compare(x.coefficient, y.coefficient);
  });
}

// Kinds are compared by rank first, so every Greater_eq atom sorts before every Propositional one;
// two atoms of the same kind are then compared by name or by expression.
int compare(const linear_atomic& a, const linear_atomic& b) {
  if (a.kind() != b.kind()) return compare_ints(static_cast<int>(a.kind()), static_cast<int>(b.kind()));
  if (a.is_propositional()) return compare_names(a.name(), b.name());
  return compare(a.expression(), b.expression());
}

// Compares the forms first, then num, then den.
int compare(const q_linear_expression& a, const q_linear_expression& b) {
  if (int c = compare(a.expr, b.expr)) return c;
  if (int c = Z::compare(a.num, b.num)) return c;
  return Z::compare(a.den, b.den);
}

const q_linear_expression& q_linear_expression_zero() {
  // Built directly with the empty form and 1/1, so it takes the same shape that
  // q_linear_expression_const gives for 0.
  static const q_linear_expression value{linear_expression(), Z::one(), Z::one()};
  return value;
}

const q_linear_expression& q_linear_expression_one() {
  static const q_linear_expression value = q_linear_expression_const(Z::one());
  return value;
}

const Z& z_minus_one() { return Z::minus_one(); }

// Calls both accessors so that their function-local statics are built now instead of at first use.
void init_linear_constants() {
  q_linear_expression_zero();
  q_linear_expression_one();
}

// Computes k1·e1 + k2·e2 as a merge of two sorted lists. Example: k1=2, k2=3, e1={(0,1),(2,4)},
// e2={(0,-1),(1,5)} gives dimension 0: 2-3=-1, dimension 1: 15, dimension 2: 8. emit drops zero
// sums, so k1=1 and k2=-1 on equal forms give the empty form.
linear_expression multiply_add_linear_expressions(const Z& k1, const Z& k2, const linear_expression& e1,
                                                  const linear_expression& e2) {
  linear_expression::terms_type out;
  out.reserve(e1.size() + e2.size());
  auto emit = [&out](int dimension, Z coefficient) {
    if (!Z::is_zero(coefficient)) out.push_back({dimension, std::move(coefficient)});
  };
  auto a = e1.begin(), b = e2.begin();
  while (a != e1.end() || b != e2.end()) {
    // Short-circuit order matters: a is dereferenced only once it is known not to be at the end.
    if (b == e2.end() || (a != e1.end() && a->dimension < b->dimension)) {
      emit(a->dimension, Z::mul(k1, a->coefficient));
      ++a;
    } else if (a == e1.end() || b->dimension < a->dimension) {
      emit(b->dimension, Z::mul(k2, b->coefficient));
      ++b;
    } else {
      emit(a->dimension, Z::add(Z::mul(k1, a->coefficient), Z::mul(k2, b->coefficient)));
      ++a;
      ++b;
    }
  }
  return linear_expression(std::move(out));
}

// The empty form gives 1, so dividing by the result is always exact. The loop stops once the
// running value is 1. Example: coefficients 6, -4, 9 give 6, then 2, then 1.
Z linear_expression_gcd(const linear_expression& e) {
  if (e.empty()) return Z::one();
  Z running = Z::abs(e[0].coefficient);
  for (std::size_t i = 1; i < e.size(); ++i) {
    if (Z::equal(running, Z::one())) return running;
    running = Z::gcd(running, e[i].coefficient);
  }
  return running;
}

namespace {

template <class Change>
linear_expression map_coefficients(const linear_expression& e, Change change) {
  linear_expression::terms_type out;
  out.reserve(e.size());
  for (const linear_term& t : e) out.push_back({t.dimension, change(t.coefficient)});
  return linear_expression(std::move(out));
}

}  // namespace

// Each coefficient must be divisible by g, as it is when g comes from linear_expression_gcd.
linear_expression linear_expression_divexact(const linear_expression& e, const Z& g) {
  return map_coefficients(e, [&g](const Z& c) { return Z::divexact(c, g); });
}

// Negation keeps every dimension and never makes a coefficient zero, so the invariants of the form
// still hold.
linear_expression linear_expression_neg(const linear_expression& e) { return map_coefficients(e, Z::neg); }

linear_expression linear_expression_scale(const Z& k, const linear_expression& e) {
  // A zero factor returns the empty form, because mapping would leave zero coefficients, which the
  // form never holds.
  if (Z::is_zero(k)) return linear_expression();
  return map_coefficients(e, [&k](const Z& c) { return Z::mul(k, c); });
}

// The product is linear only when one side is constant, meaning a single term at
// constant_dimension. An empty side gives 0; two non-constant sides throw Nonlinear.
linear_expression linear_expression_mul(const linear_expression& e1, const linear_expression& e2) {
  if (e1.empty() || e2.empty()) return linear_expression();
  if (e1.size() == 1 && e1[0].dimension == constant_dimension) return linear_expression_scale(e1[0].coefficient, e2);
  if (e2.size() == 1 && e2[0].dimension == constant_dimension) return linear_expression_scale(e2[0].coefficient, e1);
  throw Nonlinear();
}

// Relies on the increasing order: the walk stops at the first larger dimension.
linear_expression filter_out_from_linear_expression(int dimension, const linear_expression& e) {
  // If no term has this dimension, e itself is returned and its terms stay shared. Example:
  // dimensions {-1,2,5} with dimension 2 give {-1,5}; with dimension 3 the search stops at 5 and e
  // comes back unchanged.
  auto found = std::find_if(e.begin(), e.end(), [dimension](const linear_term& t) { return t.dimension >= dimension; });
  if (found == e.end() || found->dimension != dimension) return e;
  linear_expression::terms_type out(e.begin(), found);
  out.insert(out.end(), found + 1, e.end());
  return linear_expression(std::move(out));
}

// Returns the last dimension plus one, for example {-1,0,4} gives 5 and a constant-only form gives
// 0. It also checks strict order, printing the offending pair before throwing Assert_failure.
int linear_expression_get_dimension(const linear_expression& e) {
  if (e.empty()) return 0;
  for (std::size_t i = 0; i + 1 < e.size(); ++i) {
    if (e[i].dimension >= e[i + 1].dimension) {
      std::cout << e[i].dimension << "::" << e[i + 1].dimension << "\n";
      throw Assert_failure("linear expression dimensions out of order");
    }
  }
  return e[e.size() - 1].dimension + 1;
}

// Returns 0 for no conjuncts.
int max_linear_dimension(const std::vector<conjunct>& conjuncts) {
  int max = 0;
  for (const conjunct& c : conjuncts) max = std::max(max, linear_expression_get_dimension(c.expr));
  return max;
}

// The lambda adds the expression of each Greater_eq atom to a set ordered by compare, so equal
// expressions appear once; propositional atoms add nothing.
linear_expression_set collect_linear_atomic_formulas_in_unquantified(const linear_formula& f) {
  return atomic_formula_fold(
      [](const linear_atomic& a, linear_expression_set set) {
        if (!a.is_propositional()) set.insert(a.expression());
        return set;
      },
      f, linear_expression_set());
}

// den must be positive. Example: e={(0,6),(1,-4)}, den=4 gives g=2 and h=2, so the result is
// (1/2)·{(0,3),(1,-2)}. An empty form keeps den as given, with num 1.
q_linear_expression gen_q_linear_expression_positive(const linear_expression& e, const Z& den) {
  if (e.empty()) return {e, Z::one(), den};
  Z g = linear_expression_gcd(e);
  Z h = Z::gcd(g, den);
  return {linear_expression_divexact(e, g), Z::divexact(g, h), Z::divexact(den, h)};
}

// A negative denominator moves its sign into the form, so den ends up positive; a zero denominator
// is an assertion failure.
q_linear_expression gen_q_linear_expression(const linear_expression& e, const Z& den) {
  int sign = Z::sgn(den);
  if (sign == 0) throw Assert_failure("zero denominator");
  if (sign < 0) return gen_q_linear_expression_positive(linear_expression_neg(e), Z::neg(den));
  return gen_q_linear_expression_positive(e, den);
}

namespace {

// Example: (1/2)x0 + (1/3)x0 gives l=6, k1=3 and k2=2, so the merged form is {(0,5)} over 6,
// normalized to (5/6)·{(0,1)}. subtract only negates k2.
q_linear_expression q_linear_expression_combine(const q_linear_expression& q1, const q_linear_expression& q2,
                                                bool subtract) {
  Z l = Z::lcm(q1.den, q2.den);
  Z k1 = Z::mul(Z::divexact(l, q1.den), q1.num);
  Z k2 = Z::mul(Z::divexact(l, q2.den), q2.num);
  if (subtract) k2 = Z::neg(k2);
  return gen_q_linear_expression(multiply_add_linear_expressions(k1, k2, q1.expr, q2.expr), l);
}

}  // namespace

q_linear_expression q_linear_expression_add(const q_linear_expression& q1, const q_linear_expression& q2) {
  return q_linear_expression_combine(q1, q2, false);
}

q_linear_expression q_linear_expression_sub(const q_linear_expression& q1, const q_linear_expression& q2) {
  return q_linear_expression_combine(q1, q2, true);
}

// UNEQUAL breaks out of the switch and reaches the throw below.
bool sign_satisfies(int sign, relation rel) {
  switch (rel) {
    case EQUAL:
      return sign == 0;
    case GREATER_EQ:
      return sign >= 0;
    case GREATER:
      return sign > 0;
    case LESS_EQ:
      return sign <= 0;
    case LESS:
      return sign < 0;
    case UNEQUAL:
      break;
  }
  throw Assert_failure("a conjunct never has the relation UNEQUAL");
}

namespace {

// The terms of all forms over one denominator l: each coefficient times
// (l / den) * num, in increasing dimension, equal dimensions added, zeros dropped.
linear_expression sum_over_denominator(const std::vector<q_linear_expression>& operands, const Z& l) {
  std::vector<linear_term> scaled;
  for (const q_linear_expression& q : operands) {
    // An empty form is zero and adds no term, so its factor is never computed.
    if (q.expr.empty()) continue;
    Z factor = Z::mul(Z::divexact(l, q.den), q.num);
    // A unit factor copies coefficients without a multiplication.
    bool unit = Z::equal(factor, Z::one());
    for (const linear_term& t : q.expr) scaled.push_back({t.dimension, unit ? t.coefficient : Z::mul(factor, t.coefficient)});
  }
  // A stable sort by dimension alone brings equal dimensions together; the loop below adds each
  // run and drops zero totals.
  std::stable_sort(scaled.begin(), scaled.end(),
                   [](const linear_term& a, const linear_term& b) { return a.dimension < b.dimension; });
  linear_expression::terms_type out;
  for (std::size_t i = 0; i < scaled.size();) {
    std::size_t j = i + 1;
    Z coefficient = scaled[i].coefficient;
    for (; j < scaled.size() && scaled[j].dimension == scaled[i].dimension; ++j)
      coefficient = Z::add(coefficient, scaled[j].coefficient);
    if (!Z::is_zero(coefficient)) out.push_back({scaled[i].dimension, std::move(coefficient)});
    i = j;
  }
  return linear_expression(std::move(out));
}

// The denominator that the left fold leaves on a zero sum: a step that reaches zero
// from the non-zero partial sum -q (a normal form) leaves q's denominator, and a
// step that adds a zero to a zero leaves the lcm of the two denominators.
Z denominator_of_zero_sum(const std::vector<q_linear_expression>& operands) {
  Z den = Z::one();
  // Example: x0/2 + (-x0)/2 as (1/2)·{(0,1)} and (1/2)·{(0,-1)} gives 2, the den the fold's add
  // gives; two zeros with den 3 and 5 give 15.
  for (const q_linear_expression& q : operands) den = q.expr.empty() ? Z::lcm(den, q.den) : q.den;
  return den;
}

}  // namespace

// A non-zero value has one normal form, so the order in which the fold would have
// added the terms does not show; only a zero sum keeps a trace of it, in its
// denominator. Adding the operands one at a time into the growing sum, as the fold
// does, took 23 s for 20,000 variables in one sum.
q_linear_expression q_linear_expression_sum(const std::vector<q_linear_expression>& operands) {
  Z l = Z::one();
  for (const q_linear_expression& q : operands)
    if (!Z::equal(q.den, l)) l = Z::lcm(l, q.den);
  linear_expression sum = sum_over_denominator(operands, l);
  // A zero sum takes the empty form, num 1 and the fold's denominator.
  if (sum.empty()) return {sum, Z::one(), denominator_of_zero_sum(operands)};
  return gen_q_linear_expression_positive(sum, l);
}

// Reduces only the ratio, for example 4/6 to 2/3; the form is left untouched.
q_linear_expression q_linear_expression_reduce(const linear_expression& e, const Z& num, const Z& den) {
  Z g = Z::gcd(num, den);
  return {e, Z::divexact(num, g), Z::divexact(den, g)};
}

// linear_expression_mul throws Nonlinear unless one form is constant. For normal inputs a constant
// form is the single term ±1, so the product form stays primitive.
q_linear_expression q_linear_expression_mul(const q_linear_expression& q1, const q_linear_expression& q2) {
  linear_expression e = linear_expression_mul(q1.expr, q2.expr);
  return q_linear_expression_reduce(e, Z::mul(q1.num, q2.num), Z::mul(q1.den, q2.den));
}

// A constant in normal form has coefficient ±1, so any other single constant coefficient is a
// Failure; any non-constant form throws Not_a_constant.
constant_sign extract_constant_sign(const linear_expression& e) {
  if (e.empty()) return constant_sign::Zero;
  if (e.size() == 1 && e[0].dimension == constant_dimension) {
    if (Z::equal(e[0].coefficient, Z::minus_one())) return constant_sign::Negative;
    if (Z::equal(e[0].coefficient, Z::one())) return constant_sign::Positive;
    throw Failure("non-reduced constant");
  }
  throw Not_a_constant();
}

// With q2 = (n2/d2)·(±1), the result is q1.num·d2 over q1.den·n2. A negative q2 flips the sign of
// the form, so the ratio stays positive. Example: (1/2)x divided by (3/1)·(-1) gives (1/6)·(-x).
q_linear_expression q_linear_expression_div(const q_linear_expression& q1, const q_linear_expression& q2) {
  switch (extract_constant_sign(q2.expr)) {
    case constant_sign::Zero:
      throw Division_by_zero();
    case constant_sign::Positive:
      return q_linear_expression_reduce(q1.expr, Z::mul(q2.den, q1.num), Z::mul(q2.num, q1.den));
    case constant_sign::Negative:
      return q_linear_expression_reduce(linear_expression_neg(q1.expr), Z::mul(q2.den, q1.num),
                                        Z::mul(q2.num, q1.den));
  }
  throw Assert_failure("constant sign");
}

q_linear_expression q_linear_expression_var(int dimension) {
  return {linear_expression({{dimension, Z::one()}}), Z::one(), Z::one()};
}

q_linear_expression q_linear_expression_neg(const q_linear_expression& q) {
  return {linear_expression_neg(q.expr), q.num, q.den};
}

// The sign goes into the ±1 term so that num stays positive, for example -5 gives {(-1,-1)} with
// num 5 and den 1.
q_linear_expression q_linear_expression_const(const Z& c) {
  int sign = Z::sgn(c);
  if (sign == 0) return {linear_expression(), Z::one(), Z::one()};
  if (sign > 0) return {linear_expression({{constant_dimension, Z::one()}}), c, Z::one()};
  return {linear_expression({{constant_dimension, Z::minus_one()}}), Z::neg(c), Z::one()};
}

// The empty form is 0 >= 0 and so is true; a constant form is decided by its sign.
linear_formula gen_greater_eq(const linear_expression& e) {
  if (e.empty()) return linear_formula::True();
  if (e.size() == 1 && e[0].dimension == constant_dimension)
    return Z::sgn(e[0].coefficient) >= 0 ? linear_formula::True() : linear_formula::False();
  return linear_formula::Atomic(linear_atomic::Greater_eq(e));
}

// Atoms only express >=, so e < 0 is built as the negation of e >= 0.
linear_formula gen_less(const linear_expression& e) {
  if (e.empty()) return linear_formula::False();
  if (e.size() == 1 && e[0].dimension == constant_dimension)
    return Z::sgn(e[0].coefficient) >= 0 ? linear_formula::False() : linear_formula::True();
  return linear_formula::Not(linear_formula::Atomic(linear_atomic::Greater_eq(e)));
}

// Returns q unchanged when dimension d is absent. Otherwise it splits q into the terms without d,
// kept under q's ratio, and r scaled by d's coefficient c, with ratio r.num·c over r.den. The two
// parts are then added with q_linear_expression_add.
q_linear_expression substitute_in_q_linear_expression(int d, const q_linear_expression& r,
                                                      const q_linear_expression& q) {
  const linear_term* found = nullptr;
  for (const linear_term& t : q.expr)
    if (t.dimension == d) {
      found = &t;
      break;
    }
  if (!found) return q;
  q_linear_expression rest{filter_out_from_linear_expression(d, q.expr), q.num, q.den};
  q_linear_expression replacement{r.expr, Z::mul(r.num, found->coefficient), r.den};
  return q_linear_expression_add(rest, replacement);
}

linear_formula substitute_in_linear_atomic(int d, const q_linear_expression& r, const linear_atomic& a) {
  if (a.is_propositional()) return linear_formula::Atomic(a);
  // The atom's form is passed in with ratio 1/1. Only the resulting form is kept, because a normal
  // result's ratio is positive and does not change the sign that e >= 0 tests.
  return gen_greater_eq(substitute_in_q_linear_expression(d, r, {a.expression(), Z::one(), Z::one()}).expr);
}

linear_formula substitute_in_not_linear_atomic(int d, const q_linear_expression& r, const linear_atomic& a) {
  if (a.is_propositional()) return linear_formula::Not(linear_formula::Atomic(a));
  return gen_less(substitute_in_q_linear_expression(d, r, {a.expression(), Z::one(), Z::one()}).expr);
}

// Handles only atoms, negated atoms, And and Or. Rebuilding with mk_and_list and mk_or_list sorts,
// deduplicates and flattens the operands, and stops at the true or false that constant folding may
// produce.
linear_formula substitute_in_nnf_linear_formula(int d, const q_linear_expression& r, const linear_formula& f) {
  if (f.is(Kind::Atomic)) return substitute_in_linear_atomic(d, r, f.atom());
  if (is_negated_atom(f)) return substitute_in_not_linear_atomic(d, r, f.negated().atom());
  if (!f.is(Kind::And) && !f.is(Kind::Or))
    throw Assert_failure("substitution given a formula not in negation normal form");
  linear_formula::list substituted;
  substituted.reserve(f.operands().size());
  for (const linear_formula& g : f.operands()) substituted.push_back(substitute_in_nnf_linear_formula(d, r, g));
  return f.is(Kind::And) ? mk_and_list(std::move(substituted)) : mk_or_list(std::move(substituted));
}

}  // namespace Formula
