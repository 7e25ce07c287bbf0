// The SMT-LIB reader: tokens, the formulas built from benchmarks, the header lines
// and the moments they are written, the rejected constructs, syntax errors and
// inputs that end early, and the real benchmarks of the shared data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.hpp"
#include "core/stack_budget.hpp"
#include "frontend/smtlib.hpp"
#include "frontend/smtlib_parser.hpp"
#include "frontend/smtlib_tokens.hpp"
#include "tests/core/debug_print.hpp"
#include "tests/support/builders.hpp"

namespace {

using namespace test_builders;
using Formula::source_formula;
using Smtlib_tokenizer::token_kind;

using token_list = std::vector<std::pair<token_kind, std::string>>;

// Initialises the tokenizer and the reader before every test, so each test starts from their
// initialised state.
class SmtlibReader : public ::testing::Test {
 protected:
  void SetUp() override {
    Smtlib_tokenizer::init();
    Smtlib::init();
  }
};

// Every token of the text, up to the failure at its end, which must be the
// tokenizer's "lexing: empty token".
token_list tokens_of(const std::string& text) {
  // The tokenizer reports the end of the input by throwing rather than by returning an end token.
  // The loop therefore runs until that Failure, and the catch checks that it is the expected
  // end-of-input text.
  std::istringstream in(text);
  Smtlib_tokenizer::lexer_buffer buffer(in);
  token_list tokens;
  try {
    for (;;) {
      Smtlib_tokenizer::token_value t = Smtlib_tokenizer::token(buffer);
      tokens.emplace_back(t.kind, t.text);
    }
  } catch (const Failure& end) {
    EXPECT_EQ(end.text(), "lexing: empty token");
  }
  return tokens;
}

// The outcome of one read. formula is empty when the input gave no :formula. It holds whatever the
// reader stored, even when error is set.
struct read_result {
  std::optional<source_formula> formula;
  std::string output;  // what the reader wrote on standard output
  std::string error;   // the fatal report's text of the error that ended the read, if any
};

// Redirects std::cout into a string stream while parsing, so the "Logic name" and "Benchmark name"
// lines can be compared. An Error ends the read and its report is kept. The original buffer is
// restored after the catch, before the stored formula is fetched.
read_result read_benchmark(std::istream& in) {
  std::ostringstream output;
  std::streambuf* const saved = std::cout.rdbuf(output.rdbuf());
  read_result result;
  // Clears the formula left by an earlier read. Without this, a benchmark with no :formula would
  // return the previous test's formula.
  Smtlib::clear_benchmark_formula();
  try {
    Smtlib_tokenizer::lexer_buffer buffer(in);
    Smtlib_parser::benchmark(Smtlib_tokenizer::token, buffer);
  } catch (const Error& e) {
    result.error = e.report();
  }
  std::cout.rdbuf(saved);
  // Fetched even after an error, which shows what a failed read leaves behind.
  result.formula = Smtlib::benchmark_formula();
  result.output = output.str();
  return result;
}

// Convenience overload that reads from an in-memory copy of the text.
read_result read_benchmark(const std::string& text) {
  std::istringstream in(text);
  return read_benchmark(in);
}

// The formula of "(benchmark b :formula TEXT)".
source_formula formula_of(const std::string& text) {
  // Wraps TEXT in a minimal benchmark named b and expects no error and only the name line. On
  // failure it returns False, so the caller's comparison fails with a message instead of
  // dereferencing an empty optional.
  read_result r = read_benchmark("(benchmark b :formula " + text + ")");
  EXPECT_EQ(r.error, "") << text;
  EXPECT_EQ(r.output, "Benchmark name: b\n") << text;
  return r.formula.value_or(source_formula::False());
}

// The reader turns a bare propositional name into the atom name > 0, as the "p" and "$g" cases
// below show.
source_formula p_atom(const std::string& name) { return atom(gt(var(name), num(0))); }

// ---------------------------------------------------------------- tokenizer

TEST_F(SmtlibReader, TokenizesByLongestMatchAndFirstRule) {
  // Longest match wins: "<=" is one LEQ and ">=" one GEQ, while "=>" is EQUAL then GT. Keywords
  // are case-sensitive, so "AND" is an identifier. A character no rule accepts gives one LEXERROR,
  // and reading resumes after it. This is why "_x", "1.5", "?1" and a lone "$" or "?" split as
  // shown. Strings and user data carry no text. An unclosed string or brace fails at its opening
  // character. A comment runs to a line feed, not to a carriage return.
  const std::vector<std::pair<std::string, token_list>> cases = {
      {"<= < = =>", {{token_kind::LEQ, ""}, {token_kind::LT, ""}, {token_kind::EQUAL, ""},
                     {token_kind::EQUAL, ""}, {token_kind::GT, ""}}},
      {">= >", {{token_kind::GEQ, ""}, {token_kind::GT, ""}}},
      {"()+-~*/", {{token_kind::OPEN_PAR, ""}, {token_kind::CLOSE_PAR, ""}, {token_kind::PLUS, ""},
                   {token_kind::MINUS, ""}, {token_kind::OPPOSITE, ""}, {token_kind::TIMES, ""},
                   {token_kind::DIVIDE, ""}}},
      {"and AND True", {{token_kind::AND, ""}, {token_kind::IDENT, "AND"}, {token_kind::IDENT, "True"}}},
      {"x.1'_y", {{token_kind::IDENT, "x.1'_y"}}},
      {"_x", {{token_kind::LEXERROR, ""}, {token_kind::IDENT, "x"}}},
      {"x-1", {{token_kind::IDENT, "x"}, {token_kind::MINUS, ""}, {token_kind::NUMBER, "1"}}},
      {"12ab 007", {{token_kind::NUMBER, "12"}, {token_kind::IDENT, "ab"}, {token_kind::NUMBER, "007"}}},
      {"1.5", {{token_kind::NUMBER, "1"}, {token_kind::LEXERROR, ""}, {token_kind::NUMBER, "5"}}},
      {"?x1 $p ?1", {{token_kind::VAR, "?x1"}, {token_kind::FVAR, "$p"}, {token_kind::LEXERROR, ""},
                     {token_kind::NUMBER, "1"}}},
      {"$ ?", {{token_kind::LEXERROR, ""}, {token_kind::LEXERROR, ""}}},
      {":logic :Logic :source : x", {{token_kind::LOGIC_ATTRIBUTE, ""}, {token_kind::OTHER_ATTRIBUTE, ""},
                                      {token_kind::OTHER_ATTRIBUTE, ""}, {token_kind::LEXERROR, ""},
                                      {token_kind::IDENT, "x"}}},
      {"\"a\\\" b\"", {{token_kind::STRING, ""}}},
      {"\"a\\\" b", {{token_kind::STRING, ""}, {token_kind::IDENT, "b"}}},
      {"\"x\\y\" z", {{token_kind::STRING, ""}, {token_kind::IDENT, "z"}}},
      {"\"open", {{token_kind::LEXERROR, ""}, {token_kind::IDENT, "open"}}},
      {"{ a { b }", {{token_kind::LEXERROR, ""}, {token_kind::IDENT, "a"}, {token_kind::USER_DATA, ""}}},
      {"{two\nlines} }", {{token_kind::USER_DATA, ""}, {token_kind::LEXERROR, ""}}},
      {"x ; comment ) \r y\nz", {{token_kind::IDENT, "x"}, {token_kind::IDENT, "z"}}},
      {"x ; last line", {{token_kind::IDENT, "x"}}},
      {"\v\f\x80\xff!#", token_list(6, {token_kind::LEXERROR, ""})},
      {std::string("a\0b", 3), {{token_kind::IDENT, "a"}, {token_kind::LEXERROR, ""}, {token_kind::IDENT, "b"}}},
      {"", {}},
      {" \t\n\r ", {}},
  };
  // The text is quoted in the failure message so whitespace-only and empty inputs can be told
  // apart.
  for (const auto& [text, expected] : cases) EXPECT_EQ(tokens_of(text), expected) << '"' << text << '"';
}

// 27 words paired with 27 kinds. "exists" falls back to IDENT and ":named" to OTHER_ATTRIBUTE, so
// neither has a keyword of its own.
TEST_F(SmtlibReader, KeywordTableHoldsTheWordsAndAttributes) {
  const std::string words =
      "if_then_else and or xor not iff implies true false ite distinct let flet sat unsat unknown benchmark "
      ":logic :assumption :formula :status :extrasorts :extrapreds :extrafuns :notes exists :named";
  const std::vector<token_kind> kinds = {
      token_kind::IF_THEN_ELSE, token_kind::AND, token_kind::OR, token_kind::XOR, token_kind::NOT,
      token_kind::IFF, token_kind::IMPLIES, token_kind::TT, token_kind::FF, token_kind::ITE,
      token_kind::DISTINCT, token_kind::LET, token_kind::FLET, token_kind::SAT, token_kind::UNSAT,
      token_kind::UNKNOWN, token_kind::BENCHMARK, token_kind::LOGIC_ATTRIBUTE,
      token_kind::ASSUMPTION_ATTRIBUTE, token_kind::FORMULA_ATTRIBUTE, token_kind::STATUS_ATTRIBUTE,
      token_kind::EXTRASORTS_ATTRIBUTE, token_kind::EXTRAPREDS_ATTRIBUTE, token_kind::EXTRAFUNS_ATTRIBUTE,
      token_kind::NOTES_ATTRIBUTE, token_kind::IDENT, token_kind::OTHER_ATTRIBUTE};
  token_list tokens = tokens_of(words);
  ASSERT_EQ(tokens.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(tokens[i].first, kinds[i]) << i;
  // Identifiers never match attribute words, nor attributes identifier words.
  EXPECT_EQ(Smtlib_tokenizer::mk_ident("logic").kind, token_kind::IDENT);
  EXPECT_EQ(Smtlib_tokenizer::mk_attribute(":and").kind, token_kind::OTHER_ATTRIBUTE);
}

TEST_F(SmtlibReader, CountsEachLineFeedAndCarriageReturnOutsideStringsAndUserData) {
  // The count is built as 1 for the first line, 2 for the CR LF after a, 1 for the LF after b, 1
  // for the line end that closes the comment, and 1 for the lone CR before c. The line breaks
  // inside the string and the user data add nothing.
  std::istringstream in("a\r\nb\n\"s\ns\" {u\nd} ; c\r\n\rc");
  Smtlib_tokenizer::lexer_buffer buffer(in);
  // Pulls tokens until the identifier c, so line() is read at the line of c.
  while (Smtlib_tokenizer::token(buffer).text != "c") {
  }
  EXPECT_EQ(buffer.line(), 1 + 2 + 1 + 1 + 1);
}

// ---------------------------------------------------------------- benchmarks

TEST_F(SmtlibReader, ReadsABenchmarkWithLetAndDeclarations) {
  // The let binds ?z to (+ x 1), and the expected formula shows that term substituted into the
  // atom. The logic line is written when :logic is read, and the name line at the end of the
  // benchmark.
  read_result r = read_benchmark(
      "(benchmark ex :logic QF_LRA :extrafuns ((x Real) (y Real))\n"
      " :formula (and (<= x y) (let (?z (+ x 1)) (> ?z y))) :status sat)");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.output, "Logic name: QF_LRA\nBenchmark name: ex\n");
  ASSERT_TRUE(r.formula);
  EXPECT_EQ(*r.formula,
            source_formula::And({atom(le(var("x"), var("y"))), atom(gt(sum({var("x"), num(1)}), var("y")))}));
  EXPECT_EQ(Smtlib::benchmark_status(), Smtlib::status::sat);
}

TEST_F(SmtlibReader, AttributesTakeEffectInTheirOrder) {
  // Both :logic lines come out in input order. The later :formula replaces the earlier one, while
  // the :status given between them is kept. :source, :notes and the sort, predicate and function
  // declarations change neither the output nor the formula.
  read_result r = read_benchmark(
      "(benchmark two :logic A :formula (< x 1) :status unsat :source { any\n text } :notes \"n\"\n"
      " :logic B :extrasorts (S T) :extrapreds ((p) (q S :a)) :extrafuns ((f Real Real)) :formula (> x 2))");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.output, "Logic name: A\nLogic name: B\nBenchmark name: two\n");
  EXPECT_EQ(*r.formula, atom(gt(var("x"), num(2))));
  EXPECT_EQ(Smtlib::benchmark_status(), Smtlib::status::unsat);
}

TEST_F(SmtlibReader, ABenchmarkWithoutFormulaLeavesTheSlotEmpty) {
  // With no :formula the slot stays empty, because read_benchmark cleared it first.
  read_result r = read_benchmark("(benchmark b :logic QF_LRA :status unknown)");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.output, "Logic name: QF_LRA\nBenchmark name: b\n");
  EXPECT_FALSE(r.formula);
}

// Each tail would fail if tokenized, and an empty tail would hit end of input. A clean read
// therefore proves the parser stops at the benchmark's closing parenthesis without asking for
// another token.
TEST_F(SmtlibReader, StopsAtTheClosingParenthesisOfTheBenchmark) {
  // Nothing may be asked of the tokenizer after ")": neither the garbage nor the
  // end of the input would be accepted.
  for (const std::string tail : {"", " garbage", " ( # \"", ")"}) {
    read_result r = read_benchmark("(benchmark b :formula true)" + tail);
    EXPECT_EQ(r.error, "") << tail;
    EXPECT_EQ(*r.formula, source_formula::True());
  }
  // The stream is read a line at a time, so the lines after the benchmark are left.
  std::istringstream in("(benchmark b :formula true)\nnext line\n");
  read_benchmark(in);
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "next line");
}

// Annotations such as :named or :a are dropped. iff and = pair the first operand with each later
// one, listed from the last back: "(= a b c d)" gives a=d, a=c, a=b. A one-operand iff is True. -
// over several terms adds the negated rest, and ~ is negation. let and flet substitute their
// value, an inner binding shadows an outer one, and a binding ends at its closing parenthesis. An
// unbound ?x stays a variable, and an unbound $f becomes $f > 0.
TEST_F(SmtlibReader, BuildsFormulasAsWritten) {
  const source_formula p = p_atom("p"), q = p_atom("q"), r = p_atom("r");
  const source_formula x_lt_0 = atom(lt(var("x"), num(0)));
  const std::vector<std::pair<std::string, source_formula>> cases = {
      {"true", source_formula::True()},
      {"false", source_formula::False()},
      {"(true :a)", source_formula::True()},
      {"p", p},
      {"(p :named {first} :b)", p},
      {"(not p :named {first})", source_formula::Not(p)},
      {"(and p)", source_formula::And({p})},
      {"(and p p)", source_formula::And({p, p})},
      {"(and p q :a :b {x})", source_formula::And({p, q})},
      {"(or q p)", source_formula::Or({q, p})},
      {"(xor p q r)", source_formula::Xor({p, q, r})},
      {"(if_then_else p q r)", source_formula::Ite(p, q, r)},
      {"(iff p)", source_formula::True()},
      {"(iff p q)", source_formula::And({source_formula::Not(source_formula::Xor({p, q}))})},
      {"(iff p q r)", source_formula::And({source_formula::Not(source_formula::Xor({p, r})),
                                           source_formula::Not(source_formula::Xor({p, q}))})},
      {"(= a b)", source_formula::And({atom(eq(var("a"), var("b")))})},
      {"(= a b c d)", source_formula::And({atom(eq(var("a"), var("d"))), atom(eq(var("a"), var("c"))),
                                           atom(eq(var("a"), var("b")))})},
      {"(< x 0)", x_lt_0},
      {"(<= x 0)", atom(le(var("x"), num(0)))},
      {"(> x 0 :a)", atom(gt(var("x"), num(0)))},
      {"(>= x 0)", atom(ge(var("x"), num(0)))},
      {"(< (x :unit {m}) 0)", x_lt_0},
      {"(< (- x) 0)", x_lt_0},
      {"(< (- x y z) 0)", atom(lt(sum({var("x"), neg(var("y")), neg(var("z"))}), num(0)))},
      {"(< (~ x) 0)", atom(lt(neg(var("x")), num(0)))},
      {"(< (+ x) (+ x y))", atom(lt(sum({var("x")}), sum({var("x"), var("y")})))},
      {"(>= (* 2 x y) (/ 1 2))",
       atom(ge(product({num(2), var("x"), var("y")}), quotient(num(1), num(2))))},
      {"(< 007 123456789012345678901234567890)",
       atom(lt(num(7), source_expression::Integer(Z::of_string("123456789012345678901234567890"))))},
      {"(< exists forall)", atom(lt(var("exists"), var("forall")))},
      {"(< ?x 0)", atom(lt(var("?x"), num(0)))},
      {"$g", p_atom("$g")},
      {"(flet ($f true) (not $f))", source_formula::Not(source_formula::True())},
      {"(let (?x 1) (let (?x 2) (< ?x ?x)))", atom(lt(num(2), num(2)))},
      {"(let (?x 1) (and (let (?x 2) (< ?x 0)) (< ?x 0)))",
       source_formula::And({atom(lt(num(2), num(0))), atom(lt(num(1), num(0)))})},
      {"(let (?x (+ ?x 1)) (< ?x 0))", atom(lt(sum({var("?x"), num(1)}), num(0)))},
      {"(flet ($f p) (flet ($f (not $f)) (and $f $f)))",
       source_formula::And({source_formula::Not(p), source_formula::Not(p)})},
      {"(and (flet ($f p) $f) $f)", source_formula::And({p, p_atom("$f")})},
      {"(let (?x 1) (flet ($f (< ?x 0)) (let (?x 2) (and $f (< ?x 0)))))",
       source_formula::And({atom(lt(num(1), num(0))), atom(lt(num(2), num(0)))})},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(formula_of(text), expected) << text;
}

TEST_F(SmtlibReader, ALetSharesTheBoundTermInsteadOfCopyingIt) {
  // A let binds one term; both uses of ?s refer to the same node rather than to two copies of (+ a
  // b).
  source_formula f = formula_of("(let (?s (+ a b)) (< ?s ?s))");
  EXPECT_TRUE(f.atom().left().shares_node_with(f.atom().right()));
}

// The output written and the error that ends the read.
struct failing_case {
  // error holds the expected report text of the error that ends the read, or "" when the read
  // should succeed.
  const char* input;
  const char* output;
  const char* error;
};

TEST_F(SmtlibReader, RejectsBadInputWithTheExpectedError) {
  const std::string parse_error = "Parsing.Parse_error";
  // End of input always fails as "lexing: empty token", whatever was read before. Reports are
  // compared as full text. implies, distinct, ite inside a term and :assumption are rejected with
  // a Failure named after the construct. Empty and/= with one operand, a relation with three
  // arguments, a negative literal, exists and keywords in term position are parse errors. An extra
  // ")" after the benchmark is never read.
  const std::vector<failing_case> cases = {
      {"", "", "Failure(\"lexing: empty token\")"},
      {"; only a comment", "", "Failure(\"lexing: empty token\")"},
      {"(benchmark b :formula true", "", "Failure(\"lexing: empty token\")"},
      // The logic line comes out as soon as its identifier has been read.
      {"(benchmark b :logic QF_LRA", "Logic name: QF_LRA\n", "Failure(\"lexing: empty token\")"},
      {"(benchmark b :logic QF_LRA :formula (and) :status sat)", "Logic name: QF_LRA\n", "Parsing.Parse_error"},
      // Rejected constructs fail at their own ")", before anything after it is read.
      {"(benchmark b :logic QF_LRA :formula (implies p q)", "Logic name: QF_LRA\n", "Failure(\"mk_implies\")"},
      {"(benchmark b :formula (distinct x y)", "", "Failure(\"mk_distinct\")"},
      {"(benchmark b :formula (< (ite p x y) 0)", "", "Failure(\"mk_cond\")"},
      {"(benchmark b :assumption p", "", "Failure(\"assumption\")"},
      {"(benchmark b)", "", "Parsing.Parse_error"},
      {"(benchmark b :formula true))", "Benchmark name: b\n", ""},
      {"benchmark b :formula true)", "", "Parsing.Parse_error"},
      {"(benchmark let :formula true)", "", "Parsing.Parse_error"},
      {"(benchmark b :logic sat)", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (and))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (= x))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (< x y z))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (p))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (true))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (< (x) 1))", "", "Parsing.Parse_error"},
      {"(benchmark b :extrafuns ((x Real) (f Real Real)) :extrapreds ((p)) :formula (< (f x) 1))", "",
       "Parsing.Parse_error"},
      {"(benchmark b :formula (< x -5))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (< x let))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (< x # ))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (< x \"s\"))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (< x {u}))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (let (?x 1) (?y 2) (< ?x ?y)))", "", "Parsing.Parse_error"},
      {"(benchmark b :formula (exists (?x Real) (< ?x 1)))", "", "Parsing.Parse_error"},
      {"(benchmark b :notes {n})", "", "Parsing.Parse_error"},
      {"(benchmark b :extrafuns ())", "", "Parsing.Parse_error"},
  };
  // Both the output written before the error and the error itself are compared for each input.
  for (const failing_case& c : cases) {
    read_result r = read_benchmark(c.input);
    EXPECT_EQ(r.output, c.output) << c.input;
    EXPECT_EQ(r.error, c.error) << c.input;
  }
}

// The first read fails inside both a let and an flet. The second read proves those bindings were
// dropped: $f becomes $f > 0 and ?x stays a plain variable.
TEST_F(SmtlibReader, AFailedReadLeavesNoBindingForTheNext) {
  EXPECT_EQ(read_benchmark("(benchmark b :formula (let (?x 1) (flet ($f p) (implies p q))))").error,
            "Failure(\"mk_implies\")");
  EXPECT_EQ(formula_of("(and $f (< ?x 0))"),
            source_formula::And({p_atom("$f"), atom(lt(var("?x"), num(0)))}));
}

// Deep nesting is read without recursion; past the nesting limit it is refused
// while reading.
TEST_F(SmtlibReader, ReadsDeepNestingAndRefusesExcessiveNesting) {
  // Two levels below the limit, so the formula with its atom and benchmark fits; the resulting
  // nesting depth is expected to be depth + 2.
  const std::size_t depth = Stack_budget::max_nesting_depth() - 2;
  std::string text = "(benchmark deep :formula ";
  for (std::size_t i = 0; i < depth; ++i) text += "(not ";
  text += "p";
  text += std::string(depth, ')');
  text += ")";
  read_result r = read_benchmark(text);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(Formula::nesting_depth(*r.formula), depth + 2);

  // The input is left unclosed, so a successful nesting check must fire while reading. Otherwise
  // the reported error would be end of input.
  std::string too_deep = "(benchmark deep :formula ";
  for (std::size_t i = 0; i < Stack_budget::max_nesting_depth(); ++i) too_deep += "(not ";
  EXPECT_EQ(read_benchmark(too_deep).error, "Failure(\"formula nested too deeply\")");
}

// ---------------------------------------------------------------- real benchmarks

std::filesystem::path shared_benchmarks() {
  // Walks four directory levels up from this source file's path, then into shared/data/smtlib1.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "shared" /
         "data" / "smtlib1";
}

TEST_F(SmtlibReader, ReadsEverySharedBenchmark) {
  const std::filesystem::path folder = shared_benchmarks();
  // The test is skipped rather than failed when the folder is not there.
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no benchmark folder at " << folder;
  // The files that use a construct the reader rejects; every other one must be read.
  const std::map<std::string, std::string> rejected = {
      {"bug174.smt", "Failure(\"mk_cond\")"},
      {"dmin.smt", "Failure(\"mk_cond\")"},
      {"fuzz_3-eq.smt", "Failure(\"mk_cond\")"},
      {"miplibtrick.smt", "Failure(\"mk_implies\")"},
      {"mode_cntrl.induction.smt", "Failure(\"mk_cond\")"},
      {"sc-5.base.cvc.smt", "Failure(\"mk_cond\")"},
      {"simple_startup_3nodes.abstract.base.smt", "Failure(\"mk_cond\")"},
  };
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".smt") continue;
    ++files;
    const std::string name = entry.path().filename().string();
    // Binary mode hands carriage returns to the tokenizer unchanged, since it counts them as line
    // breaks.
    std::ifstream in(entry.path(), std::ios::binary);
    read_result r = read_benchmark(in);
    auto expected_failure = rejected.find(name);
    if (expected_failure != rejected.end()) {
      EXPECT_EQ(r.error, expected_failure->second) << name;
    } else {
      EXPECT_EQ(r.error, "") << name;
      EXPECT_TRUE(r.formula) << name;
      EXPECT_NE(r.output.find("Logic name: QF_LRA\n"), std::string::npos) << name;
      // Searching back from size-2 skips the final line feed and finds the one before the last
      // line. Adding 1 gives that line's start, and 0 when rfind returns npos because there is
      // only one line.
      const std::size_t last_line = r.output.rfind('\n', r.output.size() - 2) + 1;
      // 16 is the length of "Benchmark name: ", so the last line written must start with the name
      // line.
      EXPECT_EQ(r.output.compare(last_line, 16, "Benchmark name: "), 0) << name;
    }
  }
  // Fails when the folder has no .smt file, so an empty folder cannot pass without reading
  // anything.
  EXPECT_GT(files, 0);
}

}  // namespace
