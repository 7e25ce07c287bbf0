/*
 * Tests the reader for the bracketed syntax, Formula_parser::proposition_eof, and its lexer,
 * Formula_lexer::normal_token. Whole texts are read into trees and compared with trees built by
 * the test builders, while the lexer is driven directly to check token kinds, payloads, extents
 * and its behaviour at end of input. Failures are compared through their report texts: grammar
 * errors report Parsing.Parse_error and bad bytes report the lexing Failure. Further cases cover
 * the nesting limit, long flat lists and a stream that cannot be read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/formula_parser.hpp"
#include "core/stack_budget.hpp"
#include "frontend/formula_reader.hpp"
#include "frontend/lexing_buffer.hpp"
#include "frontend/parsing.hpp"
#include "tests/core/debug_print.hpp"
#include "tests/support/builders.hpp"
#include "tests/support/test_helpers.hpp"

using namespace Formula;
using namespace test_builders;
using F = source_formula;

namespace {

// Keeps only the tree and drops the extent that proposition_eof also returns.
source_formula read(const std::string& text) {
  std::istringstream in(text);
  return Formula_parser::proposition_eof(in).first;
}

using kind = Formula_parser::parser::symbol_kind;

// names.at throws std::out_of_range for a kind missing from the map, so a token kind the table
// does not list makes the test fail with an exception rather than print a wrong name.
std::string token_name(kind::symbol_kind_type k) {
  static const std::map<kind::symbol_kind_type, std::string> names = {
      {kind::S_YYEOF, "Lex_EOF"},
      {kind::S_Lex_u_identifier, "Lex_u_identifier"},
      {kind::S_Lex_l_identifier, "Lex_l_identifier"},
      {kind::S_Lex_lparen, "Lex_lparen"},
      {kind::S_Lex_rparen, "Lex_rparen"},
      {kind::S_Lex_lbracket, "Lex_lbracket"},
      {kind::S_Lex_rbracket, "Lex_rbracket"},
      {kind::S_Lex_lbrace, "Lex_lbrace"},
      {kind::S_Lex_rbrace, "Lex_rbrace"},
      {kind::S_Lex_exists, "Lex_exists"},
      {kind::S_Lex_forall, "Lex_forall"},
      {kind::S_Lex_and, "Lex_and"},
      {kind::S_Lex_or, "Lex_or"},
      {kind::S_Lex_comma, "Lex_comma"},
      {kind::S_Lex_plus, "Lex_plus"},
      {kind::S_Lex_minus, "Lex_minus"},
      {kind::S_Lex_multiply, "Lex_multiply"},
      {kind::S_Lex_divide, "Lex_divide"},
      {kind::S_Lex_kw_plus, "Lex_kw_plus"},
      {kind::S_Lex_kw_times, "Lex_kw_times"},
      {kind::S_Lex_kw_divide, "Lex_kw_divide"},
      {kind::S_Lex_kw_neg, "Lex_kw_neg"},
      {kind::S_Lex_kw_and, "Lex_kw_and"},
      {kind::S_Lex_kw_or, "Lex_kw_or"},
      {kind::S_Lex_kw_xor, "Lex_kw_xor"},
      {kind::S_Lex_kw_iff, "Lex_kw_iff"},
      {kind::S_Lex_kw_not, "Lex_kw_not"},
      {kind::S_Lex_kw_implies, "Lex_kw_implies"},
      {kind::S_Lex_kw_if, "Lex_kw_if"},
      {kind::S_Lex_integer, "Lex_integer"},
      {kind::S_Lex_less, "Lex_less"},
      {kind::S_Lex_greater, "Lex_greater"},
      {kind::S_Lex_less_equal, "Lex_less_equal"},
      {kind::S_Lex_greater_equal, "Lex_greater_equal"},
      {kind::S_Lex_equal, "Lex_equal"},
      {kind::S_Lex_not_equal, "Lex_not_equal"},
      {kind::S_Lex_not, "Lex_not"},
      {kind::S_Lex_true, "Lex_true"},
      {kind::S_Lex_false, "Lex_false"},
  };
  return names.at(k);
}

// The token names of the whole input, up to and including the end of input, each
// followed by its payload in parentheses.
std::string tokens_of(const std::string& text) {
  std::istringstream in(text);
  Formula_lexer::lexing_buffer lexbuf(in);
  std::string out;
  // Ends only when the lexer returns S_YYEOF, so the dump always finishes with Lex_EOF.
  for (;;) {
    auto token = Formula_lexer::normal_token(lexbuf);
    if (!out.empty()) out += ' ';
    out += token_name(token.kind());
    if (token.kind() == kind::S_Lex_u_identifier || token.kind() == kind::S_Lex_l_identifier)
      out += "(" + token.value.as<std::string>() + ")";
    // Integers are printed from their Z value, so leading zeros are gone ("007" prints as 7).
    if (token.kind() == kind::S_Lex_integer) out += "(" + Z::to_string(token.value.as<Z>()) + ")";
    if (token.kind() == kind::S_YYEOF) return out;
  }
}

// Upper-case names read as propositions and lower-case names as term variables, as the cases below
// rely on.
const source_formula A = prop("A"), B = prop("B"), C = prop("C"), D = prop("D"), E = prop("E");
const source_expression x = var("x"), y = var("y"), z = var("z");

struct reading {
  std::string text;
  source_formula tree;
};

// Runs of the same infix connective become one flat node ("A || B || C && D && E" gives an Or of
// three), but explicit parentheses and bracket forms keep their own node. Implies is rewritten as
// Or(Not A, B). Capitalised words that are not exact keywords (AND, TRUE, Exist) are propositions,
// and lower-case keyword-like words are variables.
TEST(MathReader, BooleanStructure) {
  const reading cases[] = {
      {"A || B && C", F::Or({A, F::And({B, C})})},
      {"A && B || C", F::Or({F::And({A, B}), C})},
      {"A || B || C && D && E", F::Or({A, B, F::And({C, D, E})})},
      {"(A || B) || C", F::Or({F::Or({A, B}), C})},
      {"And[A && B, C]", F::And({F::And({A, B}), C})},
      {"!A && B", F::And({F::Not(A), B})},
      {"! x > 0", F::Not(atom(gt(x, num(0))))},
      {"!!A", F::Not(F::Not(A))},
      {"Implies[A, B]", F::Or({F::Not(A), B})},
      {"True && False", F::And({F::True(), F::False()})},
      {"Xor[A]", F::Xor({A})},
      {"Or[A, Or[B, C]]", F::Or({A, F::Or({B, C})})},
      {"Not[A]", F::Not(A)},
      {"If[x > 0, A, B]", F::Ite(atom(gt(x, num(0))), A, B)},
      {"Exists[x, Exists[y, x > y]]", F::Exists({"x"}, F::Exists({"y"}, atom(gt(x, y))))},
      {"ForAll[{x, y}, A]", F::Forall({"x", "y"}, A)},
      {"Forall[x, A]", F::Forall({"x"}, A)},
      {"Exists[{}, A]", F::Exists({}, A)},
      {"Exists[x, A] && B", F::And({F::Exists({"x"}, A), B})},
      {"AND || TRUE || Exist", F::Or({prop("AND"), prop("TRUE"), prop("Exist")})},
      {"exists < true", atom(lt(var("exists"), var("true")))},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.text), c.tree) << c.text;
}

// Subtraction reads as a sum with a negated operand, and juxtaposition is multiplication ("2 x
// y"). A leading minus on a literal gives neg(num(2)) rather than a negative integer. Unary plus
// adds nothing, division is binary and left-nested, and the one-operand Plus[x] and Times[x] keep
// their node.
TEST(MathReader, Terms) {
  const reading cases[] = {
      {"x - y + z > 0", atom(gt(sum({x, neg(y), z}), num(0)))},
      {"x - -y > 0", atom(gt(sum({x, neg(neg(y))}), num(0)))},
      {"x - (y - z) > 0", atom(gt(sum({x, neg(sum({y, neg(z)}))}), num(0)))},
      {"2 -x > 0", atom(gt(sum({num(2), neg(x)}), num(0)))},
      {"2 x y > 0", atom(gt(product({num(2), x, y}), num(0)))},
      {"x y * 2 > 0", atom(gt(product({x, y, num(2)}), num(0)))},
      {"2 (x + y) > 0", atom(gt(product({num(2), sum({x, y})}), num(0)))},
      {"2 * -x > 0", atom(gt(product({num(2), neg(x)}), num(0)))},
      {"-2 x > 0", atom(gt(product({neg(num(2)), x}), num(0)))},
      {"2x > 0", atom(gt(product({num(2), x}), num(0)))},
      {"x / y / z > 0", atom(gt(quotient(quotient(x, y), z), num(0)))},
      {"x * y / 2 > 0", atom(gt(quotient(product({x, y}), num(2)), num(0)))},
      {"x / -y > 0", atom(gt(quotient(x, neg(y)), num(0)))},
      {"-(-x) > 0", atom(gt(neg(neg(x)), num(0)))},
      {"+x > 0", atom(gt(x, num(0)))},
      {"x > -1", atom(gt(x, neg(num(1))))},
      {"Plus[x] > Times[x]", atom(gt(sum({x}), product({x})))},
      {"Plus[x, 1, y] == Times[2, y]", atom(eq(sum({x, num(1), y}), product({num(2), y})))},
      {"Neg[x] != Divide[x, 2]", atom(ne(neg(x), quotient(x, num(2))))},
      {"x <= 007", atom(le(x, num(7)))},
      {"x >= y", atom(ge(x, y))},
      {"x < y", atom(lt(x, y))},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.text), c.tree) << c.text;
}

// Parentheses may wrap the whole atom or just a term, and they add no node.
TEST(MathReader, ParenthesesAroundFormulaOrTerm) {
  const source_formula expected = atom(gt(sum({x, num(1)}), num(0)));
  for (const char* text : {"(x + 1 > 0)", "((x + 1) > 0)", "(x + 1) > 0"}) EXPECT_EQ(read(text), expected) << text;
}

// Forty digits is beyond any machine integer, so the value only matches if it is read exactly into
// Z.
TEST(MathReader, IntegersOfAnyLength) {
  const std::string digits = "1234567890123456789012345678901234567890";
  EXPECT_EQ(read("x < " + digits), atom(lt(x, source_expression::Integer(Z::of_string(digits)))));
}

// Each text is refused by the grammar, not the lexer. Comparisons do not chain, and a bare term is
// no formula. After a division no further multiplication follows ("x / y * 2", "x / 2 y"), a
// doubled leading minus is refused while "x - -y" reads, empty Plus[] and And[] are refused, bound
// variables must be lower case, and nothing may follow the formula.
TEST(MathReader, SyntaxErrors) {
  const char* const cases[] = {
      "",          "  (* only a comment *)  ", "A B",          "Divide[1, 2, 3] > 0",
      "Not[A, B]", "If[A, B]",                 "Iff[A, B]",    "x < y < z",
      "x == y == z", "x",                      "x / y * 2 > 0", "x / 2 y > 0",
      "x / y z > 0", "- -x > 0",               "x + (1 > 0)",  "Plus[] > 0",
      "And[]",     "Exists[{x,}, A]",          "Exists[X, A]", "Exists[{X}, A]",
      "A &&",      "(A",                       "A)",           "x > 0 A",
  };
  for (const char* text : cases) EXPECT_EQ(test_helpers::error_report_of([&] { read(text); }), "Parsing.Parse_error") << text;
}

// Every byte or sequence that starts no token gives the same Failure: underscores, a single =, &
// or |, decimals, ';', control characters, non-ASCII bytes and comments never closed.
TEST(MathReader, LexicalErrors) {
  const char* const cases[] = {
      "x_1 > 0", "x = y", "A & B", "A | B", "x > 0.5", "A;", "x === y", "x !== y", "A &&& B",
      "\f", "\v", "A\x01", "\xc3\xa9", "A (* open comment", "A (* (* *",
  };
  for (const char* text : cases)
    EXPECT_EQ(test_helpers::error_report_of([&] { read(text); }), "Failure(\"lexing: empty token\")") << text;
}

// Comments do not nest: in "(* x (* y *) B *) C" the first "*)" closes the comment, so B, * and )
// are read as tokens. "<>" is two tokens, "-5" is a minus and an integer, and ForAll and Forall
// give the same token.
TEST(MathReader, Tokens) {
  struct token_case {
    std::string text, tokens;
  };
  const token_case cases[] = {
      {"", "Lex_EOF"},
      {"2x", "Lex_integer(2) Lex_l_identifier(x) Lex_EOF"},
      {"AND TRUE Exist exists true", "Lex_u_identifier(AND) Lex_u_identifier(TRUE) Lex_u_identifier(Exist) "
                                     "Lex_l_identifier(exists) Lex_l_identifier(true) Lex_EOF"},
      {"007 -5", "Lex_integer(7) Lex_minus Lex_integer(5) Lex_EOF"},
      {"<> <= >= == != ! && ||", "Lex_less Lex_greater Lex_less_equal Lex_greater_equal Lex_equal Lex_not_equal "
                                 "Lex_not Lex_and Lex_or Lex_EOF"},
      {"( ) [ ] { } , + - * /", "Lex_lparen Lex_rparen Lex_lbracket Lex_rbracket Lex_lbrace Lex_rbrace Lex_comma "
                                "Lex_plus Lex_minus Lex_multiply Lex_divide Lex_EOF"},
      {"And Divide Exists False ForAll Forall If Iff Implies Neg Not Or Plus Times True Xor",
       "Lex_kw_and Lex_kw_divide Lex_exists Lex_false Lex_forall Lex_forall Lex_kw_if Lex_kw_iff Lex_kw_implies "
       "Lex_kw_neg Lex_kw_not Lex_kw_or Lex_kw_plus Lex_kw_times Lex_true Lex_kw_xor Lex_EOF"},
      {"A (* x (* y *) B *) C", "Lex_u_identifier(A) Lex_u_identifier(B) Lex_multiply Lex_rparen "
                                "Lex_u_identifier(C) Lex_EOF"},
      {"(*) A *) B", "Lex_u_identifier(B) Lex_EOF"},
      {"(**)A(***)B", "Lex_u_identifier(A) Lex_u_identifier(B) Lex_EOF"},
      {"a\tb\r\nc\rd\n", "Lex_l_identifier(a) Lex_l_identifier(b) Lex_l_identifier(c) Lex_l_identifier(d) Lex_EOF"},
      {"x1y2 B3c", "Lex_l_identifier(x1y2) Lex_u_identifier(B3c) Lex_EOF"},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST(MathReader, EndOfInputRepeats) {
  std::istringstream in("A");
  Formula_lexer::lexing_buffer lexbuf(in);
  EXPECT_EQ(Formula_lexer::normal_token(lexbuf).kind(), kind::S_Lex_u_identifier);
  // Once the input is used up, each further call returns end of input again.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Formula_lexer::normal_token(lexbuf).kind(), kind::S_YYEOF);
}

// Lines are counted across inputs (the counter is never reset), so lines are
// checked relative to the first token's line.
TEST(MathReader, Extents) {
  std::istringstream in("ab (* \r *)\r\n  cde\rf\n");
  Formula_lexer::lexing_buffer lexbuf(in);
  const auto first = Formula_lexer::normal_token(lexbuf).location;
  const auto second = Formula_lexer::normal_token(lexbuf).location;
  const auto third = Formula_lexer::normal_token(lexbuf).location;
  // Tracing the input: "ab" spans offsets 0 to 2 with the end exclusive. The comment's lone CR and
  // the CR LF that closes at offset 11 make two line breaks, so "cde" starts at offset 14, column
  // 2, and ends at 17. The CR at 17 is a blank, so "f" at 18 is still column 18 - 12 = 6. The LF
  // at 19 starts a new line, putting end of input at offset 20, column 0.
  EXPECT_EQ(first.first.offset, 0);
  EXPECT_EQ(first.second.offset, 2);
  EXPECT_EQ(first.first.file, "*UNKNOWN*");
  // The lone carriage return inside the comment and the CR LF pair are both line breaks.
  EXPECT_EQ(second.first.line, first.first.line + 2);
  EXPECT_EQ(second.first.offset, 14);
  EXPECT_EQ(second.first.column, 2);
  EXPECT_EQ(second.second.offset, 17);
  EXPECT_EQ(second.second.column, 5);
  // A lone carriage return outside a comment is a blank.
  EXPECT_EQ(third.first.line, second.first.line);
  EXPECT_EQ(third.first.column, 6);
  const auto end = Formula_lexer::normal_token(lexbuf).location;
  EXPECT_EQ(end.first.line, third.first.line + 1);
  EXPECT_EQ(end.first.offset, 20);
  EXPECT_EQ(end.first.column, 0);
}

TEST(MathReader, FormulaExtentLeavesOutTrailingBlanks) {
  std::istringstream in("  (A && B)  \n");
  const auto [formula, extent] = Formula_parser::proposition_eof(in);
  EXPECT_EQ(formula, F::And({A, B}));
  // "(A && B)" runs from offset 2 to the ")" at 9, so the end offset 10 is exclusive and the
  // trailing blanks and line break lie outside the extent.
  EXPECT_EQ(extent.first.offset, 2);
  EXPECT_EQ(extent.second.offset, 10);
}

// The reader keeps no recursion of its own: very deep inputs are read on a normal
// stack and their trees released without trouble. Brackets and runs of negations
// nest up to the nesting limit; one more is refused while reading.
TEST(MathReader, DeepNestingIsReadIteratively) {
  const std::size_t depth = 150000;
  const std::size_t limit = Stack_budget::max_nesting_depth();
  const source_formula negations = read(std::string(limit, '!') + "A");
  // limit negations around A give a depth of limit + 1, because the proposition is one level of
  // its own; one more negation is refused.
  EXPECT_EQ(nesting_depth(negations), limit + 1);
  EXPECT_EQ(test_helpers::error_report_of([&] { read(std::string(limit + 1, '!') + "A"); }),
            "Failure(\"formula nested too deeply\")");
  // Parentheses around a term build no node, so limit of them still give the plain atom, and limit
  // + 1 of them are refused.
  const source_formula parentheses = read(std::string(limit, '(') + "x" + std::string(limit, ')') + "> 0");
  EXPECT_EQ(parentheses, atom(gt(x, num(0))));
  EXPECT_EQ(test_helpers::error_report_of([&] { read(std::string(limit + 1, '(') + "x" + std::string(limit + 1, ')') + "> 0"); }),
            "Failure(\"formula nested too deeply\")");
  // Left-nested quotients are a separate case from brackets and negations, and 150,000 of them are
  // read and released here.
  const std::string quotients = "x" + [&] {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i) s += "/2";
    return s;
  }() + " > 0";
  EXPECT_EQ(nesting_depth(read(quotients)), depth + 2);
}

TEST(MathReader, LongListsStayFlat) {
  std::string text = "A";
  // 100,000 appended "|| A" give one Or of 100,001 operands, with duplicates kept.
  for (int i = 0; i < 100000; ++i) text += " || A";
  const source_formula f = read(text);
  ASSERT_TRUE(f.is(Kind::Or));
  EXPECT_EQ(f.operands().size(), 100001u);
}

TEST(MathReader, UnreadableStreamIsASystemError) {
  // Opening the directory succeeds, but reading from it fails, and the reader reports that as a
  // Sys_error carrying the system's message.
  std::ifstream directory("/");
  ASSERT_TRUE(directory.is_open());
  EXPECT_EQ(test_helpers::error_report_of([&] { Formula_parser::proposition_eof(directory); }), "Sys_error(\"Is a directory\")");
}

}  // namespace
