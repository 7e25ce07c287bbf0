/* The restricted Mathematica grammar: one formula followed by the end of the input.
   The actions build the formula and term constructors directly, so the tree keeps
   the written order and shape. The levels of the operators come from the
   productions alone; the grammar has no conflicts and no precedence declarations.
   Operand lists are accumulated from the left, so a long list keeps the parser's
   stack short; they come out in source order. */

%require "3.8"
%language "c++"
%skeleton "lalr1.cc"
%define api.namespace {Formula_parser}
%define api.parser.class {parser}
%define api.token.constructor
%define api.value.type variant
%define api.value.automove
%define api.location.type {Parser_helper::extent}
%define parse.error simple
/* A state reduces without reading a token only when that reduction is its only
   action; every other state decides by the next token. */
%define lr.default-reduction consistent
%locations
%expect 0

%param {Formula_lexer::lexing_buffer& lexbuf} {Parser_helper::bracket_nesting& brackets}
%parse-param {std::optional<Formula_parser::located_formula>& result}

%code requires {
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/formula.hpp"
#include "core/z.hpp"
#include "frontend/bracket_nesting.hpp"
#include "frontend/parser_helper.hpp"

namespace Formula_lexer {
class lexing_buffer;
}

namespace Formula_parser {
using located_formula = std::pair<Formula::source_formula, Parser_helper::extent>;
// Grammar values must be default-constructible; an empty one is never read.
using formula_value = std::optional<Formula::source_formula>;
using atomic_value = std::optional<Formula::source_atomic>;
using expression_value = std::optional<Formula::source_expression>;
using formula_list_value = std::vector<Formula::source_formula>;
using expression_list_value = std::vector<Formula::source_expression>;
using name_list = std::vector<std::string>;
}  // namespace Formula_parser
}

%code provides {
namespace Formula_lexer {
// The next token of the buffer; blanks, line breaks and comments are consumed on
// the way, and the end of the input gives Lex_EOF on this and every later call.
// Fails with "lexing: empty token" at a byte that starts no token and at an input
// that ends inside a comment.
Formula_parser::parser::symbol_type normal_token(lexing_buffer& lexbuf);
}  // namespace Formula_lexer
}

%code {
#include "frontend/lexing_buffer.hpp"
#include "frontend/formula_reader.hpp"
#include "frontend/parsing.hpp"

/* A value of several symbols spans from the start of the first to the end of the last. */
#define YYLLOC_DEFAULT(Current, Rhs, N)                                                    \
  do {                                                                                     \
    if (N)                                                                                 \
      (Current) = Parser_helper::merge_extents(YYRHSLOC(Rhs, 1), YYRHSLOC(Rhs, N));        \
    else                                                                                   \
      (Current) = Parser_helper::extent{YYRHSLOC(Rhs, 0).second, YYRHSLOC(Rhs, 0).second}; \
  } while (false)

namespace Formula_parser {

// The parser's stack grows with the nesting of brackets, braces and parentheses,
// and with a run of negations.
parser::symbol_type yylex(Formula_lexer::lexing_buffer& lexbuf, Parser_helper::bracket_nesting& brackets) {
  parser::symbol_type token = Formula_lexer::normal_token(lexbuf);
  if (token.kind() == parser::symbol_kind::S_Lex_not) {
    brackets.open_prefix();
    return token;
  }
  brackets.end_prefix_run();
  switch (token.kind()) {
    case parser::symbol_kind::S_Lex_lparen:
    case parser::symbol_kind::S_Lex_lbracket:
    case parser::symbol_kind::S_Lex_lbrace: brackets.open(); break;
    case parser::symbol_kind::S_Lex_rparen:
    case parser::symbol_kind::S_Lex_rbracket:
    case parser::symbol_kind::S_Lex_rbrace: brackets.close(); break;
    default: break;
  }
  return token;
}

namespace {

using F = Formula::source_formula;
using T = Formula::source_expression;
using Formula::source_atomic;

template <class Item>
std::vector<Item> appended(std::vector<Item> list, Item item) {
  list.push_back(std::move(item));
  return list;
}

}  // namespace
}  // namespace Formula_parser
}

%token <std::string> Lex_u_identifier Lex_l_identifier
%token Lex_lparen Lex_rparen Lex_lbracket Lex_rbracket Lex_lbrace Lex_rbrace
%token Lex_exists Lex_forall Lex_and Lex_or Lex_comma
%token Lex_plus Lex_minus Lex_multiply Lex_divide
%token Lex_kw_plus Lex_kw_times Lex_kw_divide Lex_kw_neg
/* Lex_kw_iff is recognised by the lexer and accepted by no production. */
%token Lex_kw_and Lex_kw_or Lex_kw_xor Lex_kw_iff Lex_kw_not Lex_kw_implies Lex_kw_if
%token <Z> Lex_integer
%token Lex_less Lex_greater Lex_less_equal Lex_greater_equal Lex_equal Lex_not_equal
%token Lex_not Lex_true Lex_false
%token Lex_EOF 0

%type <formula_value> formula conj_formula primary
%type <atomic_value> atomic
%type <formula_list_value> disjunction conjunction formula_list
%type <name_list> vars names_opt names
%type <expression_value> expression quotient_level signed factor
%type <expression_list_value> sum product expression_list
%type <Formula::relation> comparison

%start proposition_eof

%%

proposition_eof:
  formula  { @$ = @1; result.emplace(*$1, @1); }
;

formula:
  disjunction   { $$ = F::Or($1); }
| conj_formula  { $$ = $1; }
;

conj_formula:
  conjunction  { $$ = F::And($1); }
| primary      { $$ = $1; }
;

disjunction:
  conj_formula Lex_or conj_formula  { $$ = formula_list_value{*$1, *$3}; }
| disjunction Lex_or conj_formula   { $$ = appended($1, *$3); }
;

conjunction:
  primary Lex_and primary      { $$ = formula_list_value{*$1, *$3}; }
| conjunction Lex_and primary  { $$ = appended($1, *$3); }
;

primary:
  Lex_lparen formula Lex_rparen  { $$ = $2; }
| atomic                         { $$ = F::Atomic(*$1); }
| Lex_not primary                { $$ = F::Not(*$2); }
| Lex_kw_implies Lex_lbracket formula Lex_comma formula Lex_rbracket
    { $$ = F::Or({F::Not(*$3), *$5}); }
| Lex_kw_and Lex_lbracket formula_list Lex_rbracket  { $$ = F::And($3); }
| Lex_kw_or Lex_lbracket formula_list Lex_rbracket   { $$ = F::Or($3); }
| Lex_kw_xor Lex_lbracket formula_list Lex_rbracket  { $$ = F::Xor($3); }
| Lex_kw_not Lex_lbracket formula Lex_rbracket       { $$ = F::Not(*$3); }
| Lex_forall Lex_lbracket vars Lex_comma formula Lex_rbracket  { $$ = F::Forall($3, *$5); }
| Lex_exists Lex_lbracket vars Lex_comma formula Lex_rbracket  { $$ = F::Exists($3, *$5); }
| Lex_kw_if Lex_lbracket formula Lex_comma formula Lex_comma formula Lex_rbracket
    { $$ = F::Ite(*$3, *$5, *$7); }
| Lex_true   { $$ = F::True(); }
| Lex_false  { $$ = F::False(); }
;

vars:
  Lex_l_identifier                  { $$ = name_list{$1}; }
| Lex_lbrace names_opt Lex_rbrace   { $$ = $2; }
;

names_opt:
  %empty  { $$ = name_list{}; }
| names   { $$ = $1; }
;

names:
  Lex_l_identifier                  { $$ = name_list{$1}; }
| names Lex_comma Lex_l_identifier  { $$ = appended($1, $3); }
;

formula_list:
  formula                         { $$ = formula_list_value{*$1}; }
| formula_list Lex_comma formula  { $$ = appended($1, *$3); }
;

atomic:
  expression comparison expression  { $$ = source_atomic::Comparison(*$1, $2, *$3); }
| Lex_u_identifier                  { $$ = source_atomic::Propositional($1); }
;

comparison:
  Lex_less           { $$ = Formula::LESS; }
| Lex_less_equal     { $$ = Formula::LESS_EQ; }
| Lex_greater        { $$ = Formula::GREATER; }
| Lex_greater_equal  { $$ = Formula::GREATER_EQ; }
| Lex_equal          { $$ = Formula::EQUAL; }
| Lex_not_equal      { $$ = Formula::UNEQUAL; }
;

expression:
  sum             { $$ = T::Sum($1); }
| quotient_level  { $$ = $1; }
;

/* A minus sign after a term always subtracts. */
sum:
  quotient_level Lex_plus quotient_level   { $$ = expression_list_value{*$1, *$3}; }
| quotient_level Lex_minus quotient_level  { $$ = expression_list_value{*$1, T::Neg(*$3)}; }
| sum Lex_plus quotient_level              { $$ = appended($1, *$3); }
| sum Lex_minus quotient_level             { $$ = appended($1, T::Neg(*$3)); }
;

/* Quotients group to the left and take one signed factor on the right. */
quotient_level:
  product                            { $$ = T::Product($1); }
| quotient_level Lex_divide signed   { $$ = T::Quotient(*$1, *$3); }
| signed                             { $$ = $1; }
;

/* Juxtaposition multiplies, as "*" does. */
product:
  signed factor                 { $$ = expression_list_value{*$1, *$2}; }
| product factor                { $$ = appended($1, *$2); }
| signed Lex_multiply signed    { $$ = expression_list_value{*$1, *$3}; }
| product Lex_multiply signed   { $$ = appended($1, *$3); }
;

/* There are no negative literals: a sign applies to one factor. */
signed:
  factor            { $$ = $1; }
| Lex_minus factor  { $$ = T::Neg(*$2); }
| Lex_plus factor   { $$ = $2; }
;

factor:
  Lex_l_identifier                { $$ = T::Variable($1); }
| Lex_integer                     { $$ = T::Integer($1); }
| Lex_lparen expression Lex_rparen  { $$ = $2; }
| Lex_kw_plus Lex_lbracket expression_list Lex_rbracket   { $$ = T::Sum($3); }
| Lex_kw_times Lex_lbracket expression_list Lex_rbracket  { $$ = T::Product($3); }
| Lex_kw_neg Lex_lbracket expression Lex_rbracket         { $$ = T::Neg(*$3); }
| Lex_kw_divide Lex_lbracket expression Lex_comma expression Lex_rbracket
    { $$ = T::Quotient(*$3, *$5); }
;

expression_list:
  expression                            { $$ = expression_list_value{*$1}; }
| expression_list Lex_comma expression  { $$ = appended($1, *$3); }
;

%%

namespace Formula_parser {

/* A syntax error ends the parse; proposition_eof reports it. */
void parser::error(const location_type&, const std::string&) {}

located_formula proposition_eof(std::istream& in) {
  Formula_lexer::lexing_buffer lexbuf(in);
  Parser_helper::bracket_nesting brackets;
  std::optional<located_formula> result;
  parser parse(lexbuf, brackets, result);
  if (parse() != 0 || !result) throw Parsing::Parse_error();
  return *std::move(result);
}

}  // namespace Formula_parser
