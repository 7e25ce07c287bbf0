#pragma once
// The solver library: satisfiability of quantifier-free linear real arithmetic with
// Boolean variables, with incremental assertions under push and pop and models
// with exact rational values.
//
// Contexts are independent of one another: several may declare the same names at
// once. Every term, type, declaration and model belongs to the context that made
// it, stays valid until that context is deleted (whatever push and pop happen in
// between) and is used with that context only. The handles are opaque; nothing of
// the engine underneath shows here.
//
// A misuse that the engine detects (a pop without a push, an ill-sorted term)
// raises Failure with the engine's message.

#include <gmp.h>

struct yices_context_record;
struct yices_expr_record;
struct yices_type_record;
struct yices_var_decl_record;
struct yices_model_record;

using yices_context = yices_context_record*;
using yices_expr = yices_expr_record*;
using yices_type = yices_type_record*;
using yices_var_decl = yices_var_decl_record*;
using yices_model = yices_model_record*;

// A new empty context, and its deletion with everything that belongs to it.
yices_context yices_mk_context();
void yices_del_context(yices_context ctx);

// push opens a scope; pop closes the innermost one and retracts exactly the
// assertions made since the matching push.
void yices_push(yices_context ctx);
void yices_pop(yices_context ctx);

// Adds a term of Boolean type to the assertions.
void yices_assert(yices_context ctx, yices_expr term);

// Decides the conjunction of the current assertions: 1 satisfiable, -1
// unsatisfiable, 0 unknown.
int yices_check(yices_context ctx);

// The model of the last check, which must have answered satisfiable; null when
// the context has none.
yices_model yices_get_model(yices_context ctx);

// Writes the exact value of a real variable in the model into value, which must
// be initialised. A variable that no assertion constrains is 0. Returns 1 on
// success and 0, leaving value unchanged, when the declaration is not that of a
// real variable or its value is not rational.
int yices_get_mpq_value(yices_model model, yices_var_decl decl, mpq_t value);

// The value of a Boolean variable in the model: 1 true, -1 false, 0 when the
// declaration is not that of a Boolean variable. A variable that no assertion
// constrains is false.
int yices_get_value(yices_model model, yices_var_decl decl);

yices_expr yices_mk_true(yices_context ctx);
yices_expr yices_mk_false(yices_context ctx);
yices_expr yices_mk_not(yices_context ctx, yices_expr a);

// n-ary terms over args[0 .. n-1]. With n = 0: true, false, 0 and 1.
yices_expr yices_mk_and(yices_context ctx, const yices_expr args[], unsigned n);
yices_expr yices_mk_or(yices_context ctx, const yices_expr args[], unsigned n);
yices_expr yices_mk_sum(yices_context ctx, const yices_expr args[], unsigned n);
yices_expr yices_mk_mul(yices_context ctx, const yices_expr args[], unsigned n);

// If-then-else on formulas.
yices_expr yices_mk_ite(yices_context ctx, yices_expr condition, yices_expr then_term, yices_expr else_term);
// a >= b.
yices_expr yices_mk_ge(yices_context ctx, yices_expr a, yices_expr b);

// Real numerals of exactly the given integer value; the GMP integer is not kept.
yices_expr yices_mk_num(yices_context ctx, int n);
yices_expr yices_mk_num_from_mpz(yices_context ctx, const mpz_t n);

// The type named "real" or "bool"; any other name raises Failure.
yices_type yices_mk_type(yices_context ctx, const char* name);

// Declarations of a variable of a type, and of a Boolean variable, under a name.
// Every declaration is a variable of its own, whatever its name: declaring a name
// again in the same context gives a new variable, distinct from the earlier one.
// Other contexts may declare the same names at the same time.
yices_var_decl yices_mk_var_decl(yices_context ctx, const char* name, yices_type type);
yices_var_decl yices_mk_bool_var_decl(yices_context ctx, const char* name);

// The term of a declared variable; may be asked for repeatedly.
yices_expr yices_mk_var_from_decl(yices_context ctx, yices_var_decl decl);
