#pragma once
// Arithmetic terms over named real variables, comparisons between them, and the
// source formulas built from those atoms.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/formula_normal.hpp"
#include "core/iterative_release.hpp"
#include "core/z.hpp"

namespace Formula {

// Term constructors, in ascending rank of the structural order.
enum class Term_kind { Variable, Integer, Neg, Sum, Quotient, Product };

// An immutable arithmetic term. The empty Sum is 0 and the empty Product is 1.
class source_expression {
 public:
  using list = std::vector<source_expression>;

  static source_expression Variable(std::string name);
  static source_expression Integer(Z value);
  static source_expression Neg(source_expression operand);
  static source_expression Sum(list operands);
  static source_expression Product(list operands);
  static source_expression Quotient(source_expression numerator, source_expression denominator);
  // The shared empty sum, 0.
  static const source_expression& zero();

  Term_kind kind() const { return node_->kind; }
  bool is(Term_kind k) const { return node_->kind == k; }
  const std::string& name() const { return node_->name; }        // Variable
  const Z& value() const { return node_->value; }                // Integer
  const source_expression& operand() const { return node_->operands[0]; }  // Neg
  const list& operands() const { return node_->operands; }       // Sum, Product
  const source_expression& numerator() const { return node_->operands[0]; }  // Quotient
  const source_expression& denominator() const { return node_->operands[1]; }
  bool shares_node_with(const source_expression& other) const { return node_ == other.node_; }

 private:
  struct Node {
    Term_kind kind;
    std::string name;
    Z value;
    list operands;
    mutable std::shared_ptr<const Node> next_released{};  // the release chain's link
    Node(Node&&) = default;  // the destructor below would otherwise suppress moves

    // Releases the subterms without recursion and without allocation (deeply
    // nested terms, exhausted memory).
    ~Node() {
      release_iteratively<Node>(operands, [](source_expression& operand) -> auto& { return operand.node_; });
    }
  };
  explicit source_expression(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
  std::shared_ptr<const Node> node_;
};

int compare(const source_expression& a, const source_expression& b);

// Comparison kinds, in ascending rank of the structural order.
enum relation { GREATER_EQ, UNEQUAL, LESS_EQ, EQUAL, LESS, GREATER };

// The relation that holds exactly when r does not: < and >=, <= and >, = and !=.
relation complement(relation r);

// A comparison between two terms, or a Boolean variable.
class source_atomic {
 public:
  enum class Kind { Propositional, Comparison };  // ascending rank

  static source_atomic Propositional(std::string name);
  static source_atomic Comparison(source_expression left, relation rel, source_expression right);

  Kind kind() const { return kind_; }
  bool is_propositional() const { return kind_ == Kind::Propositional; }
  const std::string& name() const { return name_; }  // Propositional
  const source_expression& left() const { return left_; }  // Comparison
  relation rel() const { return rel_; }
  const source_expression& right() const { return right_; }

 private:
  source_atomic(Kind kind, std::string name, source_expression left, relation rel, source_expression right);
  Kind kind_;
  std::string name_;
  source_expression left_;
  relation rel_;
  source_expression right_;
};

int compare(const source_atomic& a, const source_atomic& b);

using source_formula = quantified_formula<source_atomic>;

// Ordered set of variable names (byte order, a proper prefix first).
using stringset = std::set<std::string>;

// a + b and a * b, joining the operand lists of outermost Sums (Products) without
// looking further; the right operand goes in front of a left Sum's list.
source_expression mk_sum(const source_expression& a, const source_expression& b);
source_expression mk_product(const source_expression& a, const source_expression& b);
// -e, with a doubled negation removed.
source_expression mk_neg(const source_expression& e);

// The atom rule of the source simplifier: a negated comparison becomes the
// complementary comparison; a negated Boolean variable keeps its Not.
source_formula simplify_source_atomic(bool negated, const source_atomic& atom);

// The simplifier of source formulas, built on simplify_source_atomic.
source_formula simplify_source_unquantified_formula(const source_formula& f);

stringset collect_source_variables_in_expression(const source_expression& e, stringset acc);
stringset collect_source_variables_in_atomic(const source_atomic& a, stringset acc);
stringset collect_free_variables_in_expression(const stringset& bound, stringset acc, const source_expression& e);
stringset collect_free_variables_in_atomic(const stringset& bound, stringset acc, const source_atomic& a);
// The real variables of f that no quantifier above them binds.
stringset collect_free_variables_in_formula(const stringset& bound, stringset acc, const source_formula& f);

// The greatest number of nested formula and term nodes on a path from the root,
// measured without recursion, so that it is safe on any input.
std::size_t nesting_depth(const source_formula& f);

// Exists over the free real variables of f in ascending order; f itself when none.
source_formula existential_closure(const source_formula& f);

}  // namespace Formula
