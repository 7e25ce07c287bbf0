/*
 * Implements exact rational arithmetic on mpq_class. Each operation builds a new canonical Q. zero
 * and one are cached function-local statics, and init only forces both to be created.
 */
#include "core/q.hpp"

#include "core/errors.hpp"

void Q::init() {
  zero();
  one();
}

const Q& Q::zero() {
  static const Q value = of_z(Z::zero());
  return value;
}

const Q& Q::one() {
  static const Q value = of_z(Z::one());
  return value;
}

Q Q::of_z(const Z& a) { return Q(mpq_class(a.get())); }
Q Q::add(const Q& a, const Q& b) { return Q(a.value_ + b.value_); }
Q Q::sub(const Q& a, const Q& b) { return Q(a.value_ - b.value_); }
Q Q::mul(const Q& a, const Q& b) { return Q(a.value_ * b.value_); }
Q Q::div(const Q& a, const Q& b) {
  // The divisor is checked before mpq division, so a zero divisor throws Division_by_zero.
  if (sgn(b) == 0) throw Division_by_zero();
  return Q(a.value_ / b.value_);
}
Q Q::neg(const Q& a) { return Q(-a.value_); }

int Q::compare(const Q& a, const Q& b) {
  int c = mpq_cmp(a.get_mpq_t(), b.get_mpq_t());
  // Clamps mpq_cmp's result to -1, 0 or 1.
  return (c > 0) - (c < 0);
}

int Q::sgn(const Q& a) { return mpq_sgn(a.get_mpq_t()); }
Z Q::get_num(const Q& a) { return Z(a.value_.get_num()); }
Z Q::get_den(const Q& a) { return Z(a.value_.get_den()); }

std::string Q::to_string(const Q& a) {
  Z num = get_num(a);
  Z den = get_den(a);
  // Canonical form makes 6/4 print as "3/2", while -2 prints as "-2".
  if (Z::equal(den, Z::one())) return Z::to_string(num);
  return Z::to_string(num) + "/" + Z::to_string(den);
}
