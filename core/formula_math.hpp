#pragma once
// Formulas, terms and linear forms written in the restricted Mathematica syntax:
// bracketed heads for the Boolean structure ("And[", "Exists[", ...) and
// parenthesised infix forms for arithmetic, the forms the Mathematica reader accepts.
//
// Every printer writes its pieces straight to the stream it is given, adds no
// newline and no trailing blank, and never flushes: the caller ends the line.

#include <functional>
#include <ostream>
#include <string>

#include "core/formula.hpp"

namespace Formula_math {

template <class Atom>
using atom_printer = std::function<void(std::ostream&, const Atom&)>;
using variable_printer = std::function<void(std::ostream&, const std::string&)>;

// Writes the name unchanged.
void print_name(std::ostream& out, const std::string& name);

namespace detail {

template <class Atom>
class formula_printer {
 public:
  using F = Formula::quantified_formula<Atom>;

  formula_printer(atom_printer<Atom> print_atom, variable_printer print_variable, std::ostream& out)
      : print_atom_(std::move(print_atom)), print_variable_(std::move(print_variable)), out_(out) {}

  void operator()(const F& f) const {
    using Formula::Kind;
    switch (f.kind()) {
      case Kind::And:
        if (f.operands().empty()) out_ << "True";
        else print_head("And[", f.operands());
        return;
      case Kind::Or:
        if (f.operands().empty()) out_ << "False";
        else print_head("Or[", f.operands());
        return;
      case Kind::Xor:
        print_head("Xor[", f.operands());
        return;
      case Kind::Not:
        print_head("Not[", {f.negated()});
        return;
      case Kind::Ite:
        print_head("If[", f.operands());  // condition, then, else
        return;
      case Kind::Exists:
        print_quantifier("Exists[", f);
        return;
      case Kind::Forall:
        print_quantifier("ForAll[", f);
        return;
      case Kind::Atomic:
        print_atom_(out_, f.atom());
        return;
    }
  }

 private:
  // head, the operands separated by ", ", then "]".
  void print_head(const char* head, const typename F::list& operands) const {
    out_ << head;
    print_separated(operands, [this](const F& g) { (*this)(g); });
    out_ << ']';
  }

  // A single variable stands alone; any other number goes in braces.
  void print_quantifier(const char* head, const F& f) const {
    out_ << head;
    if (f.variables().size() == 1) {
      out_ << f.variables().front();
    } else {
      out_ << '{';
      print_separated(f.variables(), [this](const std::string& name) { print_variable_(out_, name); });
      out_ << '}';
    }
    out_ << ", ";
    (*this)(f.body());
    out_ << ']';
  }

  template <class Item, class Print>
  void print_separated(const std::vector<Item>& items, Print print) const {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out_ << ", ";
      print(items[i]);
    }
  }

  atom_printer<Atom> print_atom_;
  variable_printer print_variable_;
  std::ostream& out_;
};

}  // namespace detail

// The printer of formulas over one atom type, writing to out.
template <class Atom>
std::function<void(const Formula::quantified_formula<Atom>&)> print_formula(atom_printer<Atom> print_atom,
                                                                            variable_printer print_variable,
                                                                            std::ostream& out) {
  return detail::formula_printer<Atom>(std::move(print_atom), std::move(print_variable), out);
}

void print_source_expression(std::ostream& out, const Formula::source_expression& e);
// The terms in list order with the separator between neighbours; nothing for none.
void print_source_expression_list(const std::string& separator, std::ostream& out,
                                  const Formula::source_expression::list& terms);
void print_source_atomic(std::ostream& out, const Formula::source_atomic& atom);
// The output syntax "math".
void print_source_quantified_formula(std::ostream& out, const Formula::source_formula& f);

// "0", or "Plus[" and the terms "c" (constant) and "c*name" separated by ", " "]".
void print_linear_expression(std::ostream& out, const Formula::var_mapper& namer, const Formula::linear_expression& e);
// The namer comes first, so that the function fixed to a namer is an atom printer.
void print_linear_atomic(const Formula::var_mapper& namer, std::ostream& out, const Formula::linear_atomic& atom);
std::function<void(std::ostream&, const Formula::linear_formula&)> print_linear_quantified_formula(
    Formula::var_mapper namer);
// Names every dimension by the context's reverse table.
void print_processed_formula(std::ostream& out, const Formula::linearization_context& ctx,
                             const Formula::linear_formula& f);

// Adds the choice "math" to the output syntaxes (Formula::init first).
void init();

}  // namespace Formula_math
