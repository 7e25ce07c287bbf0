#pragma once
// The binding to the solver library: thin operations, each converting its
// arguments, calling one library function and converting the result back. It adds
// the owning context handle, the three-valued answer and the exchange of numbers
// as GMP values.

#include <memory>
#include <string>
#include <vector>

#include "core/q.hpp"
#include "core/z.hpp"
#include "solver/yices.hpp"

namespace Yices {

// The owner of one solver context, which it deletes once when released. Never
// copied; moving passes the ownership on.
class context {
 public:
  context() = default;  // owns nothing

  yices_context get() const { return owned_.get(); }

 private:
  // Deletes the owned context (ml_yices_context_finalize).
  struct finalizer {
    void operator()(yices_context ctx) const;
  };

  friend context ml_yices_mk_context();
  std::unique_ptr<yices_context_record, finalizer> owned_;
};

context ml_yices_mk_context();

// Non-owning handles, valid while the context that made them lives and used only
// with it. A model may be null.
using expr = yices_expr;
using var_decl = yices_var_decl;
using type = yices_type;
using model = yices_model;

// The solver's answer: satisfiable, unsatisfiable, unknown.
enum class lbool { LTrue, LFalse, LUnknown };

// The library's integer answer: 1 and -1 are LTrue and LFalse, any other LUnknown.
lbool lbool_of_int(int answer);

// Nothing to set up: the library prepares itself at the first context.
void init();

void ml_yices_push(const context& ctx);
void ml_yices_pop(const context& ctx);
void ml_yices_assert_expr(const context& ctx, expr term);
lbool ml_yices_check(const context& ctx);
model ml_yices_get_model(const context& ctx);
// The exact value of a real variable; 0 for one that the model leaves without a
// value. Fails with "get_mpq_value: null model" on a null model.
Q ml_yices_get_mpq_value(model m, var_decl decl);
// The value of a Boolean variable; false for one that the model leaves without a
// value. Fails with "get_bool_value: null model" on a null model.
bool ml_yices_get_bool_value(model m, var_decl decl);

expr ml_yices_mk_true(const context& ctx);
expr ml_yices_mk_false(const context& ctx);
expr ml_yices_mk_not(const context& ctx, expr a);
// Lists of at least one term; a single term still makes the n-ary term.
expr ml_yices_mk_and(const context& ctx, const std::vector<expr>& terms);
expr ml_yices_mk_or(const context& ctx, const std::vector<expr>& terms);
expr ml_yices_mk_sum(const context& ctx, const std::vector<expr>& terms);
expr ml_yices_mk_mul(const context& ctx, const std::vector<expr>& terms);
expr ml_yices_mk_ite(const context& ctx, expr condition, expr then_term, expr else_term);
expr ml_yices_mk_ge(const context& ctx, expr a, expr b);  // a >= b
expr ml_yices_mk_num(const context& ctx, int n);
expr ml_yices_mk_num_from_mpz(const context& ctx, const Z& n);
type ml_yices_mk_type(const context& ctx, const std::string& name);
var_decl ml_yices_mk_var_decl(const context& ctx, const std::string& name, type t);
var_decl ml_yices_mk_bool_var_decl(const context& ctx, const std::string& name);
expr ml_yices_mk_var_from_decl(const context& ctx, var_decl decl);

// Declares a real variable under a name.
var_decl mk_real_var_decl(const context& ctx, const std::string& name);

}  // namespace Yices
