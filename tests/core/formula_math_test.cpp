/*
 * Tests the Mathematica-style printers of Formula_math on several inputs: source formulas and
 * terms, linear formulas whose dimensions are named from a fixed context, and expression lists. It
 * also tests that "math" is registered as an output syntax. Small helpers turn each printer's
 * output into a string, so every test compares the whole rendered text. An empty And prints as
 * True and an empty Or as False. A quantifier over one variable prints the name bare, and any
 * other number of variables prints in braces. Comparisons print with no spaces around the
 * relation.
 */
#include "core/formula_math.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/core/debug_print.hpp"
#include "tests/support/builders.hpp"
#include "tests/support/test_helpers.hpp"

using namespace Formula;
using namespace test_builders;

namespace {

// Source formulas go through the shared helper. Expressions need the expression printer passed in
// explicitly, as in the overload below.
std::string math_text(const source_formula& f) { return test_helpers::printed(f); }

std::string math_text(const source_expression& e) {
  return test_helpers::printed_by(Formula_math::print_source_expression, e);
}

// Dimension 0 is x, 1 is y, 2 is z.
const linearization_context& xyz_context() {
  // A function-local static, so the context is built only once and the returned reference stays
  // valid for every test.
  static const linearization_context ctx = linearization_context_of_names({"x", "y", "z"});
  return ctx;
}

// Dimension names come from xyz_context, so dimensions 0, 1 and 2 print as x, y and z.
std::string linear_text(const linear_formula& f) {
  std::ostringstream out;
  Formula_math::print_processed_formula(out, xyz_context(), f);
  return out.str();
}

struct formula_case {
  source_formula value;
  std::string text;
};

TEST(MathPrinter, Formulas) {
  using F = source_formula;
  const formula_case cases[] = {
      {F::Exists({"x"}, F::And({atom(gt(var("x"), num(0))), prop("B")})), "Exists[x, And[x>0, B]]"},
      {F::Forall({"x", "y"}, F::Or({})), "ForAll[{x, y}, False]"},
      {F::Exists({}, F::And({})), "Exists[{}, True]"},
      {F::Forall({"x"}, prop("A")), "ForAll[x, A]"},
      {F::Ite(prop("P"), F::And({}), F::Not(atom(ne(var("u"), num(-7))))), "If[P, True, Not[u!=-7]]"},
      {F::Xor({}), "Xor[]"},
      {F::Xor({prop("A"), prop("B"), prop("A")}), "Xor[A, B, A]"},
      {F::And({prop("A")}), "And[A]"},  // nothing is merged or dropped
      {F::Or({prop("B"), prop("A"), prop("B")}), "Or[B, A, B]"},
      {atom(le(var("a"), var("b"))), "a<=b"},
      {atom(ge(var("a"), var("b"))), "a>=b"},
      {atom(lt(var("a"), var("b"))), "a<b"},
      {atom(eq(var("a"), var("b"))), "a==b"},
  };
  for (const auto& c : cases) EXPECT_EQ(math_text(c.value), c.text);
}

TEST(MathPrinter, Terms) {
  struct term_case {
    source_expression value;
    std::string text;
  };
  const term_case cases[] = {
      {sum({}), "0"},
      {product({}), "1"},
      {sum({var("x")}), "(x)"},
      {product({var("x")}), "(x)"},
      {num(-5), "-5"},
      {neg(num(-5)), "(- -5)"},
      {quotient(var("x"), num(3)), "(x / 3)"},
      {sum({product({num(2), var("y")}), neg(var("z"))}), "((2*y)+(- z))"},
      {source_expression::Integer(Z::of_string("-123456789012345678901234567890")), "-123456789012345678901234567890"},
  };
  for (const auto& c : cases) EXPECT_EQ(math_text(c.value), c.text);
  EXPECT_EQ(math_text(atom(le(sum({product({num(2), var("y")}), neg(var("z"))}), quotient(var("x"), num(3))))),
            "((2*y)+(- z))<=(x / 3)");
}

TEST(MathPrinter, ExpressionListSeparator) {
  std::ostringstream out;
  // The separator goes only between items, so an empty list prints nothing.
  Formula_math::print_source_expression_list(" ; ", out, {var("a"), num(1), var("b")});
  EXPECT_EQ(out.str(), "a ; 1 ; b");
  std::ostringstream none;
  Formula_math::print_source_expression_list(" ; ", none, {});
  EXPECT_EQ(none.str(), "");
}

TEST(MathPrinter, LinearForms) {
  // In lin, dimension -1 holds the constant. Here the expression is -3, plus 1 times x, plus -2
  // times z, and the printer lists the terms in that order. A coefficient of 1 is still printed.
  const auto e = lin({{-1, -3}, {0, 1}, {2, -2}});
  EXPECT_EQ(linear_text(ge0(e)), "Plus[-3, 1*x, -2*z] >= 0");
  EXPECT_EQ(linear_text(linear_formula::Not(ge0(e))), "Not[Plus[-3, 1*x, -2*z] >= 0]");
  // An expression with no terms prints as a bare 0, but a constant-only expression is still
  // wrapped in Plus.
  EXPECT_EQ(linear_text(ge0(lin({}))), "0 >= 0");
  EXPECT_EQ(linear_text(ge0(lin({{-1, 4}}))), "Plus[4] >= 0");
  EXPECT_EQ(linear_text(ge0(lin({{1, 1}}))), "Plus[1*y] >= 0");
  EXPECT_EQ(linear_text(linear_formula::And({ge0(lin({{0, 1}})), ge0(lin({{0, -1}}))})),
            "And[Plus[1*x] >= 0, Plus[-1*x] >= 0]");
  EXPECT_EQ(linear_text(linear_formula::Atomic(linear_atomic::Propositional("B"))), "B");
}

TEST(MathPrinter, LinearExpressionAsksNamerOnlyForVariables) {
  std::vector<int> asked;
  // The namer returns a reference, so the name it returns is a static that outlives each call. The
  // vector records every dimension the printer asks about.
  var_mapper namer = [&asked](int d) -> const std::string& {
    static const std::string name = "v";
    asked.push_back(d);
    return name;
  };
  std::ostringstream out;
  Formula_math::print_linear_expression(out, namer, lin({{-1, 7}, {3, 2}}));
  EXPECT_EQ(out.str(), "Plus[7, 2*v]");
  // The constant at dimension -1 prints as a number without asking the namer, so only dimension 3
  // is recorded.
  EXPECT_EQ(asked, std::vector<int>{3});
  std::ostringstream zero;
  Formula_math::print_linear_expression(zero, namer, lin({}));
  EXPECT_EQ(zero.str(), "0");
}

// The braced variable list goes through the variable printer; a single name does not.
TEST(MathPrinter, VariablePrinterOnlyForBracedLists) {
  auto print_atom = [](std::ostream& out, const source_atomic& a) { Formula_math::print_source_atomic(out, a); };
  auto marked = [](std::ostream& out, const std::string& name) { out << '<' << name << '>'; };
  std::ostringstream out;
  // print_formula takes an atom printer, a variable printer and the stream, and returns a callable
  // that prints formulas.
  auto print = Formula_math::print_formula<source_atomic>(print_atom, marked, out);
  print(source_formula::Exists({"x"}, prop("A")));
  out << ' ';
  print(source_formula::Forall({"x", "y"}, prop("A")));
  EXPECT_EQ(out.str(), "Exists[x, A] ForAll[{<x>, <y>}, A]");
}

TEST(MathPrinter, RegistersMathAsDefaultOutputSyntax) {
  Formula::init();
  auto& syntaxes = Formula::output_syntax();
  // Formula_math::init runs only when "math" is not already registered. This way the test passes
  // whether or not an earlier test in the same process already registered it.
  if (!Multiple_choices::find(syntaxes, "math")) Formula_math::init();
  ASSERT_NE(Multiple_choices::find(syntaxes, "math"), nullptr);
  EXPECT_EQ(Multiple_choices::find(syntaxes, "math")->description, "Mathematica syntax");
  // The best entry has priority 20, and the printer that get_choice returns writes math syntax, as
  // the Not[A] output shows.
  EXPECT_EQ(syntaxes.best->priority, 20);
  std::ostringstream out;
  Multiple_choices::get_choice(syntaxes)(out, source_formula::Not(prop("A")));
  EXPECT_EQ(out.str(), "Not[A]");
}

}  // namespace
