#include "core/z.hpp"

#include "core/errors.hpp"

void Z::init() {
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

int Z::compare(const Z& a, const Z& b) {
  int c = mpz_cmp(a.get_mpz_t(), b.get_mpz_t());
  return (c > 0) - (c < 0);
}

int Z::sgn(const Z& a) { return mpz_sgn(a.get_mpz_t()); }

Z Z::add(const Z& a, const Z& b) { return Z(a.value_ + b.value_); }
Z Z::sub(const Z& a, const Z& b) { return Z(a.value_ - b.value_); }
Z Z::mul(const Z& a, const Z& b) { return Z(a.value_ * b.value_); }
Z Z::neg(const Z& a) { return Z(-a.value_); }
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

Z Z::divexact(const Z& a, const Z& b) {
  if (is_zero(b)) throw Division_by_zero();
  mpz_class r;
  mpz_divexact(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return Z(std::move(r));
}

std::pair<Z, Z> Z::fdiv_qr(const Z& a, const Z& b) {
  if (is_zero(b)) throw Division_by_zero();
  mpz_class q, r;
  mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return {Z(std::move(q)), Z(std::move(r))};
}

Z Z::of_int(long n) { return Z(mpz_class(n)); }

Z Z::of_string(const std::string& decimal) {
  mpz_class r;
  // GMP leaves the value unspecified for text that is not a number.
  if (mpz_set_str(r.get_mpz_t(), decimal.c_str(), 10) != 0) throw Invalid_argument("Z.of_string");
  return Z(std::move(r));
}

std::string Z::to_string(const Z& a) { return a.value_.get_str(10); }
