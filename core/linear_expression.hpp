#pragma once
// Linear forms over numbered variables ("dimensions"): sparse integer forms, the
// rational forms that linearization computes with, the linear atoms built on them,
// and substitution of a dimension by a rational form.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/formula_normal.hpp"
#include "core/source_expression.hpp"
#include "core/z.hpp"

namespace Formula {

// A product of two non-constant forms.
class Nonlinear : public Named_error {
 public:
  Nonlinear() : Named_error("Formula.Nonlinear") {}
};

// A form that had to be constant and is not.
class Not_a_constant : public Named_error {
 public:
  Not_a_constant() : Named_error("Formula.Not_a_constant") {}
};

// Dimension -1 holds the constant term.
constexpr int constant_dimension = -1;

struct linear_term {
  int dimension;
  Z coefficient;
};

// An immutable sparse integer form: terms in strictly increasing dimension order,
// no zero coefficient; no term at all is the form 0. Copies share their terms.
class linear_expression {
 public:
  using terms_type = std::vector<linear_term>;

  linear_expression() : terms_(empty_terms()) {}
  explicit linear_expression(terms_type terms) : terms_(std::make_shared<const terms_type>(std::move(terms))) {}

  const terms_type& terms() const { return *terms_; }
  bool empty() const { return terms_->empty(); }
  std::size_t size() const { return terms_->size(); }
  const linear_term& operator[](std::size_t i) const { return (*terms_)[i]; }
  terms_type::const_iterator begin() const { return terms_->begin(); }
  terms_type::const_iterator end() const { return terms_->end(); }
  bool is_constant() const { return empty() || (size() == 1 && (*terms_)[0].dimension == constant_dimension); }

 private:
  static const std::shared_ptr<const terms_type>& empty_terms() {
    static const std::shared_ptr<const terms_type> empty = std::make_shared<const terms_type>();
    return empty;
  }
  std::shared_ptr<const terms_type> terms_;
};

// Term by term: dimension, then coefficient by value; a proper prefix first.
int compare(const linear_expression& a, const linear_expression& b);
inline bool operator==(const linear_expression& a, const linear_expression& b) { return compare(a, b) == 0; }
inline bool operator!=(const linear_expression& a, const linear_expression& b) { return compare(a, b) != 0; }

struct linear_expression_less {
  bool operator()(const linear_expression& a, const linear_expression& b) const { return compare(a, b) < 0; }
};
using linear_expression_set = std::set<linear_expression, linear_expression_less>;

// e >= 0, or a Boolean variable.
class linear_atomic {
 public:
  enum class Kind { Greater_eq, Propositional };  // ascending rank

  static linear_atomic Greater_eq(linear_expression e) { return linear_atomic(Kind::Greater_eq, std::move(e), ""); }
  static linear_atomic Propositional(std::string name) {
    return linear_atomic(Kind::Propositional, linear_expression(), std::move(name));
  }

  Kind kind() const { return kind_; }
  bool is_propositional() const { return kind_ == Kind::Propositional; }
  const linear_expression& expression() const { return expression_; }  // Greater_eq
  const std::string& name() const { return name_; }                    // Propositional

 private:
  linear_atomic(Kind kind, linear_expression e, std::string name)
      : kind_(kind), expression_(std::move(e)), name_(std::move(name)) {}
  Kind kind_;
  linear_expression expression_;
  std::string name_;
};

int compare(const linear_atomic& a, const linear_atomic& b);

using linear_formula = quantified_formula<linear_atomic>;

// e in relation rel to 0 (rel is never UNEQUAL); a list of them is their conjunction.
struct conjunct {
  linear_expression expr;
  relation rel;
};

// Whether a number of the given sign (-1, 0 or 1) stands in the relation rel
// (never UNEQUAL) to 0.
bool sign_satisfies(int sign, relation rel);

// (num / den) * expr; normal form: num, den > 0 and coprime, expr primitive or empty.
struct q_linear_expression {
  linear_expression expr;
  Z num;
  Z den;
};

int compare(const q_linear_expression& a, const q_linear_expression& b);

enum class constant_sign { Zero, Negative, Positive };

void init_linear_constants();
const q_linear_expression& q_linear_expression_zero();
const q_linear_expression& q_linear_expression_one();
const Z& z_minus_one();

// Integer forms.
linear_expression multiply_add_linear_expressions(const Z& k1, const Z& k2, const linear_expression& e1,
                                                  const linear_expression& e2);
Z linear_expression_gcd(const linear_expression& e);
linear_expression linear_expression_divexact(const linear_expression& e, const Z& g);
linear_expression linear_expression_neg(const linear_expression& e);
linear_expression linear_expression_scale(const Z& k, const linear_expression& e);
linear_expression linear_expression_mul(const linear_expression& e1, const linear_expression& e2);
linear_expression filter_out_from_linear_expression(int dimension, const linear_expression& e);
int linear_expression_get_dimension(const linear_expression& e);
int max_linear_dimension(const std::vector<conjunct>& conjuncts);
linear_expression_set collect_linear_atomic_formulas_in_unquantified(const linear_formula& f);

// Rational forms.
q_linear_expression gen_q_linear_expression_positive(const linear_expression& e, const Z& den);
q_linear_expression gen_q_linear_expression(const linear_expression& e, const Z& den);
q_linear_expression q_linear_expression_add(const q_linear_expression& q1, const q_linear_expression& q2);
q_linear_expression q_linear_expression_sub(const q_linear_expression& q1, const q_linear_expression& q2);
// The sum of forms in normal form (as linearization gives them), exactly as the
// left fold of q_linear_expression_add from q_linear_expression_zero gives it, in
// time close to linear in the number of terms.
q_linear_expression q_linear_expression_sum(const std::vector<q_linear_expression>& operands);
q_linear_expression q_linear_expression_reduce(const linear_expression& e, const Z& num, const Z& den);
q_linear_expression q_linear_expression_mul(const q_linear_expression& q1, const q_linear_expression& q2);
constant_sign extract_constant_sign(const linear_expression& e);
q_linear_expression q_linear_expression_div(const q_linear_expression& q1, const q_linear_expression& q2);
q_linear_expression q_linear_expression_var(int dimension);
q_linear_expression q_linear_expression_neg(const q_linear_expression& q);
q_linear_expression q_linear_expression_const(const Z& c);

// e >= 0 and e < 0 as formulas, with constant expressions folded to true or false.
linear_formula gen_greater_eq(const linear_expression& e);
linear_formula gen_less(const linear_expression& e);

// Substitution of dimension d by r.
q_linear_expression substitute_in_q_linear_expression(int d, const q_linear_expression& r,
                                                      const q_linear_expression& q);
linear_formula substitute_in_linear_atomic(int d, const q_linear_expression& r, const linear_atomic& a);
linear_formula substitute_in_not_linear_atomic(int d, const q_linear_expression& r, const linear_atomic& a);
linear_formula substitute_in_nnf_linear_formula(int d, const q_linear_expression& r, const linear_formula& f);

}  // namespace Formula
