#pragma once
// Left-associative chains of the LIRA reader (a AND b AND c ..., a + b - c ...),
// built in time linear in their length. Each builder gives exactly the value that
// the left fold of the two-operand smart constructor gives (mk_and, mk_or, mk_xor,
// mk_sum, mk_product), without that fold's copy of the whole operand list at every
// step: a 40,000-term sum took 15 s to read that way, 200,000 terms over a minute.

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "core/formula.hpp"

namespace Lira_chains {

// A list that grows at both ends and reverses in constant time: it is
// reverse(front_) followed by back_.
template <class T>
class two_ended_list {
 public:
  two_ended_list() = default;
  explicit two_ended_list(std::vector<T> items) : back_(std::move(items)) {}

  std::size_t size() const { return front_.size() + back_.size(); }
  const T& operator[](std::size_t i) const {
    return i < front_.size() ? front_[front_.size() - 1 - i] : back_[i - front_.size()];
  }
  void push_front(T item) { front_.push_back(std::move(item)); }
  void push_back(T item) { back_.push_back(std::move(item)); }
  void reverse() { std::swap(front_, back_); }

  std::vector<T> take() && {
    std::vector<T> items(std::make_move_iterator(front_.rbegin()), std::make_move_iterator(front_.rend()));
    items.insert(items.end(), std::make_move_iterator(back_.begin()), std::make_move_iterator(back_.end()));
    return items;
  }

 private:
  std::vector<T> front_;
  std::vector<T> back_;
};

// The left fold of mk_and (kind And), mk_or (kind Or) or mk_xor (kind Xor) over
// the operands added in turn.
//
// While the value built so far is a node of the chain's own kind with at least two
// operands (any number for Xor), its operands are held in `joined_`: the smart
// constructor's examination loop puts the operands in front of its accumulator, so
// each step reverses the list; the new operand, with its own operands spliced in,
// goes at the end that the structural order (And and Or) or the argument order
// (Xor) gives. Any other value is held whole in `single_` and combined by the
// smart constructor itself: that happens only while the chain has not yet become
// such a node, or after it has collapsed to a constant.
template <class Atom, Formula::Kind kind>
class connective_chain {
  static_assert(kind == Formula::Kind::And || kind == Formula::Kind::Or || kind == Formula::Kind::Xor);
  using formula = Formula::quantified_formula<Atom>;

 public:
  connective_chain() = default;
  explicit connective_chain(formula first) : single_(std::move(first)) {}

  void add(const formula& operand) {
    if (single_) {
      take_joined_or_single(combine(*single_, operand));
      return;
    }
    int order = kind == Formula::Kind::Xor ? -1 : compare_with_joined(operand);
    if (operand.is(kind)) {
      add_operands_of(operand, order);
    } else if (is_absorbing(operand)) {
      collapse_to(operand);
    } else {
      // Examined after the value built so far when that sorts first, so it ends up
      // in front of the reversed list.
      joined_.reverse();
      if (order < 0)
        joined_.push_front(operand);
      else
        joined_.push_back(operand);
    }
  }

  formula build() && {
    if (single_) return *std::move(single_);
    return make(std::move(joined_).take());
  }

 private:
  static formula combine(const formula& a, const formula& b) {
    if constexpr (kind == Formula::Kind::And) return Formula::mk_and(a, b);
    if constexpr (kind == Formula::Kind::Or) return Formula::mk_or(a, b);
    return Formula::mk_xor(a, b);
  }
  // The constructor's loop over one list, without sorting.
  static formula combine_list(const std::vector<formula>& l) {
    if constexpr (kind == Formula::Kind::And) return Formula::mk_v_and_rec<Atom>({}, l);
    if constexpr (kind == Formula::Kind::Or) return Formula::mk_v_or_rec<Atom>({}, l);
    return Formula::mk_v_xor_rec<Atom>({}, l);
  }
  static formula make(std::vector<formula> operands) {
    if constexpr (kind == Formula::Kind::And) return formula::And(std::move(operands));
    if constexpr (kind == Formula::Kind::Or) return formula::Or(std::move(operands));
    return formula::Xor(std::move(operands));
  }
  // false ends a conjunction, true a disjunction.
  static bool is_absorbing(const formula& f) {
    if constexpr (kind == Formula::Kind::And) return f.is_false();
    if constexpr (kind == Formula::Kind::Or) return f.is_true();
    return false;
  }

  // The constructor's loop splices the operands of `operand` (and of nodes of the
  // chain's kind nested in it) in place, stops at the absorbing constant, and
  // leaves them reversed.
  void add_operands_of(const formula& operand, int order) {
    formula spliced = combine_list({operand});
    if (is_absorbing(spliced)) {
      collapse_to(spliced);
      return;
    }
    joined_.reverse();
    if (order == 0) return;  // an equal operand replaces the whole value
    const std::vector<formula> one_operand{spliced};
    const std::vector<formula>& reversed = spliced.is(kind) ? spliced.operands() : one_operand;
    if (order < 0) {
      for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) joined_.push_front(*it);
    } else {
      for (const formula& f : reversed) joined_.push_back(f);
    }
  }

  void collapse_to(formula constant) {
    joined_ = two_ended_list<formula>();
    single_ = std::move(constant);
  }

  // A node of the chain's kind is taken apart; a conjunction or disjunction of
  // fewer than two operands is a constant and stays whole.
  void take_joined_or_single(formula value) {
    if (value.is(kind) && (kind == Formula::Kind::Xor || value.operands().size() >= 2)) {
      joined_ = two_ended_list<formula>(value.operands());
      single_.reset();
    } else {
      single_ = std::move(value);
    }
  }

  // The structural order between the value built so far and `operand`.
  int compare_with_joined(const formula& operand) const {
    if (!operand.is(kind)) return Formula::compare_ints(static_cast<int>(kind), static_cast<int>(operand.kind()));
    const std::vector<formula>& other = operand.operands();
    std::size_t n = std::min(joined_.size(), other.size());
    for (std::size_t i = 0; i < n; ++i)
      if (int c = Formula::compare(joined_[i], other[i])) return c;
    return Formula::compare_ints(static_cast<long>(joined_.size()), static_cast<long>(other.size()));
  }

  std::optional<formula> single_;
  two_ended_list<formula> joined_;
};

// The left fold of mk_sum (kind Sum) or mk_product (kind Product). Once the value
// is a node of the chain's kind, an operand of that kind has its list appended and
// any other operand goes in front, as the constructor does.
template <Formula::Term_kind kind>
class term_chain {
  static_assert(kind == Formula::Term_kind::Sum || kind == Formula::Term_kind::Product);
  using term = Formula::source_expression;

 public:
  term_chain() = default;
  explicit term_chain(term first) : single_(std::move(first)) {}

  void add(const term& operand) {
    if (single_) {
      term joined = kind == Formula::Term_kind::Sum ? Formula::mk_sum(*single_, operand)
                                                    : Formula::mk_product(*single_, operand);
      joined_ = two_ended_list<term>(joined.operands());
      single_.reset();
    } else if (operand.is(kind)) {
      for (const term& t : operand.operands()) joined_.push_back(t);
    } else {
      joined_.push_front(operand);
    }
  }

  term build() && {
    if (single_) return *std::move(single_);
    std::vector<term> operands = std::move(joined_).take();
    return kind == Formula::Term_kind::Sum ? term::Sum(std::move(operands)) : term::Product(std::move(operands));
  }

 private:
  std::optional<term> single_;
  two_ended_list<term> joined_;
};

using and_chain = connective_chain<Formula::source_atomic, Formula::Kind::And>;
using or_chain = connective_chain<Formula::source_atomic, Formula::Kind::Or>;
using xor_chain = connective_chain<Formula::source_atomic, Formula::Kind::Xor>;
using sum_chain = term_chain<Formula::Term_kind::Sum>;
using product_chain = term_chain<Formula::Term_kind::Product>;

}  // namespace Lira_chains
