#pragma once
// Formulas written in Redlog syntax: the output syntax "redlog".

#include <ostream>
#include <string>

#include "core/formula.hpp"
#include "frontend/infix_printer.hpp"

namespace Formula_redlog {

// The printer of formulas bound to print_atom and out. At an Ite anywhere in the
// formula it fails with "redlog cannot print ite"; what it wrote before stays on
// the stream.
Infix_printer::formula_printer print_redlog_quantified_formula(Infix_printer::atom_printer print_atom,
                                                               std::ostream& out);
void print_redlog_source_atomic(std::ostream& out, const Formula::source_atomic& atom);
// Integers in decimal, a negative one with a leading "-" and no parentheses.
void print_redlog_source_expression(std::ostream& out, const Formula::source_expression& e);
void print_redlog_source_expression_list(const std::string& separator, std::ostream& out,
                                         const Formula::source_expression::list& terms);

// The value of the output-syntax choice "redlog": source formulas with source atoms.
void redlog_printer(std::ostream& out, const Formula::source_formula& f);

// Adds the choice "redlog" to the output syntaxes; Formula::init must have run.
void init();

}  // namespace Formula_redlog
