/*
 * Prints source formulas in Redlog syntax through the shared infix printer. The dialect supplies
 * "ex", "all", the text ", " and a writer that refuses every Ite, and integers are written in
 * plain decimal. init registers redlog_printer as the output syntax "redlog".
 */
#include "frontend/formula_redlog.hpp"

namespace Formula_redlog {
namespace {

// No splitting here: the full decimal text is written, sign included, so -1234567 prints as
// -1234567.
void print_decimal_integer(std::ostream& out, const Z& n) { out << Z::to_string(n); }

void refuse_ite(std::ostream&, const Formula::source_formula&, const Infix_printer::formula_printer&) {
  // An Ite anywhere in the formula ends printing with this Failure.
  throw Failure("redlog cannot print ite");
}

const Infix_printer::dialect redlog_dialect{"ex", "all", ", ", refuse_ite};

}  // namespace

Infix_printer::formula_printer print_redlog_quantified_formula(Infix_printer::atom_printer print_atom,
                                                               std::ostream& out) {
  return Infix_printer::print_quantified_formula(redlog_dialect, std::move(print_atom), out);
}

void print_redlog_source_atomic(std::ostream& out, const Formula::source_atomic& atom) {
  Infix_printer::print_source_atomic(print_decimal_integer, out, atom);
}

void print_redlog_source_expression(std::ostream& out, const Formula::source_expression& e) {
  Infix_printer::print_source_expression(print_decimal_integer, out, e);
}

void print_redlog_source_expression_list(const std::string& separator, std::ostream& out,
                                         const Formula::source_expression::list& terms) {
  Infix_printer::print_source_expression_list(print_decimal_integer, separator, out, terms);
}

void redlog_printer(std::ostream& out, const Formula::source_formula& f) {
  // Builds the printer bound to out and to the Redlog atom printer, then applies it to f.
  print_redlog_quantified_formula(print_redlog_source_atomic, out)(f);
}

void init() {
  Multiple_choices::add_choice<Formula::syntax_printer>(Formula::output_syntax(), "redlog", 5, redlog_printer,
                                                        "Redlog syntax");
}

}  // namespace Formula_redlog
