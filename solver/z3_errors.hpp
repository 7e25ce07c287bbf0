#pragma once
// Errors of Z3's C API. Our Z3 contexts are made without an error handler, so a
// failed call leaves an error code that the caller reads back after the call.

#include <z3.h>

#include <cstring>
#include <string>

#include "core/errors.hpp"

// Raises the error that the last call on z3 left: Out_of_memory when Z3 ran out
// of memory, else Failure("solver: " and Z3's message).
inline void throw_if_z3_failed(Z3_context z3) {
  Z3_error_code code = Z3_get_error_code(z3);
  if (code == Z3_OK) return;
  if (code == Z3_MEMOUT_FAIL) throw Out_of_memory();
  throw Failure(std::string("solver: ") + Z3_get_error_msg(z3, code));
}

// After a check that answered unknown: Out_of_memory when Z3 gave up because its
// memory ran out ("memout", "max. memory exceeded"); any other unknown is left to
// the caller.
inline void throw_if_z3_gave_up_for_memory(Z3_context z3, Z3_solver solver) {
  const char* reason = Z3_solver_get_reason_unknown(z3, solver);
  if (reason != nullptr && (std::strstr(reason, "memout") || std::strstr(reason, "memory"))) throw Out_of_memory();
}
