/* The grammar of one SMT-LIB benchmark (version 1.2 format, logic QF_LRA): no
   quantifiers, no application of a function or predicate to arguments, integer
   numerals as the only constants. Every action is a call of the builder Smtlib,
   which keeps the formula in its result slot; the parse itself yields nothing.
   The parse ends as soon as the benchmark's closing parenthesis has been read:
   nothing after it is ever asked of the tokenizer. */

%require "3.8"
%language "c++"
%skeleton "lalr1.cc"
%define api.namespace {Smtlib_parser}
%define api.parser.class {parser}
%define api.token.constructor
%define api.value.type variant
%define api.value.automove
%define parse.error simple
/* A state reduces without reading a token only when that reduction is its only
   action. The header lines and the stored formula therefore come out as soon as
   their last token has been read, and the rejected constructs fail at their own
   closing parenthesis. */
%define lr.default-reduction consistent

%param {Smtlib_parser::token_source& source}

%code top {
/* GCC cannot follow the lifetimes inside Bison's variant values and warns about
   them in the generated parser. */
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
}

%code requires {
#include <optional>
#include <string>

#include "frontend/bracket_nesting.hpp"
#include "frontend/smtlib.hpp"
#include "frontend/smtlib_tokens.hpp"

namespace Smtlib_parser {

using lexer_function = Smtlib_tokenizer::token_value (*)(Smtlib_tokenizer::lexer_buffer&);

// Where the parser takes its tokens from, and how deeply the parentheses read so
// far are nested.
struct token_source {
  lexer_function next_token;
  Smtlib_tokenizer::lexer_buffer& buffer;
  Parser_helper::bracket_nesting parentheses{};
};

// Grammar values must be default-constructible; an empty one is never read.
using formula_value = std::optional<Formula::source_formula>;
using term_value = std::optional<Formula::source_expression>;

}  // namespace Smtlib_parser
}

%code provides {
namespace Smtlib_parser {

// Reads one benchmark from the buffer with the lexer, through the builder's
// actions; the formula is left in Smtlib's result slot. Fails with
// Parsing.Parse_error at a token that the grammar does not accept there, and
// with "lexing: empty token" when the input ends before the benchmark does.
void benchmark(lexer_function lexer, Smtlib_tokenizer::lexer_buffer& buffer);

}  // namespace Smtlib_parser
}

%code {
#include "core/errors.hpp"
#include "frontend/parsing.hpp"

namespace Smtlib_parser {
namespace {

parser::symbol_type to_symbol(Smtlib_tokenizer::token_value token) {
  using Smtlib_tokenizer::token_kind;
  switch (token.kind) {
    case token_kind::OPEN_PAR: return parser::make_OPEN_PAR();
    case token_kind::CLOSE_PAR: return parser::make_CLOSE_PAR();
    case token_kind::PLUS: return parser::make_PLUS();
    case token_kind::MINUS: return parser::make_MINUS();
    case token_kind::TIMES: return parser::make_TIMES();
    case token_kind::DIVIDE: return parser::make_DIVIDE();
    case token_kind::OPPOSITE: return parser::make_OPPOSITE();
    case token_kind::EQUAL: return parser::make_EQUAL();
    case token_kind::LT: return parser::make_LT();
    case token_kind::GT: return parser::make_GT();
    case token_kind::LEQ: return parser::make_LEQ();
    case token_kind::GEQ: return parser::make_GEQ();
    case token_kind::ITE: return parser::make_ITE();
    case token_kind::DISTINCT: return parser::make_DISTINCT();
    case token_kind::AND: return parser::make_AND();
    case token_kind::OR: return parser::make_OR();
    case token_kind::XOR: return parser::make_XOR();
    case token_kind::IFF: return parser::make_IFF();
    case token_kind::IMPLIES: return parser::make_IMPLIES();
    case token_kind::NOT: return parser::make_NOT();
    case token_kind::TT: return parser::make_TT();
    case token_kind::FF: return parser::make_FF();
    case token_kind::IF_THEN_ELSE: return parser::make_IF_THEN_ELSE();
    case token_kind::LET: return parser::make_LET();
    case token_kind::FLET: return parser::make_FLET();
    case token_kind::SAT: return parser::make_SAT();
    case token_kind::UNSAT: return parser::make_UNSAT();
    case token_kind::UNKNOWN: return parser::make_UNKNOWN();
    case token_kind::BENCHMARK: return parser::make_BENCHMARK();
    case token_kind::LOGIC_ATTRIBUTE: return parser::make_LOGIC_ATTRIBUTE();
    case token_kind::ASSUMPTION_ATTRIBUTE: return parser::make_ASSUMPTION_ATTRIBUTE();
    case token_kind::FORMULA_ATTRIBUTE: return parser::make_FORMULA_ATTRIBUTE();
    case token_kind::STATUS_ATTRIBUTE: return parser::make_STATUS_ATTRIBUTE();
    case token_kind::EXTRASORTS_ATTRIBUTE: return parser::make_EXTRASORTS_ATTRIBUTE();
    case token_kind::EXTRAPREDS_ATTRIBUTE: return parser::make_EXTRAPREDS_ATTRIBUTE();
    case token_kind::EXTRAFUNS_ATTRIBUTE: return parser::make_EXTRAFUNS_ATTRIBUTE();
    case token_kind::NOTES_ATTRIBUTE: return parser::make_NOTES_ATTRIBUTE();
    case token_kind::OTHER_ATTRIBUTE: return parser::make_OTHER_ATTRIBUTE();
    case token_kind::STRING: return parser::make_STRING();
    case token_kind::USER_DATA: return parser::make_USER_DATA();
    case token_kind::LEXERROR: return parser::make_LEXERROR();
    case token_kind::IDENT: return parser::make_IDENT(std::move(token.text));
    case token_kind::NUMBER: return parser::make_NUMBER(std::move(token.text));
    case token_kind::VAR: return parser::make_VAR(std::move(token.text));
    case token_kind::FVAR: return parser::make_FVAR(std::move(token.text));
  }
  throw Assert_failure("unknown SMT-LIB token kind");
}

}  // namespace

parser::symbol_type yylex(token_source& source) {
  Smtlib_tokenizer::token_value token = source.next_token(source.buffer);
  // The parser's stack grows with the nesting of parentheses.
  if (token.kind == Smtlib_tokenizer::token_kind::OPEN_PAR) source.parentheses.open();
  if (token.kind == Smtlib_tokenizer::token_kind::CLOSE_PAR) source.parentheses.close();
  return to_symbol(std::move(token));
}

}  // namespace Smtlib_parser
}

%token OPEN_PAR CLOSE_PAR
%token PLUS MINUS TIMES DIVIDE OPPOSITE
%token EQUAL LT GT LEQ GEQ
%token ITE DISTINCT AND OR XOR IFF IMPLIES NOT TT FF IF_THEN_ELSE LET FLET
%token SAT UNSAT UNKNOWN BENCHMARK
%token LOGIC_ATTRIBUTE ASSUMPTION_ATTRIBUTE FORMULA_ATTRIBUTE STATUS_ATTRIBUTE
%token EXTRASORTS_ATTRIBUTE EXTRAPREDS_ATTRIBUTE EXTRAFUNS_ATTRIBUTE NOTES_ATTRIBUTE
%token OTHER_ATTRIBUTE STRING USER_DATA LEXERROR
%token <std::string> IDENT NUMBER VAR FVAR

%type <Smtlib::status> status
%type <formula_value> formula prop_atom
%type <Smtlib::formula_list> formula_list
%type <term_value> term base_term
%type <Smtlib::term_list> term_list term_list2
%type <std::string> let_binding flet_binding

%start benchmark

%%

/* Accepting here stops the parse without asking for the token after ")". */
benchmark:
  OPEN_PAR BENCHMARK IDENT bench_attributes CLOSE_PAR  { Smtlib::set_benchmark_name($3); YYACCEPT; }
;

bench_attributes:
  bench_attribute
| bench_attributes bench_attribute
;

bench_attribute:
  LOGIC_ATTRIBUTE IDENT                            { Smtlib::set_benchmark_logic($2); }
| ASSUMPTION_ATTRIBUTE formula                     { Smtlib::push_benchmark_assumption(*$2); }
| FORMULA_ATTRIBUTE formula                        { Smtlib::set_benchmark_formula(*$2); }
| STATUS_ATTRIBUTE status                          { Smtlib::set_benchmark_status($2); }
| EXTRASORTS_ATTRIBUTE OPEN_PAR ident_list CLOSE_PAR
| EXTRAFUNS_ATTRIBUTE OPEN_PAR fun_decls CLOSE_PAR
| EXTRAPREDS_ATTRIBUTE OPEN_PAR pred_decls CLOSE_PAR
| NOTES_ATTRIBUTE STRING
| user_attribute
;

status:
  SAT      { $$ = Smtlib::status::sat; }
| UNSAT    { $$ = Smtlib::status::unsat; }
| UNKNOWN  { $$ = Smtlib::status::unknown; }
;

user_attribute:
  OTHER_ATTRIBUTE
| OTHER_ATTRIBUTE USER_DATA
;

ident_list:
  IDENT
| ident_list IDENT
;

opt_ident_list:
  ident_list
| %empty
;

fun_decls:
  fun_decl
| fun_decls fun_decl
;

fun_decl:
  OPEN_PAR IDENT ident_list opt_annotations CLOSE_PAR
;

pred_decls:
  pred_decl
| pred_decls pred_decl
;

pred_decl:
  OPEN_PAR IDENT opt_ident_list opt_annotations CLOSE_PAR
;

annotation_name:
  LOGIC_ATTRIBUTE
| ASSUMPTION_ATTRIBUTE
| FORMULA_ATTRIBUTE
| STATUS_ATTRIBUTE
| EXTRASORTS_ATTRIBUTE
| EXTRAPREDS_ATTRIBUTE
| EXTRAFUNS_ATTRIBUTE
| NOTES_ATTRIBUTE
| OTHER_ATTRIBUTE
;

annotation:
  annotation_name
| annotation_name USER_DATA
;

annotations:
  annotation
| annotations annotation
;

opt_annotations:
  annotations
| %empty
;

formula:
  prop_atom                                                         { $$ = $1; }
| OPEN_PAR prop_atom annotations CLOSE_PAR                          { $$ = $2; }
| OPEN_PAR EQUAL term_list2 opt_annotations CLOSE_PAR               { $$ = Smtlib::mk_list_eq($3); }
| OPEN_PAR DISTINCT term_list2 opt_annotations CLOSE_PAR            { $$ = Smtlib::mk_distinct($3); }
| OPEN_PAR LT term term opt_annotations CLOSE_PAR                   { $$ = Smtlib::mk_lt(*$3, *$4); }
| OPEN_PAR GT term term opt_annotations CLOSE_PAR                   { $$ = Smtlib::mk_gt(*$3, *$4); }
| OPEN_PAR LEQ term term opt_annotations CLOSE_PAR                  { $$ = Smtlib::mk_leq(*$3, *$4); }
| OPEN_PAR GEQ term term opt_annotations CLOSE_PAR                  { $$ = Smtlib::mk_geq(*$3, *$4); }
| OPEN_PAR NOT formula opt_annotations CLOSE_PAR                    { $$ = Smtlib::mk_not(*$3); }
| OPEN_PAR IMPLIES formula formula opt_annotations CLOSE_PAR        { $$ = Smtlib::mk_implies(*$3, *$4); }
| OPEN_PAR IF_THEN_ELSE formula formula formula opt_annotations CLOSE_PAR
                                                                    { $$ = Smtlib::mk_ite(*$3, *$4, *$5); }
| OPEN_PAR OR formula_list opt_annotations CLOSE_PAR                { $$ = Smtlib::mk_or_list($3); }
| OPEN_PAR AND formula_list opt_annotations CLOSE_PAR               { $$ = Smtlib::mk_and_list($3); }
| OPEN_PAR XOR formula_list opt_annotations CLOSE_PAR               { $$ = Smtlib::mk_xor_list($3); }
| OPEN_PAR IFF formula_list opt_annotations CLOSE_PAR               { $$ = Smtlib::mk_iff_list($3); }
| OPEN_PAR LET let_binding formula opt_annotations CLOSE_PAR        { Smtlib::remove_term_alias($3); $$ = $4; }
| OPEN_PAR FLET flet_binding formula opt_annotations CLOSE_PAR      { Smtlib::remove_formula_alias($3); $$ = $4; }
;

/* The binding is made once its closing parenthesis has been read: the bound
   value is built before the name is visible, the body after. */
let_binding:
  OPEN_PAR VAR term CLOSE_PAR      { $$ = $2; Smtlib::add_term_alias($$, *$3); }
;

flet_binding:
  OPEN_PAR FVAR formula CLOSE_PAR  { $$ = $2; Smtlib::add_formula_alias($$, *$3); }
;

formula_list:
  formula               { $$ = Smtlib::unit_formula_list(*$1); }
| formula_list formula  { $$ = Smtlib::append_formula($1, *$2); }
;

prop_atom:
  TT     { $$ = Formula::source_formula::True(); }
| FF     { $$ = Formula::source_formula::False(); }
| FVAR   { $$ = Smtlib::mk_propvar($1); }
| IDENT  { $$ = Smtlib::mk_propvar($1); }
;

term:
  base_term                                                  { $$ = $1; }
| OPEN_PAR base_term annotations CLOSE_PAR                   { $$ = $2; }
| OPEN_PAR PLUS term_list opt_annotations CLOSE_PAR          { $$ = Smtlib::mk_sum_list($3); }
| OPEN_PAR MINUS term_list opt_annotations CLOSE_PAR         { $$ = Smtlib::mk_diff_list($3); }
| OPEN_PAR TIMES term_list opt_annotations CLOSE_PAR         { $$ = Smtlib::mk_prod_list($3); }
| OPEN_PAR DIVIDE term term opt_annotations CLOSE_PAR        { $$ = Smtlib::mk_div(*$3, *$4); }
| OPEN_PAR OPPOSITE term opt_annotations CLOSE_PAR           { $$ = Smtlib::mk_opposite(*$3); }
| OPEN_PAR ITE formula term term opt_annotations CLOSE_PAR   { $$ = Smtlib::mk_cond(*$3, *$4, *$5); }
;

term_list:
  term            { $$ = Smtlib::unit_term_list(*$1); }
| term_list term  { $$ = Smtlib::append_term($1, *$2); }
;

term_list2:
  term_list term  { $$ = Smtlib::append_term($1, *$2); }
;

base_term:
  VAR     { $$ = Smtlib::mk_var($1); }
| IDENT   { $$ = Smtlib::mk_var($1); }
| NUMBER  { $$ = Smtlib::mk_const($1); }
;

%%

namespace Smtlib_parser {

void parser::error(const std::string&) { throw Parsing::Parse_error(); }

void benchmark(lexer_function lexer, Smtlib_tokenizer::lexer_buffer& buffer) {
  token_source source{lexer, buffer};
  try {
    parser(source).parse();
  } catch (...) {
    // A read that stops inside a "let" or "flet" body leaves no binding behind.
    Smtlib::clear_aliases();
    throw;
  }
}

}  // namespace Smtlib_parser
