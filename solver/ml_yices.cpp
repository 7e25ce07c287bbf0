/*
 * Binds the solver library one call at a time. A context handle owns one library context through a
 * unique_ptr whose deleter frees it. Expressions, types, declarations and models are unowned
 * library values that belong to the context that produced them. Terms are built and asserted in a
 * context, push and pop bracket assertions, check gives the three-valued answer, and the model
 * taken from the context is then read with declarations made in that same context.
 */
#include "solver/ml_yices.hpp"

#include <utility>

#include "core/errors.hpp"

namespace Yices {

namespace {

// Deletes the context that a handle owns.
void ml_yices_context_finalize(yices_context ctx) { yices_del_context(ctx); }

using library_nary = yices_expr (*)(yices_context, const yices_expr[], unsigned);

// The list's own storage is the array the library reads.
expr ml_yices_mk_nary(const context& ctx, library_nary make, const std::vector<expr>& terms) {
  // The library reads terms.size() handles straight from the vector's storage, so the vector is
  // only borrowed for the duration of the call.
  return make(ctx.get(), terms.data(), static_cast<unsigned>(terms.size()));
}

}  // namespace

// unique_ptr calls this only for a non-null pointer, so a default-constructed handle never deletes
// anything.
void context::finalizer::operator()(yices_context ctx) const { ml_yices_context_finalize(ctx); }

// For example, a check answer of 1 gives LTrue, -1 gives LFalse, and 0 or any other value gives
// LUnknown.
lbool lbool_of_int(int answer) {
  switch (answer) {
    case 1:
      return lbool::LTrue;
    case -1:
      return lbool::LFalse;
    default:
      return lbool::LUnknown;
  }
}

void init() {}

// The handle is filled after construction through the friend access to owned_, and it leaves by
// move, because the unique_ptr member makes it non-copyable.
context ml_yices_mk_context() {
  context handle;
  handle.owned_.reset(yices_mk_context());
  return handle;
}

// A pop removes the assertions made since the matching push.
void ml_yices_push(const context& ctx) { yices_push(ctx.get()); }
void ml_yices_pop(const context& ctx) { yices_pop(ctx.get()); }
void ml_yices_assert_expr(const context& ctx, expr term) { yices_assert(ctx.get(), term); }
lbool ml_yices_check(const context& ctx) { return lbool_of_int(yices_check(ctx.get())); }
model ml_yices_get_model(const context& ctx) { return yices_get_model(ctx.get()); }

Q ml_yices_get_mpq_value(model m, var_decl decl) {
  // The null check comes before any library call, so a missing model is reported as a Failure.
  if (m == nullptr) throw Failure("get_mpq_value: null model");
  mpq_class value(0);
  yices_get_mpq_value(m, decl, value.get_mpq_t());  // a variable without value stays 0
  return Q(std::move(value));
}

bool ml_yices_get_bool_value(model m, var_decl decl) {
  if (m == nullptr) throw Failure("get_bool_value: null model");
  // Only an answer of 1 counts as true; -1 and any other answer, including a variable without a
  // value, read as false.
  return yices_get_value(m, decl) == 1;
}

expr ml_yices_mk_true(const context& ctx) { return yices_mk_true(ctx.get()); }
expr ml_yices_mk_false(const context& ctx) { return yices_mk_false(ctx.get()); }
expr ml_yices_mk_not(const context& ctx, expr a) { return yices_mk_not(ctx.get(), a); }
expr ml_yices_mk_and(const context& ctx, const std::vector<expr>& terms) {
  return ml_yices_mk_nary(ctx, yices_mk_and, terms);
}
expr ml_yices_mk_or(const context& ctx, const std::vector<expr>& terms) {
  return ml_yices_mk_nary(ctx, yices_mk_or, terms);
}
expr ml_yices_mk_sum(const context& ctx, const std::vector<expr>& terms) {
  return ml_yices_mk_nary(ctx, yices_mk_sum, terms);
}
expr ml_yices_mk_mul(const context& ctx, const std::vector<expr>& terms) {
  return ml_yices_mk_nary(ctx, yices_mk_mul, terms);
}
expr ml_yices_mk_ite(const context& ctx, expr condition, expr then_term, expr else_term) {
  return yices_mk_ite(ctx.get(), condition, then_term, else_term);
}
expr ml_yices_mk_ge(const context& ctx, expr a, expr b) { return yices_mk_ge(ctx.get(), a, b); }
// Takes a machine int; values outside that range go through the mpz variant below.
expr ml_yices_mk_num(const context& ctx, int n) { return yices_mk_num(ctx.get(), n); }
expr ml_yices_mk_num_from_mpz(const context& ctx, const Z& n) {
  return yices_mk_num_from_mpz(ctx.get(), n.get_mpz_t());
}
type ml_yices_mk_type(const context& ctx, const std::string& name) { return yices_mk_type(ctx.get(), name.c_str()); }
var_decl ml_yices_mk_var_decl(const context& ctx, const std::string& name, type t) {
  return yices_mk_var_decl(ctx.get(), name.c_str(), t);
}
var_decl ml_yices_mk_bool_var_decl(const context& ctx, const std::string& name) {
  return yices_mk_bool_var_decl(ctx.get(), name.c_str());
}
expr ml_yices_mk_var_from_decl(const context& ctx, var_decl decl) { return yices_mk_var_from_decl(ctx.get(), decl); }

// Each call looks up the type named "real" again through ml_yices_mk_type before declaring the
// variable.
var_decl mk_real_var_decl(const context& ctx, const std::string& name) {
  return ml_yices_mk_var_decl(ctx, name, ml_yices_mk_type(ctx, "real"));
}

}  // namespace Yices
