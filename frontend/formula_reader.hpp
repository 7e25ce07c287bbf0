#pragma once
// The reader of the restricted Mathematica syntax: one formula, with the Boolean
// structure in bracketed heads (And[...], Exists[x, ...]) or the infix operators
// &&, || and !, over comparisons of arithmetic terms and Boolean variables.

#include <istream>
#include <utility>

#include "core/formula.hpp"
#include "frontend/parser_helper.hpp"

namespace Formula_parser {

// Reads the whole stream as one formula and returns it, built as written (nothing
// sorted, merged or simplified), with its extent. Fails with Parsing::Parse_error at
// the first token that cannot continue a valid input, and with "lexing: empty token"
// at a byte that starts no token or a comment left open.
std::pair<Formula::source_formula, Parser_helper::extent> proposition_eof(std::istream& in);

}  // namespace Formula_parser
