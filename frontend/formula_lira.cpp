/*
 * Prints source formulas in LIRA syntax through the shared infix printer. It supplies a dialect
 * with the words "exists" and "forall", the text " : " and an ite writer, together with an integer
 * writer that splits each integer into groups of six decimal digits. Each integer literal in the
 * output therefore has at most six digits and is nested in multiply-and-add expressions. init
 * registers lira_printer as the output syntax "lira".
 */
#include "frontend/formula_lira.hpp"

namespace Formula_lira {
namespace {

// Integers are split into digits of base 1000000, which are the groups of six
// decimal digits counted from the right. Reading the groups off the decimal text
// takes time linear in its length, where repeated division would be quadratic.
constexpr std::size_t group_digits = 6;
constexpr const char* split_base = "1000000";

// An all-zero group prints as 0, and a group such as 000042 prints as 42.
std::string without_leading_zeros(const std::string& group) {
  std::size_t first_significant = group.find_first_not_of('0');
  return first_significant == std::string::npos ? "0" : group.substr(first_significant);
}

void print_ite(std::ostream& out, const Formula::source_formula& ite,
               const Infix_printer::formula_printer& print_operand) {
  out << "ite (";
  print_operand(ite.condition());
  out << ", ";
  print_operand(ite.then_part());
  out << ", ";
  print_operand(ite.else_part());
  out << ")";
}

const Infix_printer::dialect lira_dialect{"exists", "forall", " : ", print_ite};

}  // namespace

void print_split_positive_integer(std::ostream& out, const Z& n) {
  // Only nonnegative values are split here; print_split_integer places the sign outside.
  if (Z::sgn(n) < 0) throw Assert_failure("print_split_positive_integer of a negative integer");
  const std::string digits = Z::to_string(n);
  // For a 13-digit number such as 1234567890123, leading_length is 1 and further_groups is 2, so
  // the output is ((1)*1000000+234567)*1000000+890123.
  std::size_t leading_length = digits.size() % group_digits;
  // A length that is a multiple of six starts with a full group, so 123456 prints with no
  // parenthesis and no further group.
  if (leading_length == 0) leading_length = group_digits;
  const std::size_t further_groups = (digits.size() - leading_length) / group_digits;
  // ((g0)*1000000+g1)*1000000+g2: one opening parenthesis per group after the first.
  out << std::string(further_groups, '(') << digits.substr(0, leading_length);
  for (std::size_t start = leading_length; start < digits.size(); start += group_digits)
    out << ")*" << split_base << "+" << without_leading_zeros(digits.substr(start, group_digits));
}

void print_split_integer(std::ostream& out, const Z& n) {
  if (Z::sgn(n) < 0) {
    // The negative case wraps the groups of -n, so -5 prints as (-(5)).
    out << "(-(";
    print_split_positive_integer(out, Z::neg(n));
    out << "))";
  } else {
    // Nonnegative integers are still parenthesized, so 7 prints as (7).
    out << "(";
    print_split_positive_integer(out, n);
    out << ")";
  }
}

Infix_printer::formula_printer print_lira_quantified_formula(Infix_printer::atom_printer print_atom,
                                                             std::ostream& out) {
  return Infix_printer::print_quantified_formula(lira_dialect, std::move(print_atom), out);
}

void print_lira_source_atomic(std::ostream& out, const Formula::source_atomic& atom) {
  Infix_printer::print_source_atomic(print_split_integer, out, atom);
}

void print_lira_source_expression(std::ostream& out, const Formula::source_expression& e) {
  Infix_printer::print_source_expression(print_split_integer, out, e);
}

void print_lira_source_expression_list(const std::string& separator, std::ostream& out,
                                       const Formula::source_expression::list& terms) {
  Infix_printer::print_source_expression_list(print_split_integer, separator, out, terms);
}

void lira_printer(std::ostream& out, const Formula::source_formula& f) {
  // Builds the printer bound to out and to the LIRA atom printer, then applies it to f.
  print_lira_quantified_formula(print_lira_source_atomic, out)(f);
}

void init() {
  Multiple_choices::add_choice<Formula::syntax_printer>(Formula::output_syntax(), "lira", 10, lira_printer,
                                                        "LIRA syntax");
}

}  // namespace Formula_lira
