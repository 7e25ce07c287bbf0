/*
 * Tests the rational type Q and the arbitrary-precision integer type Z. Rationals are kept in
 * lowest terms with the sign on the numerator, and print as "n" or "n/d". Integer tests cover gcd
 * and lcm signs, floor division, exact division, long decimal text and the shared constants.
 * Division by zero throws Division_by_zero in both types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/q.hpp"
#include "core/z.hpp"
#include "tests/core/debug_print.hpp"

namespace {

// Builds num/den through Q::div, so the result is already reduced and signed.
Q rational(long num, long den) { return Q::div(Q::of_z(Z::of_int(num)), Q::of_z(Z::of_int(den))); }

}  // namespace

TEST(Rationals, TextForm) {
  struct Case {
    long num, den;
    std::string text;
  };
  // The denominator's sign moves to the numerator, the fraction is reduced, a denominator of 1 is
  // dropped, and zero prints as "0" whatever the denominator.
  for (const Case& k : std::vector<Case>{
           {0, 1, "0"}, {0, -7, "0"}, {5, 1, "5"}, {-3, 1, "-3"}, {7, 2, "7/2"}, {-1, 3, "-1/3"}, {1, -3, "-1/3"},
           {6, 4, "3/2"}, {-6, -4, "3/2"}, {2, -4, "-1/2"}})
    EXPECT_EQ(Q::to_string(rational(k.num, k.den)), k.text) << k.num << "/" << k.den;
}

TEST(Rationals, CanonicalPartsAndArithmetic) {
  Q half = rational(2, -4);
  // 2/-4 is stored as -1 over a positive 2.
  EXPECT_EQ(Q::get_num(half), Z::of_int(-1));
  EXPECT_EQ(Q::get_den(half), Z::of_int(2));
  EXPECT_EQ(Q::add(rational(1, 3), rational(1, 6)), rational(1, 2));
  EXPECT_EQ(Q::mul(rational(-2, 3), rational(3, 4)), rational(-1, 2));
  EXPECT_EQ(Q::sub(Q::one(), Q::one()), Q::zero());
  EXPECT_EQ(Q::neg(rational(1, 2)), rational(-1, 2));
  EXPECT_EQ(Q::compare(rational(1, 3), rational(1, 2)), -1);
  EXPECT_EQ(Q::sgn(rational(-1, 9)), -1);
  EXPECT_THROW(Q::div(Q::one(), Q::zero()), Division_by_zero);
}

TEST(Integers, GcdAndLcmAreNeverNegative) {
  struct Case {
    long a, b, gcd, lcm;
  };
  // gcd(0, 0) is 0, and an lcm with a zero argument is 0.
  for (const Case& k : std::vector<Case>{
           {0, 0, 0, 0}, {-4, 6, 2, 12}, {4, -6, 2, 12}, {-4, -6, 2, 12}, {0, -5, 5, 0}, {-7, 0, 7, 0}, {1, 1, 1, 1}}) {
    EXPECT_EQ(Z::gcd(Z::of_int(k.a), Z::of_int(k.b)), Z::of_int(k.gcd)) << k.a << " " << k.b;
    EXPECT_EQ(Z::lcm(Z::of_int(k.a), Z::of_int(k.b)), Z::of_int(k.lcm)) << k.a << " " << k.b;
  }
}

TEST(Integers, FloorDivisionAndExactDivision) {
  struct Case {
    long a, b, quotient, remainder;
  };
  // The quotient rounds toward minus infinity, and the remainder takes the divisor's sign. For
  // example, -7 = -4·2 + 1 and 7 = -4·-2 - 1.
  for (const Case& k : std::vector<Case>{{7, 2, 3, 1}, {-7, 2, -4, 1}, {7, -2, -4, -1}, {-7, -2, 3, -1}, {6, 3, 2, 0}}) {
    auto [q, r] = Z::fdiv_qr(Z::of_int(k.a), Z::of_int(k.b));
    EXPECT_EQ(q, Z::of_int(k.quotient)) << k.a << " " << k.b;
    EXPECT_EQ(r, Z::of_int(k.remainder)) << k.a << " " << k.b;
  }
  EXPECT_EQ(Z::divexact(Z::of_int(-12), Z::of_int(4)), Z::of_int(-3));
  EXPECT_THROW(Z::fdiv_qr(Z::one(), Z::zero()), Division_by_zero);
  // Even 0/0 throws.
  EXPECT_THROW(Z::divexact(Z::zero(), Z::zero()), Division_by_zero);
}

TEST(Integers, DecimalTextOfAnyLength) {
  std::string digits = "1" + std::string(300, '0');
  Z big = Z::of_string(digits);
  EXPECT_EQ(Z::to_string(big), digits);
  // Leading zeros are accepted, and "0000" is zero.
  EXPECT_EQ(Z::of_string("000" + digits), big);
  EXPECT_EQ(Z::to_string(Z::neg(big)), "-" + digits);
  EXPECT_EQ(Z::sgn(Z::of_string("0000")), 0);
  // 10^600 is far beyond any machine word.
  EXPECT_EQ(Z::to_string(Z::mul(big, big)), "1" + std::string(600, '0'));
  EXPECT_EQ(Z::compare(Z::of_string("10"), Z::of_string("9")), 1);  // numeric, not text order
  // Empty text and text with a non-digit are rejected.
  EXPECT_THROW(Z::of_string(""), Invalid_argument);
  EXPECT_THROW(Z::of_string("12a"), Invalid_argument);
}

TEST(Integers, SharedConstants) {
  EXPECT_EQ(Z::to_string(Z::zero()), "0");
  EXPECT_EQ(Z::to_string(Z::one()), "1");
  EXPECT_EQ(Z::to_string(Z::minus_one()), "-1");
  EXPECT_EQ(Q::to_string(Q::zero()), "0");
  EXPECT_EQ(Q::to_string(Q::one()), "1");
}
