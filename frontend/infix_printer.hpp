#pragma once
// The layout that the LIRA and Redlog printers share: connectives as infix words
// in nested parentheses, quantifiers as one call per variable, comparisons and
// parenthesised terms. A dialect supplies what the two syntaxes write differently.

#include <functional>
#include <ostream>
#include <string>

#include "core/formula.hpp"

namespace Infix_printer {

using Formula::source_atomic;
using Formula::source_expression;
using Formula::source_formula;

// Writes one atom, called as (output stream, atom).
using atom_printer = std::function<void(std::ostream&, const source_atomic&)>;
// Writes one formula to the stream it is bound to.
using formula_printer = std::function<void(const source_formula&)>;
// Writes one integer constant of a term.
using integer_printer = void (*)(std::ostream&, const Z&);

struct dialect {
  const char* exists_word;
  const char* forall_word;
  // Written between a quantified variable and what it scopes over.
  const char* after_variable;
  // Writes an Ite node; its operands go through the given printer.
  void (*print_ite)(std::ostream&, const source_formula& ite, const formula_printer& print_operand);
};

// The printer of formulas in the dialect, writing atoms with the atom printer.
// And, Or and Xor lists take the list form: "(" f1 " and " "(" f2 " and " ... ")" ")",
// one more pair of parentheses around every tail, and the word for "true" or
// "false" inside the parentheses for an empty list. A quantifier over x1 ... xn
// writes "exists(" x1 ... "exists(" xn, the body and n closing parentheses; one
// over no variable writes its body alone.
formula_printer print_quantified_formula(const dialect& syntax, atom_printer print_atom, std::ostream& out);

// The comparison l, its relation symbol and m, with no blanks; a Boolean variable by its name.
void print_source_atomic(integer_printer print_integer, std::ostream& out, const source_atomic& atom);
void print_source_expression(integer_printer print_integer, std::ostream& out, const source_expression& e);
// The terms in list order with the separator between neighbours.
void print_source_expression_list(integer_printer print_integer, const std::string& separator, std::ostream& out,
                                  const source_expression::list& terms);

}  // namespace Infix_printer
