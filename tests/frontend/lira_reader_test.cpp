// The LIRA reader: the values it builds, the levels of its connectives, its
// lexical rules, the positions it keeps and the texts of its failures.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "frontend/formula_lira.hpp"
#include "frontend/lira_chains.hpp"
#include "frontend/lira_reader.hpp"
#include "tests/support/builders.hpp"
#include "tests/support/test_helpers.hpp"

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

std::string in_lira(const source_formula& f) { return test_helpers::printed_by(Formula_lira::lira_printer, f); }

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

// Random draws for the chain tests, with a fixed seed.
class draws {
 public:
  explicit draws(unsigned seed) : engine_(seed) {}
  int below(int n) { return static_cast<int>(engine_() % static_cast<unsigned>(n)); }
  bool coin() { return below(2) == 0; }

 private:
  std::mt19937 engine_;
};

// Formulas of every shape a chain may meet: few distinct atoms (so duplicates),
// the constants, quantifiers, negations, nodes built by the smart constructors and
// raw nodes that the smart constructors never build (nested And in And, And []
// inside an Or, one-operand Xor).
source_formula random_operand(draws& d, int depth) {
  using F = source_formula;
  auto operands = [&](int most) {
    F::list l;
    for (int n = d.below(most + 1); n > 0; --n) l.push_back(random_operand(d, depth - 1));
    return l;
  };
  switch (depth <= 0 ? d.below(5) : d.below(10)) {
    case 0:
    case 1:
    case 2:
      return below_one(std::string(1, static_cast<char>('a' + d.below(3))));
    case 3:
      return F::True();
    case 4:
      return F::False();
    case 5:
      return Formula::mk_exists("x", random_operand(d, depth - 1));
    case 6:
      return Formula::mk_not(random_operand(d, depth - 1));
    case 7: {
      F a = random_operand(d, depth - 1), b = random_operand(d, depth - 1);
      int which = d.below(3);
      return which == 0 ? Formula::mk_and(a, b) : which == 1 ? Formula::mk_or(a, b) : Formula::mk_xor(a, b);
    }
    default: {
      int which = d.below(3);
      return which == 0 ? F::And(operands(3)) : which == 1 ? F::Or(operands(3)) : F::Xor(operands(3));
    }
  }
}

template <class Chain>
source_formula chain_of(const std::vector<source_formula>& operands) {
  Chain chain(operands.front());
  for (std::size_t i = 1; i < operands.size(); ++i) chain.add(operands[i]);
  return std::move(chain).build();
}

source_formula left_fold(const std::vector<source_formula>& operands,
                         source_formula (*combine)(const source_formula&, const source_formula&)) {
  source_formula value = operands.front();
  for (std::size_t i = 1; i < operands.size(); ++i) value = combine(value, operands[i]);
  return value;
}

TEST(LiraChains, ConnectiveChainsGiveTheLeftFoldOfTheSmartConstructors) {
  draws d(14);
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<source_formula> operands;
    for (int n = 1 + d.below(9); n > 0; --n) {
      // Reuse an earlier operand now and then: equal neighbours and whole-chain duplicates.
      bool repeat = !operands.empty() && d.below(4) == 0;
      operands.push_back(repeat ? operands[d.below(static_cast<int>(operands.size()))] : random_operand(d, 2));
    }
    SCOPED_TRACE(trial);
    EXPECT_TRUE(chain_of<Lira_chains::and_chain>(operands) == left_fold(operands, Formula::mk_and));
    EXPECT_TRUE(chain_of<Lira_chains::or_chain>(operands) == left_fold(operands, Formula::mk_or));
    EXPECT_TRUE(chain_of<Lira_chains::xor_chain>(operands) == left_fold(operands, Formula::mk_xor));
  }
}

source_expression random_term(draws& d, int depth) {
  using T = source_expression;
  auto operands = [&]() {
    T::list l;
    for (int n = d.below(4); n > 0; --n) l.push_back(random_term(d, depth - 1));
    return l;
  };
  switch (depth <= 0 ? d.below(2) : d.below(7)) {
    case 0:
      return var(std::string(1, static_cast<char>('x' + d.below(3))));
    case 1:
      return num(d.below(3));
    case 2:
      return neg(random_term(d, depth - 1));
    case 3:
      return sum(operands());
    case 4:
      return product(operands());
    case 5:
      return quotient(random_term(d, depth - 1), num(2));
    default:
      return Formula::mk_sum(random_term(d, depth - 1), random_term(d, depth - 1));
  }
}

TEST(LiraChains, TermChainsGiveTheLeftFoldOfTheTermConstructors) {
  draws d(41);
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<source_expression> operands;
    for (int n = 1 + d.below(9); n > 0; --n) operands.push_back(random_term(d, 2));
    Lira_chains::sum_chain sums(operands.front());
    Lira_chains::product_chain products(operands.front());
    source_expression folded_sum = operands.front(), folded_product = operands.front();
    for (std::size_t i = 1; i < operands.size(); ++i) {
      sums.add(operands[i]);
      products.add(operands[i]);
      folded_sum = Formula::mk_sum(folded_sum, operands[i]);
      folded_product = Formula::mk_product(folded_product, operands[i]);
    }
    SCOPED_TRACE(trial);
    EXPECT_EQ(Formula::compare(std::move(sums).build(), folded_sum), 0);
    EXPECT_EQ(Formula::compare(std::move(products).build(), folded_product), 0);
  }
}

// A random LIRA text of every level of the grammar, with the value that the
// two-operand smart constructors give it, folded from the left.
class random_lira_text {
 public:
  explicit random_lira_text(unsigned seed) : d_(seed) {}

  struct text_and_value {
    std::string text;
    source_formula value;
  };

  // An implication's right operand is an XOR level: a disjunction there would be
  // read as the left operand of an OR (the reader's rule for p IMPLIES q OR r).
  text_and_value proposition(int depth) {
    text_and_value left = disjunction(depth);
    if (depth <= 0 || d_.below(4) != 0) return left;
    text_and_value right = xor_level(depth);
    return {left.text + " implies " + right.text, Formula::mk_or(Formula::mk_not(left.value), right.value)};
  }

 private:
  using level = std::function<text_and_value(int)>;

  // first OP operand OP operand ..., at least `least` operands after the first,
  // folded from the left.
  text_and_value chain(int depth, text_and_value first, const level& operand, const std::string& op,
                       source_formula (*combine)(const source_formula&, const source_formula&), int least = 0) {
    for (int n = least + d_.below(3); n > 0; --n) {
      text_and_value next = operand(depth);
      first = {first.text + op + next.text, combine(first.value, next.value)};
    }
    return first;
  }

  // A disjunction that starts with an implication has at least one OR: a bare
  // implication is no disjunction (p IMPLIES q IMPLIES r does not parse).
  text_and_value disjunction(int depth) {
    level operand = [this](int k) { return xor_level(k); };
    if (depth > 0 && d_.below(3) == 0) return chain(depth, proposition(depth - 1), operand, " or ", Formula::mk_or, 1);
    return chain(depth, xor_level(depth), operand, " or ", Formula::mk_or);
  }
  text_and_value xor_level(int depth) {
    return chain(depth, conjunction(depth), [this](int k) { return conjunction(k); }, " xor ", Formula::mk_xor);
  }
  text_and_value conjunction(int depth) {
    return chain(depth, unary(depth), [this](int k) { return unary(k); }, " and ", Formula::mk_and);
  }
  text_and_value unary(int depth) {
    switch (depth <= 0 ? 0 : d_.below(6)) {
      case 1: {
        text_and_value inner = unary(depth - 1);
        return {"not " + inner.text, Formula::mk_not(inner.value)};
      }
      case 2: {
        text_and_value body = proposition(depth - 1);
        return {"exists(x : " + body.text + ")", Formula::mk_exists("x", body.value)};
      }
      case 3: {
        text_and_value inner = proposition(depth - 1);
        return {"(" + inner.text + ")", inner.value};
      }
      default: {
        auto [left_text, left] = expression(depth - 1);
        auto [right_text, right] = expression(0);
        return {left_text + " < " + right_text, atom(lt(left, right))};
      }
    }
  }

  using text_and_term = std::pair<std::string, source_expression>;
  // One of the two operators of a term level, with the value it builds.
  struct term_operator {
    const char* text;
    std::function<source_expression(const source_expression&, const source_expression&)> build;
  };

  // operand OP operand OP ..., each OP drawn from the two, folded from the left.
  text_and_term term_chain(int depth, text_and_term (random_lira_text::*operand)(int), const term_operator& one,
                           const term_operator& other) {
    auto [text, value] = (this->*operand)(depth);
    for (int n = d_.below(3); n > 0; --n) {
      auto [next_text, next] = (this->*operand)(depth);
      const term_operator& op = d_.coin() ? one : other;
      text += op.text + next_text;
      value = op.build(value, next);
    }
    return {text, value};
  }

  text_and_term expression(int depth) {
    return term_chain(depth, &random_lira_text::product_level, {" + ", Formula::mk_sum},
                      {" - ", [](const auto& a, const auto& b) { return Formula::mk_sum(a, Formula::mk_neg(b)); }});
  }
  text_and_term product_level(int depth) {
    return term_chain(depth, &random_lira_text::signed_factor, {" * ", Formula::mk_product},
                      {" / ", [](const auto& a, const auto& b) { return source_expression::Quotient(a, b); }});
  }
  text_and_term signed_factor(int depth) {
    auto [text, value] = factor(depth);
    if (d_.below(4) != 0) return {text, value};
    return {"- " + text, Formula::mk_neg(value)};
  }
  text_and_term factor(int depth) {
    switch (depth <= 0 ? d_.below(2) : d_.below(3)) {
      case 0: {
        std::string name(1, static_cast<char>('x' + d_.below(3)));
        return {name, var(name)};
      }
      case 1: {
        int value = d_.below(4) - 1;
        return {std::to_string(value), num(value)};
      }
      default: {
        auto [text, value] = expression(depth - 1);
        return {"(" + text + ")", value};
      }
    }
  }

  draws d_;
};

TEST(LiraReader, ChainsReadAsTheLeftFoldOfTheSmartConstructors) {
  random_lira_text texts(7);
  for (int trial = 0; trial < 1000; ++trial) {
    random_lira_text::text_and_value expected = texts.proposition(2);
    SCOPED_TRACE(expected.text);
    source_formula got = read(expected.text);
    EXPECT_TRUE(got == expected.value) << "read as " << in_lira(got) << ", expected " << in_lira(expected.value);
  }
}

// 200,000 operands: the chains are built in linear time (a quadratic build took
// minutes here).
TEST(LiraReader, ReadsLongFlatChains) {
  const int length = 200000;
  std::string sum_text = "x0", conjunction_text = "x0 < 0";
  for (int i = 1; i < length; ++i) {
    sum_text += " + x" + std::to_string(i);
    conjunction_text += " and x" + std::to_string(i) + " < 0";
  }
  source_formula read_sum = read(sum_text + " < 1");
  ASSERT_EQ(read_sum.atom().left().operands().size(), static_cast<std::size_t>(length));
  EXPECT_EQ(read_sum.atom().left().operands().front().name(), "x" + std::to_string(length - 1));
  EXPECT_EQ(read(conjunction_text).operands().size(), static_cast<std::size_t>(length));
}

}  // namespace
