// The solver library on Z3's C API.
//
// All contexts share one process-wide Z3 context with reference-counted terms
// (making a Z3 context costs tens of milliseconds; a solver costs next to
// nothing). Each of our contexts is one incremental Z3 solver plus one reference
// to every term, sort and model it has handed out, all dropped when it is deleted;
// so terms outlive push and pop, and nothing outlives the context. Handles are Z3
// pointers under opaque names; a declaration is the Z3 constant of the variable.
//
// Sharing the Z3 context ties the contexts together: the terms one context's
// checks make inside Z3 are shared with the others, and a model can depend on
// them. Asking one context fewer questions, even with the same exact answers, may
// therefore change the models of another. Measured: answering the checks of the
// model-based methods' negative context from its last unsatisfiable core (43% of
// them on the benchmark's program family at size 24, every answer the same)
// changed the printed result of 6 of the benchmark's 111 cases under qelim-q
// (alternating and nested families; equivalent results, other regions). So no
// context is asked less than the methods ask it unless the results are compared.

#include "solver/yices.hpp"

#include <z3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/errors.hpp"
#include "solver/z3_context.hpp"

// Scopes are kept on our side instead of in the solver: a formula asserted inside
// a scope becomes assumptions (one per conjunct) for the checks made while the
// scope is open, and closing the scope drops them. The solver then keeps what it
// has learnt across scopes, which makes the many short-lived tests of the
// model-based methods much cheaper than a solver push and pop each.
//
// The record holds one reference to its solver and to every term, sort and model
// it has handed out; its destructor drops them all (and needs no memory to do so).
struct yices_context_record {
  yices_context_record();
  ~yices_context_record();
  yices_context_record(const yices_context_record&) = delete;
  yices_context_record& operator=(const yices_context_record&) = delete;

  Z3_solver solver = nullptr;
  Z3_sort real_sort = nullptr;
  Z3_sort bool_sort = nullptr;
  std::vector<Z3_ast> held_terms;
  std::vector<Z3_model> held_models;
  // The assumptions of every open scope, innermost last.
  std::vector<std::vector<Z3_ast>> open_scopes;
  // A conjunct asserted inside a scope stands for its Boolean constant p, bound to it
  // for good by p => conjunct; p is then assumed while the scope is open.
  std::unordered_map<Z3_ast, Z3_ast> proxies;
  // The names declared so far: a name declared again is a variable of its own.
  std::unordered_set<std::string> declared_names;
};

namespace {

Z3_context z3() {
  static const Z3_context shared = make_z3_context();
  return shared;
}

bool z3_failed() { return Z3_get_error_code(z3()) != Z3_OK; }

void throw_if_z3_failed() { throw_if_z3_failed(z3()); }

Z3_ast as_z3(yices_expr t) { return reinterpret_cast<Z3_ast>(t); }
Z3_ast as_z3(yices_var_decl d) { return reinterpret_cast<Z3_ast>(d); }
Z3_sort as_z3(yices_type t) { return reinterpret_cast<Z3_sort>(t); }
Z3_model as_z3(yices_model m) { return reinterpret_cast<Z3_model>(m); }

// Keeps a freshly made term alive for the life of the context.
Z3_ast hold(yices_context ctx, Z3_ast term) {
  throw_if_z3_failed();
  Z3_inc_ref(z3(), term);
  ctx->held_terms.push_back(term);
  return term;
}

yices_expr held_expr(yices_context ctx, Z3_ast term) { return reinterpret_cast<yices_expr>(hold(ctx, term)); }

Z3_sort held_sort(yices_context ctx, Z3_sort sort) {
  hold(ctx, Z3_sort_to_ast(z3(), sort));
  return sort;
}

std::vector<Z3_ast> z3_terms(const yices_expr args[], unsigned n) {
  std::vector<Z3_ast> terms(n);
  for (unsigned i = 0; i < n; ++i) terms[i] = as_z3(args[i]);
  return terms;
}

using z3_nary = Z3_ast (*)(Z3_context, unsigned, const Z3_ast[]);

yices_expr mk_nary(yices_context ctx, z3_nary make, const yices_expr args[], unsigned n) {
  std::vector<Z3_ast> terms = z3_terms(args, n);
  return held_expr(ctx, make(z3(), n, terms.data()));
}

Z3_ast mk_real_numeral(yices_context ctx, long n) { return Z3_mk_int64(z3(), n, ctx->real_sort); }

// The library's three-valued answer: 1 true, -1 false, 0 unknown.
int three_valued(Z3_lbool answer) {
  switch (answer) {
    case Z3_L_TRUE:
      return 1;
    case Z3_L_FALSE:
      return -1;
    case Z3_L_UNDEF:
      break;
  }
  return 0;
}


}  // namespace

namespace {

// An incremental solver for our checks. Relevancy filtering is switched off: the
// checks assume many proxies of few atoms, where that filtering costs far more
// than it saves (about ten times the run time of an elimination).
Z3_solver mk_solver() {
  Z3_solver solver = Z3_mk_simple_solver(z3());
  throw_if_z3_failed();
  Z3_solver_inc_ref(z3(), solver);
  Z3_params params = Z3_mk_params(z3());
  Z3_params_inc_ref(z3(), params);
  Z3_params_set_uint(z3(), params, Z3_mk_string_symbol(z3(), "smt.relevancy"), 0);
  Z3_solver_set_params(z3(), solver, params);
  Z3_params_dec_ref(z3(), params);
  return solver;
}

}  // namespace

yices_context_record::yices_context_record() : solver(mk_solver()) {}

yices_context_record::~yices_context_record() {
  for (Z3_model m : held_models) Z3_model_dec_ref(z3(), m);
  for (Z3_ast t : held_terms) Z3_dec_ref(z3(), t);
  if (solver != nullptr) Z3_solver_dec_ref(z3(), solver);
}

yices_context yices_mk_context() {
  auto ctx = std::make_unique<yices_context_record>();  // released again if Z3 fails below
  throw_if_z3_failed();
  ctx->real_sort = held_sort(ctx.get(), Z3_mk_real_sort(z3()));
  ctx->bool_sort = held_sort(ctx.get(), Z3_mk_bool_sort(z3()));
  return ctx.release();
}

void yices_del_context(yices_context ctx) { std::unique_ptr<yices_context_record> deleted(ctx); }

void yices_push(yices_context ctx) { ctx->open_scopes.emplace_back(); }

void yices_pop(yices_context ctx) {
  if (ctx->open_scopes.empty()) throw Failure("solver: index out of bounds");
  ctx->open_scopes.pop_back();
}

namespace {

// The conjuncts of a term: the operands of nested conjunctions, true left out.
void collect_conjuncts(Z3_ast term, std::vector<Z3_ast>& conjuncts) {
  if (Z3_is_app(z3(), term)) {
    Z3_app app = Z3_to_app(z3(), term);
    Z3_decl_kind kind = Z3_get_decl_kind(z3(), Z3_get_app_decl(z3(), app));
    if (kind == Z3_OP_TRUE) return;
    if (kind == Z3_OP_AND) {
      for (unsigned i = 0; i < Z3_get_app_num_args(z3(), app); ++i)
        collect_conjuncts(Z3_get_app_arg(z3(), app, i), conjuncts);
      return;
    }
  }
  conjuncts.push_back(term);
}

Z3_ast proxy_for(yices_context ctx, Z3_ast conjunct) {
  auto known = ctx->proxies.find(conjunct);
  if (known != ctx->proxies.end()) return known->second;
  hold(ctx, conjunct);
  Z3_ast proxy = hold(ctx, Z3_mk_fresh_const(z3(), "scope", ctx->bool_sort));
  Z3_solver_assert(z3(), ctx->solver, hold(ctx, Z3_mk_implies(z3(), proxy, conjunct)));
  throw_if_z3_failed();
  ctx->proxies.emplace(conjunct, proxy);
  return proxy;
}

}  // namespace

void yices_assert(yices_context ctx, yices_expr term) {
  if (ctx->open_scopes.empty()) {
    Z3_solver_assert(z3(), ctx->solver, as_z3(term));
    throw_if_z3_failed();
    return;
  }
  std::vector<Z3_ast> conjuncts;
  collect_conjuncts(as_z3(term), conjuncts);
  for (Z3_ast conjunct : conjuncts) ctx->open_scopes.back().push_back(proxy_for(ctx, conjunct));
}

int yices_check(yices_context ctx) {
  std::vector<Z3_ast> assumptions;
  for (const auto& scope : ctx->open_scopes) assumptions.insert(assumptions.end(), scope.begin(), scope.end());
  Z3_lbool answer = assumptions.empty() ? Z3_solver_check(z3(), ctx->solver)
                                        : Z3_solver_check_assumptions(z3(), ctx->solver,
                                                                      static_cast<unsigned>(assumptions.size()),
                                                                      assumptions.data());
  throw_if_z3_failed();
  if (answer == Z3_L_UNDEF) throw_if_z3_gave_up_for_memory(z3(), ctx->solver);
  return three_valued(answer);
}

yices_model yices_get_model(yices_context ctx) {
  Z3_model model = Z3_solver_get_model(z3(), ctx->solver);
  if (model == nullptr || z3_failed()) return nullptr;
  Z3_model_inc_ref(z3(), model);
  ctx->held_models.push_back(model);
  return reinterpret_cast<yices_model>(model);
}

int yices_get_mpq_value(yices_model model, yices_var_decl decl, mpq_t value) {
  Z3_ast evaluated = nullptr;
  if (!Z3_model_eval(z3(), as_z3(model), as_z3(decl), true, &evaluated) || evaluated == nullptr) return 0;
  Z3_inc_ref(z3(), evaluated);  // reading its parts makes new terms
  const bool rational = read_z3_rational(z3(), evaluated, value);
  Z3_dec_ref(z3(), evaluated);
  return rational ? 1 : 0;
}

int yices_get_value(yices_model model, yices_var_decl decl) {
  Z3_ast evaluated = nullptr;
  if (!Z3_model_eval(z3(), as_z3(model), as_z3(decl), true, &evaluated) || evaluated == nullptr) return 0;
  return three_valued(Z3_get_bool_value(z3(), evaluated));
}

yices_expr yices_mk_true(yices_context ctx) { return held_expr(ctx, Z3_mk_true(z3())); }
yices_expr yices_mk_false(yices_context ctx) { return held_expr(ctx, Z3_mk_false(z3())); }
yices_expr yices_mk_not(yices_context ctx, yices_expr a) { return held_expr(ctx, Z3_mk_not(z3(), as_z3(a))); }

yices_expr yices_mk_and(yices_context ctx, const yices_expr args[], unsigned n) {
  return n == 0 ? yices_mk_true(ctx) : mk_nary(ctx, Z3_mk_and, args, n);
}

yices_expr yices_mk_or(yices_context ctx, const yices_expr args[], unsigned n) {
  return n == 0 ? yices_mk_false(ctx) : mk_nary(ctx, Z3_mk_or, args, n);
}

yices_expr yices_mk_sum(yices_context ctx, const yices_expr args[], unsigned n) {
  return n == 0 ? yices_mk_num(ctx, 0) : mk_nary(ctx, Z3_mk_add, args, n);
}

yices_expr yices_mk_mul(yices_context ctx, const yices_expr args[], unsigned n) {
  return n == 0 ? yices_mk_num(ctx, 1) : mk_nary(ctx, Z3_mk_mul, args, n);
}

yices_expr yices_mk_ite(yices_context ctx, yices_expr condition, yices_expr then_term, yices_expr else_term) {
  return held_expr(ctx, Z3_mk_ite(z3(), as_z3(condition), as_z3(then_term), as_z3(else_term)));
}

yices_expr yices_mk_ge(yices_context ctx, yices_expr a, yices_expr b) {
  return held_expr(ctx, Z3_mk_ge(z3(), as_z3(a), as_z3(b)));
}

yices_expr yices_mk_num(yices_context ctx, int n) { return held_expr(ctx, mk_real_numeral(ctx, n)); }

yices_expr yices_mk_num_from_mpz(yices_context ctx, const mpz_t n) {
  if (mpz_fits_slong_p(n)) return held_expr(ctx, mk_real_numeral(ctx, mpz_get_si(n)));
  std::vector<char> decimal(mpz_sizeinbase(n, 10) + 2);  // digits, sign and NUL
  mpz_get_str(decimal.data(), 10, n);
  return held_expr(ctx, Z3_mk_numeral(z3(), decimal.data(), ctx->real_sort));
}

yices_type yices_mk_type(yices_context ctx, const char* name) {
  std::string type_name(name);
  if (type_name == "real") return reinterpret_cast<yices_type>(ctx->real_sort);
  if (type_name == "bool") return reinterpret_cast<yices_type>(ctx->bool_sort);
  throw Failure("solver: unknown type " + type_name);
}

// The first declaration of a name is the constant of that name, so that equal
// names in different contexts are equal terms; a name declared again in the same
// context (a variable bound twice, or bound and free) gets a fresh constant,
// distinct from every other term.
yices_var_decl yices_mk_var_decl(yices_context ctx, const char* name, yices_type type) {
  const bool first_of_its_name = ctx->declared_names.insert(name).second;
  Z3_ast constant = first_of_its_name ? Z3_mk_const(z3(), Z3_mk_string_symbol(z3(), name), as_z3(type))
                                      : Z3_mk_fresh_const(z3(), name, as_z3(type));
  return reinterpret_cast<yices_var_decl>(hold(ctx, constant));
}

yices_var_decl yices_mk_bool_var_decl(yices_context ctx, const char* name) {
  return yices_mk_var_decl(ctx, name, yices_mk_type(ctx, "bool"));
}

yices_expr yices_mk_var_from_decl(yices_context, yices_var_decl decl) { return reinterpret_cast<yices_expr>(decl); }
