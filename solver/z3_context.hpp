#pragma once
// Z3 contexts as this layer makes them, and Z3's errors read back from them. The
// contexts have reference-counted terms and no error handler: a failed call leaves
// an error code that the caller reads back after the call.

#include <gmp.h>
#include <z3.h>

// A new context (making one costs tens of milliseconds: make one per purpose and
// keep it). Raises Out_of_memory when Z3 cannot make it.
Z3_context make_z3_context();

// Raises the error that the last call on z3 left: Out_of_memory when Z3 ran out
// of memory, else Failure("solver: " and Z3's message).
void throw_if_z3_failed(Z3_context z3);

// After a check that answered unknown: Out_of_memory when Z3 gave up because its
// memory ran out ("memout", "max. memory exceeded"); any other unknown is left to
// the caller.
void throw_if_z3_gave_up_for_memory(Z3_context z3, Z3_solver solver);

// Reads a real numeral exactly into value (initialised): through machine integers
// when both parts fit, else through the decimal texts of numerator and
// denominator. The term must be held by the caller (reading its parts makes new
// terms). Returns false, leaving value unchanged, for any other term.
bool read_z3_rational(Z3_context z3, Z3_ast term, mpq_t value);
