// Feasibility questions on Z3's linear real arithmetic, one incremental solver per
// question. The Z3 context is made once (making one costs tens of milliseconds)
// and shared by the questions of this module only.
//
// Redundancy tests assert only what they need: the constraints already shown to be
// needed stay asserted, and the test of one constraint asserts its negation in a
// scope, then, lazily, each other constraint that the solver's point violates,
// until the point satisfies them all (the constraint is needed) or there is no
// point (it is implied). On the worst projection of the benchmark (projection-06-0,
// 3478 checks) a check took 0.8 ms this way. Asserting every constraint once behind
// a Boolean guard and testing with assumptions took 16 ms per check (722 guarded
// constraints), and still 9 ms with the lazy choice of assumptions: the solver
// goes through every guarded atom at each check.
//
// The largest step of the benchmark (projection-08-0: 2,915 new constraints over
// 8 dimensions, 114 of them kept) needs one check per new constraint, and each
// takes 5 to 10 ms even against the 114 kept constraints alone: Z3's floor for a
// system of that size, the same with either arithmetic solver, without relevancy,
// with assumptions instead of scopes, and from its own command line. Testing
// several new constraints in one check (is any of them violated?) cut the checks
// from 3,033 to between 633 and 1,919, but each such check cost more and the step
// took longer (23 to 58 s against 19 s). PPL's exact linear programming took 29 ms
// a check.

#include "solver/rational_feasibility.hpp"

#include <z3.h>

#include <gmpxx.h>

#include <string>

#include "core/errors.hpp"
#include "solver/z3_context.hpp"

namespace Rational_feasibility {
namespace {

// A rational point as integer numerators over one positive denominator.
struct scaled_point {
  std::vector<mpz_class> numerators;
  mpz_class denominator;
};

Z3_context z3() {
  static const Z3_context own = make_z3_context();
  return own;
}

// One solver and every term made for it, all released together.
class question {
 public:
  question() : solver_(Z3_mk_simple_solver(z3())) {
    throw_if_z3_failed(z3());
    Z3_solver_inc_ref(z3(), solver_);
    real_sort_ = Z3_mk_real_sort(z3());
    throw_if_z3_failed(z3());
  }
  ~question() {
    for (Z3_ast term : held_) Z3_dec_ref(z3(), term);
    Z3_solver_dec_ref(z3(), solver_);
  }
  question(const question&) = delete;
  question& operator=(const question&) = delete;

  Z3_ast atom(const Formula::conjunct& c) {
    Z3_ast e = expression(c.expr);
    Z3_ast zero = hold(Z3_mk_numeral(z3(), "0", real_sort_));
    switch (c.rel) {
      case Formula::EQUAL:
        return hold(Z3_mk_eq(z3(), e, zero));
      case Formula::GREATER_EQ:
        return hold(Z3_mk_ge(z3(), e, zero));
      case Formula::GREATER:
        return hold(Z3_mk_gt(z3(), e, zero));
      case Formula::LESS_EQ:
        return hold(Z3_mk_le(z3(), e, zero));
      case Formula::LESS:
        return hold(Z3_mk_lt(z3(), e, zero));
      case Formula::UNEQUAL:
        break;
    }
    throw Assert_failure("a conjunct never has the relation UNEQUAL");
  }

  Z3_ast negation(Z3_ast a) { return hold(Z3_mk_not(z3(), a)); }

  // The values of the dimensions below the count in the model of the last check,
  // which was satisfiable, over their common denominator.
  scaled_point model_point(int dimension_count) {
    Z3_model model = Z3_solver_get_model(z3(), solver_);
    throw_if_z3_failed(z3());
    Z3_model_inc_ref(z3(), model);
    std::vector<mpq_class> values;
    values.reserve(static_cast<std::size_t>(dimension_count));
    for (int d = 0; d < dimension_count; ++d) {
      Z3_ast value = nullptr;
      bool read = Z3_model_eval(z3(), model, variable(d), true, &value) && !z3_failed();
      if (read) {
        Z3_inc_ref(z3(), value);
        values.emplace_back();
        read = read_z3_rational(z3(), value, values.back().get_mpq_t());
        Z3_dec_ref(z3(), value);
      }
      if (!read) {
        Z3_model_dec_ref(z3(), model);
        throw_if_z3_failed(z3());
        throw Failure("solver: no value for a variable of a linear feasibility question");
      }
    }
    Z3_model_dec_ref(z3(), model);
    scaled_point point{{}, 1};
    for (const mpq_class& v : values) mpz_lcm(point.denominator.get_mpz_t(), point.denominator.get_mpz_t(), v.get_den_mpz_t());
    for (const mpq_class& v : values) point.numerators.push_back(v.get_num() * (point.denominator / v.get_den()));
    return point;
  }

  void push() {
    Z3_solver_push(z3(), solver_);
    throw_if_z3_failed(z3());
  }

  void pop() {
    Z3_solver_pop(z3(), solver_, 1);
    throw_if_z3_failed(z3());
  }

  void assert_term(Z3_ast term) {
    Z3_solver_assert(z3(), solver_, term);
    throw_if_z3_failed(z3());
  }

  bool satisfiable() {
    Z3_lbool answer = Z3_solver_check(z3(), solver_);
    throw_if_z3_failed(z3());
    if (answer == Z3_L_UNDEF) {
      throw_if_z3_gave_up_for_memory(z3(), solver_);
      throw Failure("solver: unknown answer on a linear feasibility question");
    }
    return answer == Z3_L_TRUE;
  }

 private:
  static bool z3_failed() { return Z3_get_error_code(z3()) != Z3_OK; }

  Z3_ast hold(Z3_ast term) {
    throw_if_z3_failed(z3());
    Z3_inc_ref(z3(), term);
    held_.push_back(term);
    return term;
  }

  Z3_ast number(const Z& z) { return hold(Z3_mk_numeral(z3(), z.get().get_str().c_str(), real_sort_)); }

  // One constant per dimension, made at its first use.
  Z3_ast variable(int dimension) {
    const auto index = static_cast<std::size_t>(dimension);
    if (index >= variables_.size()) variables_.resize(index + 1, nullptr);
    if (!variables_[index]) variables_[index] = hold(Z3_mk_const(z3(), Z3_mk_int_symbol(z3(), dimension), real_sort_));
    return variables_[index];
  }

  Z3_ast expression(const Formula::linear_expression& e) {
    std::vector<Z3_ast> summands;
    summands.reserve(e.size() + 1);
    for (const Formula::linear_term& term : e) {
      if (term.dimension == Formula::constant_dimension) {
        summands.push_back(number(term.coefficient));
      } else {
        Z3_ast product[2] = {number(term.coefficient), variable(term.dimension)};
        summands.push_back(hold(Z3_mk_mul(z3(), 2, product)));
      }
    }
    if (summands.empty()) return number(Z::zero());
    return hold(Z3_mk_add(z3(), static_cast<unsigned>(summands.size()), summands.data()));
  }

  Z3_solver solver_;
  Z3_sort real_sort_;
  std::vector<Z3_ast> held_;
  std::vector<Z3_ast> variables_;
};


bool holds_at(const Formula::conjunct& c, const scaled_point& point) {
  mpz_class value = 0;
  for (const Formula::linear_term& term : c.expr) {
    const mpz_class& factor = term.dimension == Formula::constant_dimension
                                  ? point.denominator
                                  : point.numerators[static_cast<std::size_t>(term.dimension)];
    mpz_addmul(value.get_mpz_t(), term.coefficient.get_mpz_t(), factor.get_mpz_t());
  }
  return Formula::sign_satisfies(sgn(value), c.rel);
}

}  // namespace

std::vector<bool> kept_after_dropping_implied(const conjunct_list& constraints, std::size_t first_tested) {
  std::vector<bool> kept(constraints.size(), true);
  if (first_tested >= constraints.size()) return kept;
  question q;
  for (std::size_t i = 0; i < first_tested; ++i) q.assert_term(q.atom(constraints[i]));
  const int dimension_count = Formula::max_linear_dimension(constraints);
  // Constraint i is tested against the constraints known to be needed (asserted
  // for good) and, lazily, those kept ones that the solver's point violates: a
  // point that satisfies every other kept constraint and violates i shows that i
  // is needed; no point at all, that the others imply i.
  std::vector<bool> needed(constraints.size(), false);
  std::vector<Z3_ast> atoms(constraints.size(), nullptr);
  auto atom_of = [&](std::size_t j) { return atoms[j] ? atoms[j] : (atoms[j] = q.atom(constraints[j])); };
  for (std::size_t i = first_tested; i < constraints.size(); ++i) {
    const Z3_ast atom = atom_of(i);
    q.push();
    q.assert_term(q.negation(atom));
    while (true) {
      if (!q.satisfiable()) {
        kept[i] = false;
        break;
      }
      const scaled_point point = q.model_point(dimension_count);
      bool violated_any = false;
      for (std::size_t j = first_tested; j < constraints.size(); ++j)
        if (j != i && kept[j] && !needed[j] && !holds_at(constraints[j], point)) {
          q.assert_term(atom_of(j));
          violated_any = true;
        }
      if (!violated_any) {
        needed[i] = true;
        break;
      }
    }
    q.pop();
    if (needed[i]) q.assert_term(atom);
  }
  return kept;
}

}  // namespace Rational_feasibility
