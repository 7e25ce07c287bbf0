/*
 * Makes Z3 contexts with reference-counted terms and no error handler, turns the error code a
 * failed call leaves into Out_of_memory or Failure, and reads real numerals exactly into GMP
 * rationals.
 */
#include "solver/z3_context.hpp"

#include <cstring>
#include <string>

#include "core/errors.hpp"

Z3_context make_z3_context() {
  Z3_config config = Z3_mk_config();
  Z3_context z3 = Z3_mk_context_rc(config);
  Z3_del_config(config);
  if (z3 == nullptr) throw Out_of_memory();  // Z3 makes no context only when memory ran out
  // With no handler, a failed call only leaves its error code, which throw_if_z3_failed reads back
  // afterwards.
  Z3_set_error_handler(z3, nullptr);
  return z3;
}

void throw_if_z3_failed(Z3_context z3) {
  Z3_error_code code = Z3_get_error_code(z3);
  if (code == Z3_OK) return;
  if (code == Z3_MEMOUT_FAIL) throw Out_of_memory();
  throw Failure(std::string("solver: ") + Z3_get_error_msg(z3, code));
}

void throw_if_z3_gave_up_for_memory(Z3_context z3, Z3_solver solver) {
  const char* reason = Z3_solver_get_reason_unknown(z3, solver);
  // Either substring counts, so "max. memory exceeded" matches through "memory".
  if (reason != nullptr && (std::strstr(reason, "memout") || std::strstr(reason, "memory"))) throw Out_of_memory();
}

bool read_z3_rational(Z3_context z3, Z3_ast term, mpq_t value) {
  if (!Z3_is_numeral_ast(z3, term) || Z3_get_sort_kind(z3, Z3_get_sort(z3, term)) != Z3_REAL_SORT) return false;
  int64_t num = 0;
  int64_t den = 1;
  // This fails when numerator or denominator does not fit in 64 bits; the decimal texts then carry
  // any size.
  if (Z3_get_numeral_small(z3, term, &num, &den)) {
    mpq_set_si(value, num, static_cast<unsigned long>(den));
  } else {
    mpz_set_str(mpq_numref(value), Z3_get_numeral_string(z3, Z3_get_numerator(z3, term)), 10);
    mpz_set_str(mpq_denref(value), Z3_get_numeral_string(z3, Z3_get_denominator(z3, term)), 10);
  }
  // GMP arithmetic needs a canonical pair: common factors removed and a positive denominator.
  mpq_canonicalize(value);
  return true;
}
