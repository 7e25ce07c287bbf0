#pragma once
// Arbitrary-precision integers. A Z never changes after it is made: every
// operation returns a fresh value.

#include <gmpxx.h>

#include <string>
#include <utility>

class Z {
 public:
  Z() = default;  // zero
  explicit Z(mpz_class value) : value_(std::move(value)) {}

  const mpz_class& get() const { return value_; }
  mpz_srcptr get_mpz_t() const { return value_.get_mpz_t(); }

  static void init();
  static const Z& zero();
  static const Z& one();
  static const Z& minus_one();

  static int compare(const Z& a, const Z& b);  // sign of a - b
  static bool equal(const Z& a, const Z& b) { return compare(a, b) == 0; }
  static int sgn(const Z& a);
  static bool is_zero(const Z& a) { return sgn(a) == 0; }

  static Z add(const Z& a, const Z& b);
  static Z sub(const Z& a, const Z& b);
  static Z mul(const Z& a, const Z& b);
  static Z neg(const Z& a);
  static Z abs(const Z& a);
  static Z gcd(const Z& a, const Z& b);  // never negative; gcd(0, 0) = 0
  static Z lcm(const Z& a, const Z& b);  // never negative
  // Division_by_zero when b is zero.
  static Z divexact(const Z& a, const Z& b);  // b divides a
  static std::pair<Z, Z> fdiv_qr(const Z& a, const Z& b);  // (floor(a/b), a - b*floor(a/b))

  static Z of_int(long n);
  // A non-empty run of decimal digits, maybe signed; Invalid_argument for other text.
  static Z of_string(const std::string& decimal);
  static std::string to_string(const Z& a);

  bool fits_long() const { return value_.fits_slong_p(); }
  long to_long() const { return value_.get_si(); }

  friend bool operator==(const Z& a, const Z& b) { return compare(a, b) == 0; }
  friend bool operator!=(const Z& a, const Z& b) { return compare(a, b) != 0; }
  friend bool operator<(const Z& a, const Z& b) { return compare(a, b) < 0; }

 private:
  mpz_class value_;
};
