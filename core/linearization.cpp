/*
 * Translates source terms and quantifier-free formulas into linear expressions and formulas over
 * integer dimensions, and back again. A linearization_context is the shared mutable state.
 * linearize_real_var hands out dimensions in order of first sight, while name lookups during
 * unlinearization and in the var mapper read trans_var_rev_table. That table has to be rebuilt by
 * update_trans_var_rev_table once new variables appear; linearization_context_of_names fills it
 * directly. Comparisons are normalized to e >= 0 atoms combined with Not and And, and
 * unlinearization writes each atom back as e >= 0 or e < 0. eval_linear_expression gives an
 * expression's exact rational value under a valuation.
 */
#include "core/linearization.hpp"

namespace Formula {

linearization_context empty_linearization_context() {
  linearization_context ctx;
  ctx.trans_var_table.reserve(100);
  return ctx;
}

linearization_context linearization_context_of_names(const std::vector<std::string>& names) {
  linearization_context ctx;
  ctx.trans_var_table.reserve(names.size());
  // Each name takes its position as its dimension. try_emplace keeps the first entry, so a
  // repeated name, as in {"x", "y", "x"} at position 2, fails the insertion and throws.
  for (std::size_t d = 0; d < names.size(); ++d)
    if (!ctx.trans_var_table.try_emplace(names[d], static_cast<int>(d)).second)
      throw Assert_failure("a name given two dimensions");
  // Dimensions handed out later by linearize_real_var continue after the given names, and the
  // reverse table is complete at once because dimension d is names[d].
  ctx.next_dimension = static_cast<int>(names.size());
  ctx.trans_var_rev_table = names;
  return ctx;
}

int linearize_real_var(linearization_context& ctx, const std::string& name) {
  // A known name keeps its dimension, and the counter advances only on insertion: x, y, x yields
  // 0, 1, 0 and leaves next_dimension at 2.
  auto [entry, inserted] = ctx.trans_var_table.try_emplace(name, ctx.next_dimension);
  if (inserted) ++ctx.next_dimension;
  return entry->second;
}

namespace {

// The left fold of q_linear_expression_mul from q_linear_expression_one. A constant
// in normal form is 1 or -1 times its factor, so a step by a constant only copies
// or negates the other operand's expression; that sign is kept aside and applied
// once, so that k constant factors of an n-term sum cost O(n + k), not O(n k).
class product_fold {
 public:
  void multiply(const q_linear_expression& q) {
    const linear_expression& e = q.expr;
    // An empty expression absorbs the product whatever the other factor is, so no sign is left to
    // defer.
    if (base_.empty() || e.empty()) {
      base_ = linear_expression();
      negated_ = false;
    } else if (base_.is_constant()) {
      Z c = negated_ ? Z::neg(base_[0].coefficient) : base_[0].coefficient;
      bool unit = is_unit(c);
      base_ = unit ? e : linear_expression_scale(c, e);
      negated_ = unit && Z::sgn(c) < 0;
    } else if (e.is_constant()) {
      const Z& c = e[0].coefficient;
      if (is_unit(c)) {
        negated_ = negated_ != (Z::sgn(c) < 0);
      } else {
        base_ = linear_expression_scale(c, expr());
        negated_ = false;
      }
    } else {
      // Two non-constant factors would multiply variables together, which has no linear form.
      throw Nonlinear();
    }
    // The rational factors multiply separately and are reduced by their gcd at every step, so 2/3
    // times 3/4 gives 6/12 and then 1/2.
    num_ = Z::mul(num_, q.num);
    den_ = Z::mul(den_, q.den);
    Z g = Z::gcd(num_, den_);
    num_ = Z::divexact(num_, g);
    den_ = Z::divexact(den_, g);
  }

  // The deferred sign is applied here, once.
  q_linear_expression result() const { return {expr(), num_, den_}; }

 private:
  linear_expression expr() const { return negated_ ? linear_expression_neg(base_) : base_; }

  static bool is_unit(const Z& c) { return Z::equal(Z::abs(c), Z::one()); }

  // The expression of the product so far is base_, negated when negated_.
  linear_expression base_ = q_linear_expression_one().expr;
  bool negated_ = false;
  // num_ and den_ start at one and are coprime again after each multiply.
  Z num_ = Z::one();
  Z den_ = Z::one();
};

}  // namespace

// Recursively maps each term kind to its q_linear_expression builder. New variables get dimensions
// in the order the recursion reaches them, and that order fixes the numbering.
q_linear_expression linearize_expression(linearization_context& ctx, const source_expression& t) {
  switch (t.kind()) {
    case Term_kind::Variable:
      return q_linear_expression_var(linearize_real_var(ctx, t.name()));
    case Term_kind::Integer:
      return q_linear_expression_const(t.value());
    case Term_kind::Neg:
      return q_linear_expression_neg(linearize_expression(ctx, t.operand()));
    case Term_kind::Sum: {
      std::vector<q_linear_expression> operands;
      operands.reserve(t.operands().size());
      for (const source_expression& u : t.operands()) operands.push_back(linearize_expression(ctx, u));
      return q_linear_expression_sum(operands);
    }
    case Term_kind::Product: {
      product_fold product;
      // An empty product never calls multiply and yields one; a product of two non-constant
      // factors throws Nonlinear from the fold.
      for (const source_expression& u : t.operands()) product.multiply(linearize_expression(ctx, u));
      return product.result();
    }
    case Term_kind::Quotient: {
      // Because the divisor is linearized first, in x / y with both names new, y takes the lower
      // dimension.
      q_linear_expression divisor = linearize_expression(ctx, t.denominator());
      q_linear_expression dividend = linearize_expression(ctx, t.numerator());
      return q_linear_expression_div(dividend, divisor);
    }
  }
  // Reached only for a kind outside the six handled enumerators.
  throw Assert_failure("term kind");
}

linear_formula linearize_atomic(linearization_context& ctx, const source_atomic& a) {
  using F = linear_formula;
  // Propositional atoms leave the context untouched.
  if (a.is_propositional()) return F::Atomic(linear_atomic::Propositional(a.name()));
  q_linear_expression right = linearize_expression(ctx, a.right());
  q_linear_expression left = linearize_expression(ctx, a.left());
  // Every comparison becomes a test on e = left - right, built only from e >= 0 atoms, Not and
  // And.
  linear_expression e = q_linear_expression_sub(left, right).expr;
  auto at_least = [](const linear_expression& x) { return F::Atomic(linear_atomic::Greater_eq(x)); };
  switch (a.rel()) {
    case GREATER_EQ:
      return at_least(e);
    case LESS_EQ:
      return at_least(linear_expression_neg(e));
    // left > right is the negation of right - left >= 0, that is of -e >= 0. Likewise x < 3 under
    // LESS gives Not(x - 3 >= 0).
    case GREATER:
      return F::Not(at_least(linear_expression_neg(e)));
    case LESS:
      return F::Not(at_least(e));
    // Equality is the pair e >= 0 and -e >= 0; inequality negates that pair.
    case EQUAL:
      return F::And({at_least(e), at_least(linear_expression_neg(e))});
    case UNEQUAL:
      return F::Not(F::And({at_least(e), at_least(linear_expression_neg(e))}));
  }
  // Reached only for a relation outside the six enumerators.
  throw Assert_failure("relation");
}

// Rebuilds the same connectives over linearized atoms; quantified formulas are refused.
linear_formula linearize_unquantified_formula(linearization_context& ctx, const source_formula& f) {
  using F = linear_formula;
  switch (f.kind()) {
    case Kind::Atomic:
      return linearize_atomic(ctx, f.atom());
    case Kind::Not:
      return F::Not(linearize_unquantified_formula(ctx, f.negated()));
    case Kind::And:
    case Kind::Or:
    case Kind::Xor: {
      F::list operands;
      operands.reserve(f.operands().size());
      for (const source_formula& g : f.operands()) operands.push_back(linearize_unquantified_formula(ctx, g));
      if (f.is(Kind::And)) return F::And(std::move(operands));
      if (f.is(Kind::Or)) return F::Or(std::move(operands));
      return F::Xor(std::move(operands));
    }
    case Kind::Ite: {
      // This order gives variables first met in the else branch the lowest new dimensions.
      F else_part = linearize_unquantified_formula(ctx, f.else_part());
      F then_part = linearize_unquantified_formula(ctx, f.then_part());
      F condition = linearize_unquantified_formula(ctx, f.condition());
      return F::Ite(std::move(condition), std::move(then_part), std::move(else_part));
    }
    // Exists and Forall, like any kind outside the enumerators, fall through to Quantified.
    case Kind::Exists:
    case Kind::Forall:
      break;
  }
  throw Quantified();
}

// Must run after new dimensions are handed out, or name lookups for them throw. Each name is
// placed at its dimension, so {x: 0, y: 1} gives [x, y].
void update_trans_var_rev_table(linearization_context& ctx) {
  std::vector<std::string> reverse(ctx.next_dimension);
  for (const auto& [name, dimension] : ctx.trans_var_table) reverse[dimension] = name;
  ctx.trans_var_rev_table = std::move(reverse);
}

namespace {

// A negative dimension, or one handed out since the last reverse-table rebuild, throws
// Invalid_argument.
const std::string& name_of_dimension(const linearization_context& ctx, int dimension) {
  if (dimension < 0 || static_cast<std::size_t>(dimension) >= ctx.trans_var_rev_table.size())
    throw Invalid_argument("index out of bounds");
  return ctx.trans_var_rev_table[dimension];
}

}  // namespace

var_mapper var_mapper_of_linearization_context(const linearization_context& ctx) {
  // The lambda holds ctx by reference, so later rebuilds of the reverse table are visible through
  // it. The deleted rvalue overload keeps it from binding a temporary context.
  return [&ctx](int dimension) -> const std::string& { return name_of_dimension(ctx, dimension); };
}

// Each term maps to an integer, a bare variable, its negation, or a product with its coefficient,
// in e's term order. Terms 2x, -y, 3 become Sum(Product(2, x), Neg(y), 3).
source_expression unlinearize_expression(const linearization_context& ctx, const linear_expression& e) {
  using T = source_expression;
  T::list terms;
  terms.reserve(e.size());
  for (const linear_term& t : e) {
    if (t.dimension == constant_dimension) {
      terms.push_back(T::Integer(t.coefficient));
      continue;
    }
    T variable = T::Variable(name_of_dimension(ctx, t.dimension));
    if (Z::equal(t.coefficient, Z::one()))
      terms.push_back(variable);
    else if (Z::equal(t.coefficient, Z::minus_one()))
      terms.push_back(T::Neg(variable));
    else
      terms.push_back(T::Product({T::Integer(t.coefficient), variable}));
  }
  // No terms gives the shared zero term, and a single term is returned without a Sum wrapper.
  if (terms.empty()) return T::zero();
  if (terms.size() == 1) return terms.front();
  return T::Sum(std::move(terms));
}

namespace {

// A literal of a linear formula as a source formula: e >= 0, or e < 0 for a
// negated atom; Boolean literals unchanged.
source_formula unlinearize_literal(const linearization_context& ctx, const linear_atomic& a, bool negated) {
  using S = source_formula;
  if (a.is_propositional()) {
    S atom = S::Atomic(source_atomic::Propositional(a.name()));
    return negated ? S::Not(atom) : atom;
  }
  // A comparison atom reads back as e >= 0, or as e < 0 when negated. This mirrors the Not(e >= 0)
  // that linearize_atomic emits for LESS.
  return S::Atomic(source_atomic::Comparison(unlinearize_expression(ctx, a.expression()), negated ? LESS : GREATER_EQ,
                                             source_expression::zero()));
}

}  // namespace

source_formula unlinearize_unquantified_formula(const linearization_context& ctx, const linear_formula& f) {
  using S = source_formula;
  switch (f.kind()) {
    case Kind::Atomic:
      return unlinearize_literal(ctx, f.atom(), false);
    case Kind::Not:
      // A negated atom folds into the literal, so Not(e >= 0) comes back as e < 0 rather than as a
      // Not node.
      if (f.negated().is(Kind::Atomic)) return unlinearize_literal(ctx, f.negated().atom(), true);
      return S::Not(unlinearize_unquantified_formula(ctx, f.negated()));
    case Kind::And:
    case Kind::Or:
    case Kind::Xor: {
      S::list operands;
      operands.reserve(f.operands().size());
      for (const linear_formula& g : f.operands()) operands.push_back(unlinearize_unquantified_formula(ctx, g));
      if (f.is(Kind::And)) return S::And(std::move(operands));
      if (f.is(Kind::Or)) return S::Or(std::move(operands));
      return S::Xor(std::move(operands));
    }
    case Kind::Ite: {
      S else_part = unlinearize_unquantified_formula(ctx, f.else_part());
      S then_part = unlinearize_unquantified_formula(ctx, f.then_part());
      S condition = unlinearize_unquantified_formula(ctx, f.condition());
      return S::Ite(std::move(condition), std::move(then_part), std::move(else_part));
    }
    case Kind::Exists:
    case Kind::Forall:
      break;
  }
  throw Quantified();
}

// Checks the shape level by level and throws Assert_failure at the first mismatch. Even a single
// disjunct or a single literal must sit under explicit Or and And nodes, and the output keeps both
// levels.
source_formula unlinearize_dnf_formula(const linearization_context& ctx, const linear_formula& f) {
  using S = source_formula;
  auto wrong_shape = [] { return Assert_failure("unlinearize_dnf_formula needs an Or of Ands of literals"); };
  if (!f.is(Kind::Or)) throw wrong_shape();
  S::list disjuncts;
  disjuncts.reserve(f.operands().size());
  for (const linear_formula& conjunction : f.operands()) {
    if (!conjunction.is(Kind::And)) throw wrong_shape();
    S::list literals;
    literals.reserve(conjunction.operands().size());
    for (const linear_formula& literal : conjunction.operands()) {
      // A literal is a negated atom or a bare atom; anything else is rejected.
      bool negated = is_negated_atom(literal);
      if (!negated && !literal.is(Kind::Atomic)) throw wrong_shape();
      literals.push_back(unlinearize_literal(ctx, negated ? literal.negated().atom() : literal.atom(), negated));
    }
    disjuncts.push_back(S::And(std::move(literals)));
  }
  return S::Or(std::move(disjuncts));
}

// Sums coefficient times valuation value in exact rationals. Any negative dimension is the
// constant term and is not looked up. For 2x - 1 with x = 3/2 the result is 2, and an empty
// expression gives 0.
Q eval_linear_expression(const linear_valuation& valuation, const linear_expression& e) {
  mpq_class sum = 0;
  for (const linear_term& t : e) {
    if (t.dimension < 0)
      sum += mpq_class(t.coefficient.get());
    else
      sum += mpq_class(t.coefficient.get()) * valuation(t.dimension).get();
  }
  return Q(sum);
}

}  // namespace Formula
