#pragma once
// The reader of LIRA syntax: one formula over linear comparisons, with the
// connectives NOT, AND, XOR, OR, IMPLIES and the quantifiers EXISTS and FORALL.

#include <istream>
#include <utility>

#include "core/formula.hpp"
#include "frontend/parser_helper.hpp"

namespace Lira_parser {

// Reads the whole stream as one formula and returns it with its extent. Fails with
// "lexing: empty token" at a byte that starts no token or a comment left open, and
// with "error while parsing expression" or "error while parsing atomic" at a
// syntax error, after the error production that catches it.
std::pair<Formula::source_formula, Parser_helper::extent> proposition_eof(std::istream& in);

}  // namespace Lira_parser
