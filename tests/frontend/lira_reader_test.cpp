// The LIRA reader: the values it builds, the levels of its connectives, its
// lexical rules, the positions it keeps and the texts of its failures.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "frontend/formula_lira.hpp"
#include "frontend/lira_reader.hpp"
#include "tests/support/builders.hpp"

namespace {

using namespace test_builders;
using Formula::source_formula;

source_formula read(const std::string& text) {
  std::istringstream in(text);
  return Lira_parser::proposition_eof(in).first;
}

Parser_helper::extent extent_of(const std::string& text) {
  std::istringstream in(text);
  return Lira_parser::proposition_eof(in).second;
}

std::string in_lira(const source_formula& f) {
  std::ostringstream out;
  Formula_lira::lira_printer(out, f);
  return out.str();
}

// The failure text that reading `text` ends with, or "" when it reads.
std::string failure_of(const std::string& text) {
  try {
    read(text);
  } catch (const Failure& e) {
    return e.text();
  }
  return "";
}

// The line the next line break will end, as the shared line counter stands now.
int current_line() { return Parser_helper::find_locus_in_current_line(0).line; }

// v < 1, the atom the formula examples are built from.
source_formula below_one(const std::string& v) { return atom(lt(var(v), num(1))); }

struct value_case {
  const char* input;
  source_formula expected;
};

void expect_values(const std::vector<value_case>& cases) {
  for (const value_case& c : cases) {
    SCOPED_TRACE(c.input);
    source_formula got = read(c.input);
    EXPECT_TRUE(got == c.expected) << "read as " << in_lira(got) << ", expected " << in_lira(c.expected);
  }
}

TEST(LiraReader, BuildsTermsWithTheTermConstructors) {
  auto x = var("x"), y = var("y"), z = var("z");
  expect_values({
      {"x + y + z < 1", atom(lt(sum({z, x, y}), num(1)))},
      {"x - 5 >= y", atom(ge(sum({x, neg(num(5))}), y))},
      {"2 * -x <> 3", atom(ne(product({num(2), neg(x)}), num(3)))},
      {"x / 2 / 3 = y", atom(eq(quotient(quotient(x, num(2)), num(3)), y))},
      {"(x + y) * 2 < z", atom(lt(product({sum({x, y}), num(2)}), z))},
      {"-(-x) < 1", atom(lt(x, num(1)))},
      {"--5 < x", atom(lt(neg(num(-5)), x))},
      {"x < -5", atom(lt(x, num(-5)))},
      {"x -(5) < 1", atom(lt(sum({x, neg(num(5))}), num(1)))},
      {"x <= y", atom(le(x, y))},
      {"x > y", atom(gt(x, y))},
      {"x * y * z = 0", atom(eq(product({z, x, y}), num(0)))},
      {"x + (y + z) = 0", atom(eq(sum({x, y, z}), num(0)))},
  });
}

TEST(LiraReader, BuildsFormulasWithTheSmartConstructors) {
  using Formula::mk_and;
  using Formula::mk_not;
  using Formula::mk_or;
  using Formula::mk_xor;
  auto a = below_one("a"), b = below_one("b"), c = below_one("c");
  expect_values({
      {"not not a<1", a},
      {"Exists(x : exists(y : x < y))", source_formula::Exists({"x", "y"}, atom(lt(var("x"), var("y"))))},
      {"forall(x : FORALL(y : x < y))", source_formula::Forall({"x", "y"}, atom(lt(var("x"), var("y"))))},
      {"exists(x : forall(y : x < y))",
       source_formula::Exists({"x"}, source_formula::Forall({"y"}, atom(lt(var("x"), var("y")))))},
      {"a<1 implies b<1 or c<1", mk_or(mk_or(mk_not(a), b), c)},
      {"a<1 or b<1 implies c<1", mk_or(mk_not(mk_or(a, b)), c)},
      {"a<1 xor b<1 and c<1", mk_xor(a, mk_and(b, c))},
      {"a<1 xor b<1 xor c<1", mk_xor(mk_xor(a, b), c)},
      {"a<1 or b<1 xor c<1", mk_or(a, mk_xor(b, c))},
      {"not a<1 and b<1", mk_and(mk_not(a), b)},
      {"exists(x : a<1) and b<1", mk_and(source_formula::Exists({"x"}, a), b)},
      {"(((a<1)))", a},
  });
}

// p, q, r and s stand for operands of the XOR level; each input reads as the
// parenthesised form.
TEST(LiraReader, ImpliesAndOrShareOneLevel) {
  const std::vector<std::pair<const char*, const char*>> readings = {
      {"p<1 or q<1 implies r<1", "(p<1 or q<1) implies r<1"},
      {"p<1 implies q<1 or r<1", "(p<1 implies q<1) or r<1"},
      {"p<1 implies q<1 or r<1 implies s<1", "((p<1 implies q<1) or r<1) implies s<1"},
      {"p<1 implies q<1 implies r<1 or s<1", "p<1 implies ((q<1 implies r<1) or s<1)"},
      {"p<1 or q<1 or r<1", "(p<1 or q<1) or r<1"},
      {"p<1 implies q<1 and r<1", "p<1 implies (q<1 and r<1)"},
      {"p<1 or q<1 xor r<1 and s<1", "p<1 or (q<1 xor (r<1 and s<1))"},
  };
  for (const auto& [input, parenthesised] : readings) {
    SCOPED_TRACE(input);
    EXPECT_TRUE(read(input) == read(parenthesised));
  }
}

TEST(LiraReader, KeywordsInAnyCaseAndIdentifiersAsWritten) {
  auto a = below_one("a"), b = below_one("b");
  EXPECT_TRUE(read("a<1 AnD b<1") == read("a<1 and b<1"));
  EXPECT_TRUE(read("NOT a<1 Or b<1 ImPlIeS a<1 XOR b<1") == read("not a<1 or b<1 implies a<1 xor b<1"));
  EXPECT_TRUE(read("eXiStS(x : a<1)") == source_formula::Exists({"x"}, a));
  // A word that merely begins with a keyword is an identifier, with its case kept.
  expect_values({
      {"exists_1 < ORx", atom(lt(var("exists_1"), var("ORx")))},
      {"X < x", atom(lt(var("X"), var("x")))},
      {"_a9 < notx", atom(lt(var("_a9"), var("notx")))},
  });
  EXPECT_EQ(failure_of("And < 1"), "error while parsing atomic");
  EXPECT_EQ(failure_of("x < FALSE"), "error while parsing expression");
}

TEST(LiraReader, ReadsIntegersExactly) {
  const std::string digits = "123456789012345678901234567890123456789012345678901234567890";
  EXPECT_TRUE(read("x < " + digits) == atom(lt(var("x"), source_expression::Integer(Z::of_string(digits)))));
  EXPECT_TRUE(read("x < -" + digits) ==
              atom(lt(var("x"), source_expression::Integer(Z::of_string("-" + digits)))));
  expect_values({
      {"x < 007", atom(lt(var("x"), num(7)))},
      {"x < -0", atom(lt(var("x"), num(0)))},
  });
}

TEST(LiraReader, SkipsBlanksAndComments) {
  auto a = below_one("a");
  expect_values({
      {"/* before */ a<1 /* after */", a},
      {"\ta\r<\t1 \r\n", a},
      {"a/* inside */<1", a},
      {"/* a /* comments do not nest */ a<1", a},
      {"/***/a<1/* ** / */", a},
  });
  EXPECT_EQ(failure_of("a<1 /* one */ */"), "error while parsing expression");
  EXPECT_EQ(failure_of("a<1 /* not closed"), "lexing: empty token");
  EXPECT_EQ(failure_of("a<1 /* not closed *"), "lexing: empty token");
}

TEST(LiraReader, CountsLineBreaks) {
  struct line_case {
    const char* input;
    int lines_before_formula;
    long column;  // of the formula's start, on the line after the last break
  };
  const std::vector<line_case> cases = {
      {"\na<1", 1, 0},
      {"\r\n  a<1", 1, 2},
      {" \r\r\n\na<1", 2, 0},  // a lone carriage return outside comments is a blank
      {"/*\n\r\n\r*/ a<1", 3, 3},  // inside comments it breaks the line
  };
  for (const line_case& c : cases) {
    SCOPED_TRACE(c.input);
    int before = current_line();
    Parser_helper::extent where = extent_of(c.input);
    EXPECT_EQ(where.first.line, before + c.lines_before_formula);
    EXPECT_EQ(where.first.column, c.column);
    EXPECT_EQ(where.first.file, "*UNKNOWN*");
  }
  // The counter is shared by all inputs and never reset.
  int before = current_line();
  EXPECT_EQ(extent_of("\r a<1\n\n").first.line, before);
  EXPECT_EQ(current_line(), before + 2);
}

TEST(LiraReader, ExtentRunsFromFirstToLastTokenOfTheFormula) {
  Parser_helper::extent where = extent_of("\n  ( x + 10 < y )  /* end */\n");
  // The parentheses around the whole formula are not part of its extent.
  EXPECT_EQ(where.first.offset, 5);
  EXPECT_EQ(where.second.offset, 15);
  EXPECT_EQ(where.first.column, 4);
  EXPECT_EQ(where.second.column, 14);
}

// The failure table of the syntax is pinned by the command-line fixtures; these
// are the bytes that start no token, and the order in which problems are met.
TEST(LiraReader, FailureTexts) {
  const std::vector<std::pair<std::string, const char*>> failures = {
      {std::string("x < 1", 5) + '\0', "lexing: empty token"},
      {"x < 1 \f", "lexing: empty token"},
      {"x < \xc3\xa9", "lexing: empty token"},
      {"x < 1 & y < 1", "lexing: empty token"},
      {"x < [1]", "lexing: empty token"},
      // Tokens are read only as the parser asks for them: a bad byte after a
      // syntax error counts only if the parser reads on to discard tokens.
      {"x y z w !", "lexing: empty token"},
      {"x < 1 ) !", "error while parsing expression"},
      {"x < 1 + ) !", "error while parsing expression"},
  };
  for (const auto& [input, text] : failures) {
    SCOPED_TRACE(input);
    EXPECT_EQ(failure_of(input), text);
  }
}

TEST(LiraReader, ReadsEachStreamWithAFreshScanner) {
  EXPECT_EQ(failure_of("x < 1 /* not closed"), "lexing: empty token");
  EXPECT_TRUE(read("a<1") == below_one("a"));
  EXPECT_EQ(failure_of("x < 1 and"), "error while parsing atomic");
  EXPECT_TRUE(read("a<1") == below_one("a"));
}

// The parser keeps its own stack, so nesting depth is bounded by the nesting limit
// alone (100,000 without a memory limit).
TEST(LiraReader, ReadsDeepNestingWithoutRecursion) {
  const int depth = 100000;
  std::string parens = std::string(depth, '(') + "a<1" + std::string(depth, ')');
  EXPECT_TRUE(read(parens) == below_one("a"));

  std::string quotients;
  for (int i = 0; i < depth; ++i) quotients += "x/(";
  quotients += "x" + std::string(depth, ')') + " < 1";
  EXPECT_EQ(read(quotients).atom().left().kind(), Formula::Term_kind::Quotient);

  std::string quantifiers;
  for (int i = 0; i < depth; ++i) quantifiers += i % 2 ? "forall(x : not " : "exists(x : not ";
  quantifiers += "a<1" + std::string(depth, ')');
  EXPECT_TRUE(read(quantifiers).is(Formula::Kind::Exists));
}

}  // namespace
