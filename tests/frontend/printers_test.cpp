// The LIRA and Redlog output syntaxes: exact texts, split integers, the Redlog
// failure on if-then-else and the registration of both choices.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/formula_lira.hpp"
#include "frontend/formula_redlog.hpp"
#include "tests/support/builders.hpp"
#include "tests/support/test_helpers.hpp"

namespace {

using namespace test_builders;
using Formula::source_formula;

// Renders f with the Redlog printer through the shared helper and returns the written text, so
// each case compares one string.
std::string in_redlog(const source_formula& f) { return test_helpers::printed_by(Formula_redlog::redlog_printer, f); }

// Same as in_redlog, but with the LIRA printer.
std::string in_lira(const source_formula& f) { return test_helpers::printed_by(Formula_lira::lira_printer, f); }

// v < 1 for the variable v.
source_formula below_one(const std::string& v) { return atom(lt(var(v), num(1))); }

// One formula with the exact text each syntax must give for it; label is streamed with a failed
// expectation to name the case.
struct printed_case {
  const char* label;
  source_formula formula;
  const char* redlog;
  const char* lira;
};

// Across these cases Redlog writes constants bare, while LIRA wraps each constant in parentheses
// and a negative one as (-(n)). A connective with several operands nests to the right, as in "(a<1
// or (b<1 or (c<1)))". An empty And prints (true), and an empty Or or Xor prints (false). A
// quantifier over no variable prints only its body. An empty sum prints 0 and an empty product 1.
// Operands keep their order and duplicates.
std::vector<printed_case> printed_cases() {
  // Three distinct atoms, so the order of the operands can be seen in the text.
  const source_formula a = below_one("a"), b = below_one("b"), c = below_one("c");
  const auto x = var("x"), y = var("y");
  return {
      {"quantifiers over a conjunction",
       source_formula::Exists({"x", "y"}, source_formula::And({atom(lt(x, y)),
                                                               source_formula::Not(atom(ge(sum({x, num(1)}), num(0))))})),
       "ex(x, ex(y, (x<y and (not ((x+1)>=0)))))", "exists(x : exists(y : (x<y and (not ((x+(1))>=(0))))))"},
      {"three disjuncts", source_formula::Or({a, b, c}), "(a<1 or (b<1 or (c<1)))",
       "(a<(1) or (b<(1) or (c<(1))))"},
      {"universal exclusive or", source_formula::Forall({"x"}, source_formula::Xor({a, b})), "all(x, (a<1 xor (b<1)))",
       "forall(x : (a<(1) xor (b<(1))))"},
      {"quantifier over no variable", source_formula::Exists({}, a), "a<1", "a<(1)"},
      {"universal over no variable", source_formula::Forall({}, b), "b<1", "b<(1)"},
      {"negative constant after a relation", atom(le(product({num(2), x}), num(-3))), "(2*x)<=-3",
       "((2)*x)<=(-(3))"},
      {"quotient and negation", atom(ne(quotient(x, num(2)), neg(y))), "(x / 2)!=(- y)", "(x / (2))!=(- y)"},
      {"sum with an empty sum", atom(ge(sum({product({num(2), x}), neg(y), num(-3)}), sum({}))),
       "((2*x)+(- y)+-3)>=0", "(((2)*x)+(- y)+(-(3)))>=0"},
      {"empty sum and product", atom(ge(sum({}), product({}))), "0>=1", "0>=1"},
      {"equality and the other relations",
       source_formula::And({atom(eq(x, y)), atom(gt(x, y)), atom(le(x, y)), atom(ge(x, y))}),
       "(x=y and (x>y and (x<=y and (x>=y))))", "(x=y and (x>y and (x<=y and (x>=y))))"},
      {"empty conjunction", source_formula::And({}), "(true)", "(true)"},
      {"empty disjunction", source_formula::Or({}), "(false)", "(false)"},
      {"empty exclusive or", source_formula::Xor({}), "(false)", "(false)"},
      {"one-element conjunction", source_formula::And({a}), "(a<1)", "(a<(1))"},
      {"two-element conjunction", source_formula::And({a, b}), "(a<1 and (b<1))", "(a<(1) and (b<(1)))"},
      {"operands kept as held, duplicates included", source_formula::And({b, a, b}), "(b<1 and (a<1 and (b<1)))",
       "(b<(1) and (a<(1) and (b<(1))))"},
      {"Boolean variable", source_formula::Not(prop("P")), "not (P)", "not (P)"},
      {"large constant", atom(eq(x, source_expression::Integer(Z::of_string("-1234567890123")))),
       "x=-1234567890123", "x=(-(((1)*1000000+234567)*1000000+890123))"},
  };
}

// Every case is checked against both printers; one failing printer does not hide a failure of the
// other.
TEST(InfixPrinters, WriteEachCaseExactly) {
  for (const printed_case& c : printed_cases()) {
    EXPECT_EQ(in_redlog(c.formula), c.redlog) << c.label;
    EXPECT_EQ(in_lira(c.formula), c.lira) << c.label;
  }
}

// LIRA writes if-then-else as "ite (c, t, e)". The second check shows it inside Not, with an empty
// And as its then-branch printed as (true).
TEST(InfixPrinters, LiraWritesIte) {
  source_formula ite = source_formula::Ite(below_one("a"), below_one("b"), below_one("c"));
  EXPECT_EQ(in_lira(ite), "ite (a<(1), b<(1), c<(1))");
  EXPECT_EQ(in_lira(source_formula::Not(source_formula::Ite(prop("P"), source_formula::And({}), prop("Q")))),
            "not (ite (P, (true), Q))");
}

// The failure leaves the text written before the Ite on the stream, and nothing after it.
TEST(InfixPrinters, RedlogFailsAtIteKeepingEarlierText) {
  // A top-level Ite must leave nothing written. Nested under Exists, Or and Not, the Ite must
  // leave exactly the prefix "ex(x, (x<1 or (not (", and nothing of the later operand y<1.
  const source_formula ite = source_formula::Ite(below_one("a"), below_one("b"), below_one("c"));
  const struct {
    source_formula formula;
    const char* written;
  } cases[] = {
      {ite, ""},
      {source_formula::Exists({"x"}, source_formula::Or({below_one("x"), source_formula::Not(ite), below_one("y")})),
       "ex(x, (x<1 or (not ("},
  };
  for (const auto& c : cases) {
    // A fresh stream for each case, so the compared text holds only what this print wrote.
    std::ostringstream out;
    try {
      Formula_redlog::redlog_printer(out, c.formula);
      // Reaching this line means the printer returned instead of throwing; the partial text is
      // shown in the message.
      ADD_FAILURE() << "no failure after " << out.str();
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), "redlog cannot print ite");
    }
    // Checked whether or not the failure came, so the written prefix is always compared.
    EXPECT_EQ(out.str(), c.written);
  }
}

// Values below 1000000 are written in parentheses. Larger ones are split into base-1000000 groups
// and nested as ((high)*1000000+low). Groups after the first carry no leading zeros. For example
// 5000000000070 gives the groups 5, 0 and 70, hence "(((5)*1000000+0)*1000000+70)". A negative
// value wraps the whole as (-(...)).
TEST(InfixPrinters, SplitIntegers) {
  const struct {
    const char* n;
    const char* text;
  } rows[] = {
      {"0", "(0)"},
      {"7", "(7)"},
      {"-7", "(-(7))"},
      {"999999", "(999999)"},
      {"1000000", "((1)*1000000+0)"},
      {"1000005", "((1)*1000000+5)"},
      {"-2000000", "(-((2)*1000000+0))"},
      {"999999999999", "((999999)*1000000+999999)"},
      {"1234567890123", "(((1)*1000000+234567)*1000000+890123)"},
      {"1000000000000", "(((1)*1000000+0)*1000000+0)"},
      {"5000000000070", "(((5)*1000000+0)*1000000+70)"},
  };
  for (const auto& row : rows) {
    std::ostringstream out;
    Formula_lira::print_split_integer(out, Z::of_string(row.n));
    EXPECT_EQ(out.str(), row.text) << row.n;
  }
}

// A long operand list is written without one nested call per operand.
TEST(InfixPrinters, LongOperandList) {
  // With 300000 operands, one nested call per operand would be likely to exhaust the stack, so
  // this size checks that the printers handle the list without that.
  const std::size_t n = 300000;
  const source_formula operands = prop("P");
  const source_formula long_or = source_formula::Or(source_formula::list(n, operands));
  std::string expected;
  // Each operand but the last opens "(P or ", and the last opens "(P". For n = 3 the text is "(P
  // or (P or (P)))", counting the n closing parentheses added next.
  for (std::size_t i = 0; i < n; ++i) expected += i + 1 < n ? "(P or " : "(P";
  expected += std::string(n, ')');
  EXPECT_EQ(in_redlog(long_or), expected);
  EXPECT_EQ(in_lira(long_or), expected);
}

// A number of many digits is split in one pass over its decimal text.
TEST(InfixPrinters, HugeIntegerSplitsIntoSixDigitGroups) {
  // The digits are "1" followed by 199999 copies of "000042", which gives exactly 200000 six-digit
  // groups: 1, then 42 repeated.
  const std::size_t groups = 200000;
  std::string digits = "1";
  for (std::size_t i = 1; i < groups; ++i) digits += "000042";
  std::ostringstream out;
  Formula_lira::print_split_positive_integer(out, Z::of_string(digits));
  // Unlike print_split_integer, the positive form adds no outer parentheses and no parentheses
  // around the leading group. For two groups the text is "(1)*1000000+42".
  std::string expected = std::string(groups - 1, '(') + "1";
  for (std::size_t i = 1; i < groups; ++i) expected += ")*1000000+42";
  EXPECT_EQ(out.str(), expected);
}

// Z and Formula are initialised first. Each syntax's init runs only if its identifier is not yet
// registered, so the test works whether or not the choices were already registered in this
// process.
TEST(InfixPrinters, RegisterAsOutputSyntaxes) {
  Z::init();
  Formula::init();
  auto& output_syntax = Formula::output_syntax();
  if (!Multiple_choices::find(output_syntax, "lira")) Formula_lira::init();
  if (!Multiple_choices::find(output_syntax, "redlog")) Formula_redlog::init();

  const struct {
    const char* identifier;
    const char* description;
    const char* text;
  } expected[] = {{"lira", "LIRA syntax", "(a<(1) and (b<(1)))"}, {"redlog", "Redlog syntax", "(a<1 and (b<1))"}};
  for (const auto& choice : expected) {
    // find yields a pointer to the registered entry, or null when the identifier is absent; the
    // ASSERT stops the test before that pointer is used.
    const auto* entry = Multiple_choices::find(output_syntax, choice.identifier);
    ASSERT_NE(entry, nullptr) << choice.identifier;
    EXPECT_EQ(entry->description, choice.description);
    std::ostringstream out;
    // The entry's value is the printer itself, called with a stream and a formula like the direct
    // printers above.
    entry->value(out, source_formula::And({below_one("a"), below_one("b")}));
    EXPECT_EQ(out.str(), choice.text);
  }
}

}  // namespace
