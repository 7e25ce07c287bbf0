/*
 * Writes formulas, terms and linear forms as text to a stream. The Boolean structure goes through
 * the print_formula template with an atom printer that depends on the formula type:
 * print_source_atomic for source formulas, and for linear formulas a closure that fixes the
 * variable namer in print_linear_atomic. Terms recurse through print_source_expression, whose sums
 * and products pass through print_operation and print_source_expression_list. init registers the
 * source printer as the output syntax "math", so Formula::init must have run first.
 */
#include "core/formula_math.hpp"

namespace Formula_math {
namespace {

using Formula::source_expression;
using Formula::Term_kind;

const char* relation_symbol(Formula::relation r) {
  switch (r) {
    case Formula::LESS: return "<";
    case Formula::LESS_EQ: return "<=";
    case Formula::GREATER: return ">";
    case Formula::GREATER_EQ: return ">=";
    case Formula::EQUAL: return "==";
    case Formula::UNEQUAL: return "!=";
  }
  // Reached only when r holds a value outside the six listed relations.
  throw Assert_failure("unknown relation");
}

// "(" and the operands separated by the operator ")", or the empty list's value.
void print_operation(std::ostream& out, const source_expression::list& operands, const char* separator,
                     const char* empty_value) {
  // An empty sum prints as 0 and an empty product as 1, their neutral values. Example: a sum of x
  // and 2 prints as (x+2).
  if (operands.empty()) {
    out << empty_value;
    return;
  }
  out << '(';
  print_source_expression_list(separator, out, operands);
  out << ')';
}

}  // namespace

void print_name(std::ostream& out, const std::string& name) { out << name; }

void print_source_expression(std::ostream& out, const source_expression& e) {
  switch (e.kind()) {
    case Term_kind::Variable:
      out << e.name();
      return;
    case Term_kind::Integer:
      out << Z::to_string(e.value());
      return;
    case Term_kind::Neg:
      // A negation is written prefix inside parentheses, as (- x).
      out << "(- ";
      print_source_expression(out, e.operand());
      out << ')';
      return;
    case Term_kind::Sum:
      print_operation(out, e.operands(), "+", "0");
      return;
    case Term_kind::Product:
      print_operation(out, e.operands(), "*", "1");
      return;
    case Term_kind::Quotient:
      out << '(';
      print_source_expression(out, e.numerator());
      out << " / ";
      print_source_expression(out, e.denominator());
      out << ')';
      return;
  }
}

void print_source_expression_list(const std::string& separator, std::ostream& out,
                                  const source_expression::list& terms) {
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (i > 0) out << separator;
    print_source_expression(out, terms[i]);
  }
}

void print_source_atomic(std::ostream& out, const Formula::source_atomic& atom) {
  if (atom.is_propositional()) {
    out << atom.name();
    return;
  }
  print_source_expression(out, atom.left());
  out << relation_symbol(atom.rel());
  print_source_expression(out, atom.right());
}

void print_source_quantified_formula(std::ostream& out, const Formula::source_formula& f) {
  print_formula<Formula::source_atomic>(print_source_atomic, print_name, out)(f);
}

void print_linear_expression(std::ostream& out, const Formula::var_mapper& namer,
                             const Formula::linear_expression& e) {
  // An empty expression is zero. Example: coefficient 3 on x's dimension and -2 on
  // constant_dimension print as Plus[3, x, -2] would be wrong; they print as Plus[3*x, -2],
  // because the constant term is written without a name.
  if (e.empty()) {
    out << '0';
    return;
  }
  out << "Plus[";
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (i > 0) out << ", ";
    out << Z::to_string(e[i].coefficient);
    if (e[i].dimension != Formula::constant_dimension) out << '*' << namer(e[i].dimension);
  }
  out << ']';
}

void print_linear_atomic(const Formula::var_mapper& namer, std::ostream& out, const Formula::linear_atomic& atom) {
  if (atom.is_propositional()) {
    out << atom.name();
    return;
  }
  print_linear_expression(out, namer, atom.expression());
  // A linear atom holds only its expression; the relation is always "at least zero".
  out << " >= 0";
}

std::function<void(std::ostream&, const Formula::linear_formula&)> print_linear_quantified_formula(
    Formula::var_mapper namer) {
  // namer is moved into the closure, so the returned printer owns its own copy; print_atom borrows
  // it by reference for the length of one call.
  return [namer = std::move(namer)](std::ostream& out, const Formula::linear_formula& f) {
    auto print_atom = [&namer](std::ostream& o, const Formula::linear_atomic& a) { print_linear_atomic(namer, o, a); };
    print_formula<Formula::linear_atomic>(print_atom, print_name, out)(f);
  };
}

void print_processed_formula(std::ostream& out, const Formula::linearization_context& ctx,
                             const Formula::linear_formula& f) {
  // A fresh namer is built from ctx on every call.
  print_linear_quantified_formula(Formula::var_mapper_of_linearization_context(ctx))(out, f);
}

void init() {
  Multiple_choices::add_choice<Formula::syntax_printer>(Formula::output_syntax(), "math", 20,
                                                         print_source_quantified_formula, "Mathematica syntax");
}

}  // namespace Formula_math
