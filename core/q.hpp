#pragma once
// Exact rationals, always canonical (positive denominator, coprime numerator and
// denominator). A Q never changes after it is made.

#include "core/z.hpp"

class Q {
 public:
  Q() = default;  // zero
  explicit Q(mpq_class value) : value_(std::move(value)) { value_.canonicalize(); }

  const mpq_class& get() const { return value_; }
  mpq_srcptr get_mpq_t() const { return value_.get_mpq_t(); }

  static void init();
  static const Q& zero();
  static const Q& one();

  static Q of_z(const Z& a);
  static Q add(const Q& a, const Q& b);
  static Q sub(const Q& a, const Q& b);
  static Q mul(const Q& a, const Q& b);
  static Q div(const Q& a, const Q& b);  // Division_by_zero when b is zero
  static Q neg(const Q& a);
  static int compare(const Q& a, const Q& b);  // sign of a - b
  static int sgn(const Q& a);
  static Z get_num(const Q& a);
  static Z get_den(const Q& a);
  // "n" when the denominator is one, "n/d" otherwise; the sign is the numerator's.
  static std::string to_string(const Q& a);

  friend bool operator==(const Q& a, const Q& b) { return compare(a, b) == 0; }
  friend bool operator!=(const Q& a, const Q& b) { return compare(a, b) != 0; }
  friend bool operator<(const Q& a, const Q& b) { return compare(a, b) < 0; }

 private:
  mpq_class value_;
};
