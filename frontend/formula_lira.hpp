#pragma once
// Formulas written in LIRA syntax: the output syntax "lira".

#include <ostream>
#include <string>

#include "core/formula.hpp"
#include "frontend/infix_printer.hpp"

namespace Formula_lira {

// The printer of formulas bound to print_atom and out; Ite is written "ite (" c ", " f ", " g ")".
Infix_printer::formula_printer print_lira_quantified_formula(Infix_printer::atom_printer print_atom,
                                                             std::ostream& out);
void print_lira_source_atomic(std::ostream& out, const Formula::source_atomic& atom);
// Integers in the split form of print_split_integer.
void print_lira_source_expression(std::ostream& out, const Formula::source_expression& e);
void print_lira_source_expression_list(const std::string& separator, std::ostream& out,
                                       const Formula::source_expression::list& terms);

// An integer as an arithmetic expression whose numbers have at most six digits:
// "(" P(n) ")" for n >= 0 and "(-(" P(-n) "))" for a negative n, P being
// print_split_positive_integer.
void print_split_integer(std::ostream& out, const Z& n);
// n >= 0 below 1000000 in decimal; a larger n as "(" P(q) ")*1000000+" r, where q
// and r are the quotient and remainder of n by 1000000 and r has no leading zeros.
void print_split_positive_integer(std::ostream& out, const Z& n);

// The value of the output-syntax choice "lira": source formulas with source atoms.
void lira_printer(std::ostream& out, const Formula::source_formula& f);

// Adds the choice "lira" to the output syntaxes; Formula::init must have run.
void init();

}  // namespace Formula_lira
