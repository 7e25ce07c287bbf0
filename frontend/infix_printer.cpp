/*
 * Writes formulas, atoms and terms in infix form for any dialect. A formula_writer walks the
 * formula tree, sends atoms to the caller's atom printer and hands Ite nodes to the dialect, which
 * prints their operands back through the same walk. print_quantified_formula wraps one writer in a
 * formula_printer. Atoms and terms go through print_source_atomic and print_source_expression,
 * which recurse on subterms and write integer constants with the caller's integer printer.
 */
#include "frontend/infix_printer.hpp"

#include <string>
#include <utility>
#include <vector>

namespace Infix_printer {
namespace {

using Formula::Kind;
using Formula::Term_kind;

// Closes the parentheses opened by a list form or by a run of quantifiers.
void close_parentheses(std::ostream& out, std::size_t count) { out << std::string(count, ')'); }

// Holds one dialect, atom printer and stream for a whole formula. It keeps references to the
// dialect and the stream, so both must outlive the writer and any printer that wraps it.
class formula_writer {
 public:
  formula_writer(const dialect& syntax, atom_printer print_atom, std::ostream& out)
      : syntax_(syntax), print_atom_(std::move(print_atom)), out_(out) {}

  // Recursion depth follows how deeply Not, Ite, quantifier and list operands nest inside one
  // another, not the length of any one operand list.
  void print_rec(const source_formula& f) const {
    switch (f.kind()) {
      case Kind::Atomic:
        print_atom_(out_, f.atom());
        return;
      case Kind::Not:
        out_ << "not (";
        print_rec(f.negated());
        out_ << ")";
        return;
      case Kind::And:
        print_list_op("and", "true", f.operands());
        return;
      case Kind::Or:
        print_list_op("or", "false", f.operands());
        return;
      case Kind::Xor:
        print_list_op("xor", "false", f.operands());
        return;
      case Kind::Ite:
        // The operand printer calls back into this writer, so Ite operands keep the same dialect
        // and atom printer.
        syntax_.print_ite(out_, f, [this](const source_formula& operand) { print_rec(operand); });
        return;
      case Kind::Exists:
        print_quantifier(syntax_.exists_word, f.variables(), f.body());
        return;
      case Kind::Forall:
        print_quantifier(syntax_.forall_word, f.variables(), f.body());
        return;
    }
  }

 private:
  // (f1 word (f2 word (... (fn)))), written in one pass so that a long operand
  // list costs no recursion; the empty list is (empty_text).
  void print_list_op(const char* word, const char* empty_text, const source_formula::list& operands) const {
    if (operands.empty()) {
      out_ << "(" << empty_text << ")";
      return;
    }
    for (std::size_t i = 0; i < operands.size(); ++i) {
      out_ << "(";
      print_rec(operands[i]);
      // The word goes only between neighbours, so [a, b, c] with "and" writes (a and (b and (c
      // before the three closing parentheses.
      if (i + 1 < operands.size()) out_ << " " << word << " ";
    }
    close_parentheses(out_, operands.size());
  }

  void print_quantifier(const char* word, const std::vector<std::string>& variables,
                        const source_formula& body) const {
    // Each variable writes the word, "(", the variable and after_variable, which opens one
    // parenthesis that is closed after the body.
    for (const std::string& variable : variables) out_ << word << "(" << variable << syntax_.after_variable;
    print_rec(body);
    close_parentheses(out_, variables.size());
  }

  const dialect& syntax_;
  atom_printer print_atom_;
  std::ostream& out_;
};

const char* relation_symbol(Formula::relation r) {
  switch (r) {
    case Formula::LESS:
      return "<";
    case Formula::LESS_EQ:
      return "<=";
    case Formula::GREATER:
      return ">";
    case Formula::GREATER_EQ:
      return ">=";
    case Formula::EQUAL:
      return "=";
    case Formula::UNEQUAL:
      return "!=";
  }
  // Reached only for a value outside the six named relations.
  throw Assert_failure("unknown relation");
}

// "(" the terms separated by the operator ")", or the neutral element when there is none.
void print_operation(integer_printer print_integer, const char* neutral, const std::string& separator,
                     std::ostream& out, const source_expression::list& terms) {
  // An empty Sum prints 0 and an empty Product prints 1, with no parentheses. Sum [x, 3] prints
  // (x+3), because the separator has no blanks.
  if (terms.empty()) {
    out << neutral;
    return;
  }
  out << "(";
  print_source_expression_list(print_integer, separator, out, terms);
  out << ")";
}

}  // namespace

formula_printer print_quantified_formula(const dialect& syntax, atom_printer print_atom, std::ostream& out) {
  // The writer is moved into the lambda, so the returned printer owns the atom printer but still
  // refers to the caller's dialect and stream.
  return [writer = formula_writer(syntax, std::move(print_atom), out)](const source_formula& f) {
    writer.print_rec(f);
  };
}

void print_source_atomic(integer_printer print_integer, std::ostream& out, const source_atomic& atom) {
  if (atom.is_propositional()) {
    out << atom.name();
    return;
  }
  print_source_expression(print_integer, out, atom.left());
  out << relation_symbol(atom.rel());
  print_source_expression(print_integer, out, atom.right());
}

void print_source_expression(integer_printer print_integer, std::ostream& out, const source_expression& e) {
  switch (e.kind()) {
    case Term_kind::Variable:
      out << e.name();
      return;
    case Term_kind::Integer:
      print_integer(out, e.value());
      return;
    case Term_kind::Neg:
      // Negations and quotients always get parentheses and blanks, as (- x) and (x / y), unlike
      // sums and products.
      out << "(- ";
      print_source_expression(print_integer, out, e.operand());
      out << ")";
      return;
    case Term_kind::Sum:
      print_operation(print_integer, "0", "+", out, e.operands());
      return;
    case Term_kind::Product:
      print_operation(print_integer, "1", "*", out, e.operands());
      return;
    case Term_kind::Quotient:
      out << "(";
      print_source_expression(print_integer, out, e.numerator());
      out << " / ";
      print_source_expression(print_integer, out, e.denominator());
      out << ")";
      return;
  }
}

void print_source_expression_list(integer_printer print_integer, const std::string& separator, std::ostream& out,
                                  const source_expression::list& terms) {
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (i > 0) out << separator;
    print_source_expression(print_integer, out, terms[i]);
  }
}

}  // namespace Infix_printer
