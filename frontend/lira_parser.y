/* The LIRA grammar: one formula over linear comparisons, followed by the end of
   the input. The levels of the connectives come from the productions alone. */

%require "3.8"
%language "c++"
%skeleton "lalr1.cc"
%define api.namespace {Lira_parser}
%define api.parser.class {parser}
%define api.token.constructor
%define api.value.type variant
%define api.value.automove
%define api.location.type {Parser_helper::extent}
%define parse.error simple
/* A state reduces without reading a token only when that reduction is its only
   action; every other state decides by the next token. This decides which error
   production catches a syntax error. */
%define lr.default-reduction consistent
%locations

%param {Lira_lexer::lexing_buffer& lexbuf} {Parser_helper::bracket_nesting& parentheses}
%parse-param {std::optional<Lira_parser::located_formula>& result}

%code requires {
#include <optional>
#include <string>
#include <utility>

#include "core/formula.hpp"
#include "core/z.hpp"
#include "frontend/bracket_nesting.hpp"
#include "frontend/lira_chains.hpp"
#include "frontend/parser_helper.hpp"

namespace Lira_lexer {
class lexing_buffer;
}

namespace Lira_parser {
using located_formula = std::pair<Formula::source_formula, Parser_helper::extent>;
// Grammar values must be default-constructible; an empty one is never read.
using formula_value = std::optional<Formula::source_formula>;
using atomic_value = std::optional<Formula::source_atomic>;
using expression_value = std::optional<Formula::source_expression>;
}  // namespace Lira_parser
}

%code provides {
namespace Lira_lexer {
// The next token of the buffer; blanks, line breaks and comments are consumed on
// the way. Fails with "lexing: empty token" at a byte that starts no token and at
// an input that ends inside a comment.
Lira_parser::parser::symbol_type normal_token(lexing_buffer& lexbuf);
}  // namespace Lira_lexer
}

%code {
#include "core/errors.hpp"
#include "frontend/lexing_buffer.hpp"
#include "frontend/lira_reader.hpp"

/* A value of several symbols spans from the start of the first to the end of the last. */
#define YYLLOC_DEFAULT(Current, Rhs, N)                                                    \
  do {                                                                                     \
    if (N)                                                                                 \
      (Current) = Parser_helper::merge_extents(YYRHSLOC(Rhs, 1), YYRHSLOC(Rhs, N));        \
    else                                                                                   \
      (Current) = Parser_helper::extent{YYRHSLOC(Rhs, 0).second, YYRHSLOC(Rhs, 0).second}; \
  } while (false)

namespace Lira_parser {

// The parser's stack grows with the nesting of parentheses.
parser::symbol_type yylex(Lira_lexer::lexing_buffer& lexbuf, Parser_helper::bracket_nesting& parentheses) {
  parser::symbol_type token = Lira_lexer::normal_token(lexbuf);
  if (token.kind() == parser::symbol_kind::S_Lex_lparen) parentheses.open();
  if (token.kind() == parser::symbol_kind::S_Lex_rparen) parentheses.close();
  return token;
}

namespace {

using Formula::source_atomic;
using Formula::source_expression;
using Formula::source_formula;

[[noreturn]] void error_while_parsing(const char* what) { throw Failure(std::string("error while parsing ") + what); }

}  // namespace
}  // namespace Lira_parser
}

%token <std::string> Lex_identifier
%token <Z> Lex_integer
%token Lex_lparen Lex_rparen Lex_colon
%token Lex_exists Lex_forall
%token Lex_kw_and Lex_kw_or Lex_kw_xor Lex_kw_not Lex_kw_implies
%token Lex_plus Lex_minus Lex_multiply Lex_divide
%token Lex_less Lex_greater Lex_less_equal Lex_greater_equal Lex_equal Lex_not_equal
/* Recognised by the lexer, accepted by no production. */
%token Lex_true Lex_false
%token Lex_EOF 0

/* Chains of one connective or operator are collected and built once (see
   lira_chains.hpp), giving the values of the two-operand smart constructors. */
%type <Lira_chains::or_chain> proposition disjunction
%type <Lira_chains::xor_chain> xor_level
%type <Lira_chains::and_chain> conjunction
%type <formula_value> unary
%type <atomic_value> atomic
%type <Lira_chains::sum_chain> expression
%type <Lira_chains::product_chain> product_level
%type <expression_value> signed factor
%type <Formula::relation> comparison

/* The grammar has exactly two reduce/reduce conflicts, both resolved for the
   production listed first (Bison's rule; %expect-rr, which would count them, is
   honoured by GLR parsers only):
   - after "p IMPLIES q" with OR next, the implication is reduced rather than q
     alone, so p IMPLIES q OR r is (p IMPLIES q) OR r;
   - after an error token where a formula may begin, with ")" next, the expression
     error is reduced rather than the atom error. */

%start proposition_eof

%%

proposition_eof:
  proposition  { @$ = @1; result.emplace($1.build(), @1); }
;

proposition:
  disjunction Lex_kw_implies disjunction
    {
      Lira_chains::or_chain implication(Formula::mk_not($1.build()));
      implication.add($3.build());
      $$ = std::move(implication);
    }
| disjunction                             { $$ = $1; }
;

disjunction:
  proposition Lex_kw_or xor_level  { $$ = $1; $$.add($3.build()); }
| xor_level                        { $$ = Lira_chains::or_chain($1.build()); }
;

xor_level:
  xor_level Lex_kw_xor conjunction  { $$ = $1; $$.add($3.build()); }
| conjunction                       { $$ = Lira_chains::xor_chain($1.build()); }
;

conjunction:
  conjunction Lex_kw_and unary  { $$ = $1; $$.add(*$3); }
| unary                         { $$ = Lira_chains::and_chain(*$1); }
;

unary:
  Lex_kw_not unary  { $$ = Formula::mk_not(*$2); }
| Lex_exists Lex_lparen Lex_identifier Lex_colon proposition Lex_rparen
    { $$ = Formula::mk_exists($3, $5.build()); }
| Lex_forall Lex_lparen Lex_identifier Lex_colon proposition Lex_rparen
    { $$ = Formula::mk_forall($3, $5.build()); }
| Lex_lparen proposition Lex_rparen  { @$ = @2; $$ = $2.build(); }
| atomic                             { $$ = source_formula::Atomic(*$1); }
;

expression:
  expression Lex_plus product_level   { $$ = $1; $$.add($3.build()); }
| expression Lex_minus product_level  { $$ = $1; $$.add(Formula::mk_neg($3.build())); }
| product_level                       { $$ = Lira_chains::sum_chain($1.build()); }
| error                               { error_while_parsing("expression"); }
;

product_level:
  product_level Lex_multiply signed  { $$ = $1; $$.add(*$3); }
| product_level Lex_divide signed    { $$ = Lira_chains::product_chain(source_expression::Quotient($1.build(), *$3)); }
| signed                             { $$ = Lira_chains::product_chain(*$1); }
;

signed:
  factor            { $$ = $1; }
| Lex_minus factor  { $$ = Formula::mk_neg(*$2); }
;

factor:
  Lex_identifier                     { $$ = source_expression::Variable($1); }
| Lex_integer                        { $$ = source_expression::Integer($1); }
| Lex_lparen expression Lex_rparen   { $$ = $2.build(); }
;

comparison:
  Lex_less           { $$ = Formula::LESS; }
| Lex_less_equal     { $$ = Formula::LESS_EQ; }
| Lex_greater        { $$ = Formula::GREATER; }
| Lex_greater_equal  { $$ = Formula::GREATER_EQ; }
| Lex_equal          { $$ = Formula::EQUAL; }
| Lex_not_equal      { $$ = Formula::UNEQUAL; }
;

atomic:
  expression comparison expression  { $$ = source_atomic::Comparison($1.build(), $2, $3.build()); }
| error                             { error_while_parsing("atomic"); }
;

%%

namespace Lira_parser {

/* Syntax errors are reported by the error productions, which end the parse. */
void parser::error(const location_type&, const std::string&) {}

located_formula proposition_eof(std::istream& in) {
  Lira_lexer::lexing_buffer lexbuf(in);
  Parser_helper::bracket_nesting parentheses;
  std::optional<located_formula> result;
  parser parse(lexbuf, parentheses, result);
  // Every syntax error ends in an error production, which throws.
  if (parse() != 0 || !result) throw Assert_failure("the LIRA parser stopped without a formula");
  return *std::move(result);
}

}  // namespace Lira_parser
