/*
 * Implements the Z operations over GMP's mpz_class, where each operation builds a fresh value from
 * its operands' values. The division functions turn a zero divisor into Division_by_zero before
 * GMP is called. init installs allocation functions that end the run when memory runs out, and
 * builds the three shared constants.
 */
#include "core/z.hpp"

#include <gmp.h>

#include <cstdlib>

#include "core/errors.hpp"

namespace {

// GMP's own allocation functions abort the process when memory runs out, and an
// exception thrown through GMP's code is undefined behaviour; so a failed
// allocation ends the run here, with the out-of-memory report.
void* allocate_or_exit(std::size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr) exit_out_of_memory();
  return block;
}

void* reallocate_or_exit(void* block, std::size_t, std::size_t new_size) {
  void* moved = std::realloc(block, new_size);
  if (moved == nullptr) exit_out_of_memory();
  return moved;
}

void release(void* block, std::size_t) { std::free(block); }

}  // namespace

void Z::init() {
  mp_set_memory_functions(allocate_or_exit, reallocate_or_exit, release);
  // Touching each constant builds it now, after the allocation functions are in place, rather than
  // at its first use.
  zero();
  one();
  minus_one();
}

const Z& Z::zero() {
  static const Z value;
  return value;
}

const Z& Z::one() {
  static const Z value(mpz_class(1));
  return value;
}

const Z& Z::minus_one() {
  static const Z value(mpz_class(-1));
  return value;
}

// mpz_cmp promises only a sign, not a magnitude; this folds it to -1, 0 or 1 as the structural
// order expects.
int Z::compare(const Z& a, const Z& b) {
  int c = mpz_cmp(a.get_mpz_t(), b.get_mpz_t());
  return (c > 0) - (c < 0);
}

int Z::sgn(const Z& a) { return mpz_sgn(a.get_mpz_t()); }

Z Z::add(const Z& a, const Z& b) { return Z(a.value_ + b.value_); }
Z Z::sub(const Z& a, const Z& b) { return Z(a.value_ - b.value_); }
Z Z::mul(const Z& a, const Z& b) { return Z(a.value_ * b.value_); }
Z Z::neg(const Z& a) { return Z(-a.value_); }
// The global abs is gmpxx's overload for mpz_class; the :: keeps the member Z::abs from being
// chosen.
Z Z::abs(const Z& a) { return Z(::abs(a.value_)); }

Z Z::gcd(const Z& a, const Z& b) {
  mpz_class r;
  mpz_gcd(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return Z(std::move(r));
}

Z Z::lcm(const Z& a, const Z& b) {
  mpz_class r;
  mpz_lcm(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return Z(std::move(r));
}

// The zero check comes first, so a zero divisor becomes a Division_by_zero exception instead of
// reaching GMP.
Z Z::divexact(const Z& a, const Z& b) {
  if (is_zero(b)) throw Division_by_zero();
  mpz_class r;
  mpz_divexact(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return Z(std::move(r));
}

// Floor division: for a = -7 and b = 2 the quotient is -4 and the remainder is 1, so a nonzero
// remainder takes the sign of b.
std::pair<Z, Z> Z::fdiv_qr(const Z& a, const Z& b) {
  if (is_zero(b)) throw Division_by_zero();
  mpz_class q, r;
  mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return {Z(std::move(q)), Z(std::move(r))};
}

Z Z::of_int(long n) { return Z(mpz_class(n)); }

Z Z::of_string(const std::string& decimal) {
  // Base 10 is fixed, so a prefix such as 0x is refused as text that is not a number.
  mpz_class r;
  // GMP leaves the value unspecified for text that is not a number.
  if (mpz_set_str(r.get_mpz_t(), decimal.c_str(), 10) != 0) throw Invalid_argument("Z.of_string");
  return Z(std::move(r));
}

std::string Z::to_string(const Z& a) { return a.value_.get_str(10); }
