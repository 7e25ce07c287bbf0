/*
 * Implements equivalent() on Z3's C API. A session owns the context and installs an error handler
 * that does nothing, so errors are polled through session::check after the calls they should
 * cover. A translator turns source formulas into Z3 terms and collects the real and Boolean names
 * it meets outside any quantifier. find_difference asks a fresh LRA solver for a point satisfying
 * the context and one side but not the other, reads the free variables' values from the model, and
 * re-checks all three formulas there; equivalent runs it in both directions. Every exception,
 * including an undecided answer, becomes an assertion failure that shows both formulas.
 */
#include "tests/support/equivalence.hpp"

#include <z3.h>

#include <set>
#include <sstream>
#include <stdexcept>

#include "core/formula_math.hpp"
#include "tests/support/exact_evaluation.hpp"
#include "tests/support/test_helpers.hpp"

namespace test_support {
namespace {

using Formula::Kind;
using Formula::source_atomic;
using Formula::source_expression;
using Formula::source_formula;
using Formula::Term_kind;

// A question Z3 left open (unknown or out of time).
class undecided : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One Z3 context; errors are recorded by Z3 and turned into exceptions by check().
class session {
 public:
  explicit session(unsigned timeout_ms) : timeout_ms_(timeout_ms) {
    Z3_config config = Z3_mk_config();
    // Models are requested so that solver.model() can be read after a satisfiable answer; the
    // config is deleted as soon as the context exists.
    Z3_set_param_value(config, "model", "true");
    ctx_ = Z3_mk_context(config);
    Z3_del_config(config);
    // With a handler that does nothing, a Z3 error leaves its code in the context for check() to
    // turn into an exception.
    Z3_set_error_handler(ctx_, +[](Z3_context, Z3_error_code) {});
  }
  ~session() { Z3_del_context(ctx_); }
  session(const session&) = delete;
  session& operator=(const session&) = delete;

  Z3_context ctx() const { return ctx_; }
  unsigned timeout_ms() const { return timeout_ms_; }

  // Reads the context's current error code, so it must follow the Z3 calls it is meant to cover.
  void check() const {
    Z3_error_code code = Z3_get_error_code(ctx_);
    if (code != Z3_OK) throw std::runtime_error(std::string("Z3 error: ") + Z3_get_error_msg(ctx_, code));
  }

 private:
  Z3_context ctx_;
  unsigned timeout_ms_;
};

// A solver for quantified linear real arithmetic with the session's time limit.
class lra_solver {
 public:
  explicit lra_solver(const session& s)
      : s_(s), solver_(Z3_mk_solver_for_logic(s.ctx(), Z3_mk_string_symbol(s.ctx(), "LRA"))) {
    Z3_context ctx = s.ctx();
    // Reference counted: incremented here and decremented in the destructor.
    Z3_solver_inc_ref(ctx, solver_);
    Z3_params params = Z3_mk_params(ctx);
    Z3_params_inc_ref(ctx, params);
    // The limit, in milliseconds, applies to each check of this solver.
    Z3_params_set_uint(ctx, params, Z3_mk_string_symbol(ctx, "timeout"), s.timeout_ms());
    Z3_solver_set_params(ctx, solver_, params);
    Z3_params_dec_ref(ctx, params);
    s.check();
  }
  ~lra_solver() { Z3_solver_dec_ref(s_.ctx(), solver_); }
  lra_solver(const lra_solver&) = delete;
  lra_solver& operator=(const lra_solver&) = delete;

  void add(Z3_ast assertion) { Z3_solver_assert(s_.ctx(), solver_, assertion); }

  // True when satisfiable, false when not; undecided otherwise.
  bool satisfiable(const std::string& question) {
    Z3_lbool answer = Z3_solver_check(s_.ctx(), solver_);
    s_.check();
    // An unknown answer, for instance at the time limit, becomes an undecided exception carrying
    // Z3's reason; equivalent reports it as a failure.
    if (answer == Z3_L_UNDEF)
      throw undecided("Z3 could not decide " + question + " (" +
                      Z3_solver_get_reason_unknown(s_.ctx(), solver_) + ")");
    return answer == Z3_L_TRUE;
  }

  // Meaningful only after satisfiable() returned true; point_of_model takes a reference on it
  // while it reads it.
  Z3_model model() const { return Z3_solver_get_model(s_.ctx(), solver_); }

 private:
  // A reference, so the session must outlive every solver made from it.
  const session& s_;
  Z3_solver solver_;
};

struct free_names {
  // Sets, so each name is listed once and is read back in sorted order.
  std::set<std::string> reals;
  std::set<std::string> booleans;
};

// Source formulas as Z3 terms, with the free variables met on the way.
class translator {
 public:
  explicit translator(Z3_context ctx) : ctx_(ctx), real_(Z3_mk_real_sort(ctx)), bool_(Z3_mk_bool_sort(ctx)) {}

  const free_names& free() const { return free_; }

  Z3_ast real_variable(const std::string& name) const {
    return Z3_mk_const(ctx_, Z3_mk_string_symbol(ctx_, name.c_str()), real_);
  }
  Z3_ast boolean_variable(const std::string& name) const {
    return Z3_mk_const(ctx_, Z3_mk_string_symbol(ctx_, name.c_str()), bool_);
  }
  Z3_ast numeral(const mpz_class& value) const {
    // Negatives are built as the minus of their magnitude: -3 becomes the unary minus of the
    // numeral "3".
    Z3_ast magnitude = Z3_mk_numeral(ctx_, mpz_class(abs(value)).get_str().c_str(), real_);
    return value < 0 ? Z3_mk_unary_minus(ctx_, magnitude) : magnitude;
  }
  Z3_ast rational(const mpq_class& value) const {
    // A fraction becomes a division, e.g. -2/3 becomes (-2) / 3.
    return Z3_mk_div(ctx_, numeral(value.get_num()), numeral(value.get_den()));
  }

  Z3_ast formula(const source_formula& f) {
    switch (f.kind()) {
      case Kind::Atomic:
        return atom(f.atom());
      case Kind::Not:
        return Z3_mk_not(ctx_, formula(f.negated()));
      case Kind::And: {
        std::vector<Z3_ast> operands = formulas(f.operands());
        return Z3_mk_and(ctx_, static_cast<unsigned>(operands.size()), operands.data());
      }
      case Kind::Or: {
        std::vector<Z3_ast> operands = formulas(f.operands());
        return Z3_mk_or(ctx_, static_cast<unsigned>(operands.size()), operands.data());
      }
      case Kind::Xor: {
        // Folded from false: operands a, b, c give ((false xor a) xor b) xor c, true when an odd
        // number hold; an empty list gives false.
        Z3_ast parity = Z3_mk_false(ctx_);
        for (Z3_ast operand : formulas(f.operands())) parity = Z3_mk_xor(ctx_, parity, operand);
        return parity;
      }
      case Kind::Ite:
        return Z3_mk_ite(ctx_, formula(f.condition()), formula(f.then_part()), formula(f.else_part()));
      case Kind::Exists:
      case Kind::Forall:
        return quantifier(f);
    }
    throw std::logic_error("formula kind");
  }

 private:
  std::vector<Z3_ast> formulas(const source_formula::list& l) {
    std::vector<Z3_ast> out;
    for (const source_formula& g : l) out.push_back(formula(g));
    return out;
  }

  Z3_ast quantifier(const source_formula& f) {
    std::vector<Z3_app> bound;
    // Names are marked bound before the body is translated, so that term() does not record them as
    // free.
    for (const std::string& name : f.variables()) {
      bound.push_back(Z3_to_app(ctx_, real_variable(name)));
      bound_names_.insert(name);
    }
    Z3_ast body = formula(f.body());
    // A multiset with erase(find) removes one occurrence, so an outer quantifier that binds the
    // same name keeps it bound.
    for (const std::string& name : f.variables()) bound_names_.erase(bound_names_.find(name));
    // An empty variable list leaves the body unquantified.
    if (bound.empty()) return body;
    unsigned n = static_cast<unsigned>(bound.size());
    return f.is(Kind::Exists) ? Z3_mk_exists_const(ctx_, 0, n, bound.data(), 0, nullptr, body)
                              : Z3_mk_forall_const(ctx_, 0, n, bound.data(), 0, nullptr, body);
  }

  Z3_ast atom(const source_atomic& a) {
    if (a.is_propositional()) {
      // Boolean names are recorded free wherever they occur, since quantifiers here bind only real
      // variables.
      free_.booleans.insert(a.name());
      return boolean_variable(a.name());
    }
    Z3_ast left = term(a.left()), right = term(a.right());
    switch (a.rel()) {
      case Formula::LESS: return Z3_mk_lt(ctx_, left, right);
      case Formula::LESS_EQ: return Z3_mk_le(ctx_, left, right);
      case Formula::EQUAL: return Z3_mk_eq(ctx_, left, right);
      case Formula::UNEQUAL: return Z3_mk_not(ctx_, Z3_mk_eq(ctx_, left, right));
      case Formula::GREATER_EQ: return Z3_mk_ge(ctx_, left, right);
      case Formula::GREATER: return Z3_mk_gt(ctx_, left, right);
    }
    throw std::logic_error("relation");
  }

  Z3_ast term(const source_expression& t) {
    switch (t.kind()) {
      case Term_kind::Variable:
        // In exists x. x > y only y is recorded as free.
        if (!bound_names_.count(t.name())) free_.reals.insert(t.name());
        return real_variable(t.name());
      case Term_kind::Integer:
        return numeral(t.value().get());
      case Term_kind::Neg:
        return Z3_mk_unary_minus(ctx_, term(t.operand()));
      case Term_kind::Sum:
        // An empty sum is 0 and an empty product is 1.
        return t.operands().empty() ? numeral(0) : fold(t.operands(), Z3_mk_add);
      case Term_kind::Product:
        return t.operands().empty() ? numeral(1) : fold(t.operands(), Z3_mk_mul);
      case Term_kind::Quotient:
        return Z3_mk_div(ctx_, term(t.numerator()), term(t.denominator()));
    }
    throw std::logic_error("term kind");
  }

  template <class Make>
  Z3_ast fold(const source_expression::list& operands, Make make) {
    // All operands are translated first and joined by one n-ary Z3 application.
    std::vector<Z3_ast> terms;
    for (const source_expression& u : operands) terms.push_back(term(u));
    return make(ctx_, static_cast<unsigned>(terms.size()), terms.data());
  }

  Z3_context ctx_;
  Z3_sort real_, bool_;
  std::multiset<std::string> bound_names_;
  free_names free_;
};

using test_helpers::printed;

std::string printed(const point& p) {
  std::ostringstream out;
  // Reals first, then Booleans, each preceded by a space, e.g. " x = 1/3 p = true".
  for (const auto& [name, value] : p.reals) out << " " << name << " = " << value.get_str();
  for (const auto& [name, value] : p.booleans) out << " " << name << " = " << (value ? "true" : "false");
  return out.str();
}

// The values of the free variables in a model, unassigned ones completed.
point point_of_model(const session& s, const translator& t, Z3_model model) {
  Z3_context ctx = s.ctx();
  // The reference keeps the model alive while it is read; it is released on the error path and at
  // the end.
  Z3_model_inc_ref(ctx, model);
  point p;
  for (const std::string& name : t.free().reals) {
    Z3_ast value = nullptr;
    // Model completion is on, so a variable the model leaves open still gets a value; a result
    // that is not a numeral ends the check with an error.
    if (!Z3_model_eval(ctx, model, t.real_variable(name), true, &value) || !Z3_is_numeral_ast(ctx, value)) {
      Z3_model_dec_ref(ctx, model);
      throw std::runtime_error("Z3 model gives no number for " + name);
    }
    p.reals[name] = mpq_class(Z3_get_numeral_string(ctx, value));
    // Brings the parsed fraction into GMP's canonical form.
    p.reals[name].canonicalize();
  }
  for (const std::string& name : t.free().booleans) {
    Z3_ast value = nullptr;
    Z3_model_eval(ctx, model, t.boolean_variable(name), true, &value);
    // A failed evaluation leaves value null, and the name then reads false.
    p.booleans[name] = value && Z3_get_bool_value(ctx, value) == Z3_L_TRUE;
  }
  Z3_model_dec_ref(ctx, model);
  // Covers the Boolean evaluations, whose return values are not checked.
  s.check();
  return p;
}

// The truth of f at p: exact for a formula without quantifiers, by a solver call
// with the free variables fixed otherwise.
bool holds_at_point(const session& s, const translator& t, const source_formula& f, Z3_ast term, const point& p) {
  // With quantifiers, a fresh solver fixes every free variable by an equality and asserts the
  // formula; it is then satisfiable exactly when the formula is true at the point.
  if (Formula::is_quantifier_free(f)) return holds_at(p, f);
  lra_solver solver(s);
  for (const auto& [name, value] : p.reals) solver.add(Z3_mk_eq(s.ctx(), t.real_variable(name), t.rational(value)));
  for (const auto& [name, value] : p.booleans) {
    Z3_ast variable = t.boolean_variable(name);
    solver.add(value ? variable : Z3_mk_not(s.ctx(), variable));
  }
  solver.add(term);
  return solver.satisfiable("the value of " + printed(f) + " at" + printed(p));
}

struct side {
  // References, so the formulas must outlive the side.
  const source_formula& formula;
  Z3_ast term;
  const char* name;
};

// Empty when no point satisfies the context and `holds` but not `fails`; else
// the reason for a failure.
std::optional<std::string> find_difference(const session& s, const translator& t, const side& context,
                                           const side& holds, const side& fails) {
  std::string question = "whether " + std::string(holds.name) + " can hold where " + fails.name + " does not";
  std::optional<point> difference;
  {
    lra_solver solver(s);
    solver.add(context.term);
    solver.add(holds.term);
    solver.add(Z3_mk_not(s.ctx(), fails.term));
    // Unsatisfiable: no point tells the two sides apart in this direction.
    if (!solver.satisfiable(question)) return std::nullopt;
    difference = point_of_model(s, t, solver.model());
  }
  const point& p = *difference;
  bool confirmed = holds_at_point(s, t, context.formula, context.term, p) &&
                   holds_at_point(s, t, holds.formula, holds.term, p) &&
                   !holds_at_point(s, t, fails.formula, fails.term, p);
  // Both a confirmed and an unconfirmed difference return a reason, so either one fails the
  // assertion.
  return std::string(confirmed ? "not equivalent: " : "Z3 gives a difference that evaluation does not confirm: ") +
         holds.name + " holds and " + fails.name + " does not at" + printed(p);
}

}  // namespace

testing::AssertionResult equivalent(const source_formula& a, const source_formula& b,
                                    const equivalence_options& options) {
  auto failure = [&](const std::string& reason) {
    testing::AssertionResult result = testing::AssertionFailure() << reason << "\n  first:  " << printed(a)
                                                                  << "\n  second: " << printed(b);
    if (options.context) result << "\n  context: " << printed(*options.context);
    return result;
  };
  try {
    session s(options.timeout_ms);
    translator t(s.ctx());
    // Without a context, True stands in, and each question reduces to one side holding while the
    // other does not.
    source_formula context = options.context.value_or(source_formula::True());
    side first{a, t.formula(a), "the first"};
    side second{b, t.formula(b), "the second"};
    side under{context, t.formula(context), "the context"};
    // Checks the errors of all three translations at once.
    s.check();
    if (auto reason = find_difference(s, t, under, first, second)) return failure(*reason);
    if (auto reason = find_difference(s, t, under, second, first)) return failure(*reason);
    return testing::AssertionSuccess();
  } catch (const std::exception& e) {
    // Covers Z3 errors, undecided answers and the translator's logic errors alike.
    return failure(e.what());
  }
}

}  // namespace test_support
