#pragma once
// The formula tree over an atom type, shared as an immutable value, with its
// structural order, the list builders and the smart constructors.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.hpp"
#include "core/iterative_release.hpp"
#include "core/structural_order.hpp"

namespace Formula {

// The constructors of a formula, in ascending rank of the structural order.
enum class Kind { Exists, Or, And, Ite, Not, Xor, Atomic, Forall };

// A quantifier where an unquantified formula is required.
class Quantified : public Named_error {
 public:
  Quantified() : Named_error("Formula.Quantified") {}
};

// An immutable formula: copying one shares its tree. And of no operand is the
// constant true and Or of no operand the constant false.
template <class Atom>
class quantified_formula {
 public:
  using atom_type = Atom;
  using list = std::vector<quantified_formula>;

  static quantified_formula Atomic(Atom atom) { return make(Kind::Atomic, std::move(atom), {}, {}); }
  static quantified_formula Not(quantified_formula f) { return make(Kind::Not, std::nullopt, {std::move(f)}, {}); }
  static quantified_formula And(list operands) {
    return operands.empty() ? True() : make(Kind::And, std::nullopt, std::move(operands), {});
  }
  static quantified_formula Or(list operands) {
    return operands.empty() ? False() : make(Kind::Or, std::nullopt, std::move(operands), {});
  }
  static quantified_formula Xor(list operands) { return make(Kind::Xor, std::nullopt, std::move(operands), {}); }
  static quantified_formula Ite(quantified_formula condition, quantified_formula then_part,
                                quantified_formula else_part) {
    return make(Kind::Ite, std::nullopt, {std::move(condition), std::move(then_part), std::move(else_part)}, {});
  }
  static quantified_formula Exists(std::vector<std::string> variables, quantified_formula body) {
    return make(Kind::Exists, std::nullopt, {std::move(body)}, std::move(variables));
  }
  static quantified_formula Forall(std::vector<std::string> variables, quantified_formula body) {
    return make(Kind::Forall, std::nullopt, {std::move(body)}, std::move(variables));
  }

  // The shared constants And [] and Or [].
  static const quantified_formula& True() {
    static const quantified_formula value = make(Kind::And, std::nullopt, {}, {});
    return value;
  }
  static const quantified_formula& False() {
    static const quantified_formula value = make(Kind::Or, std::nullopt, {}, {});
    return value;
  }

  Kind kind() const { return node_->kind; }
  bool is(Kind k) const { return node_->kind == k; }
  bool is_true() const { return is(Kind::And) && node_->operands.empty(); }
  bool is_false() const { return is(Kind::Or) && node_->operands.empty(); }
  bool shares_node_with(const quantified_formula& other) const { return node_ == other.node_; }

  const Atom& atom() const { return *node_->atom; }                        // Atomic
  const quantified_formula& negated() const { return node_->operands[0]; }  // Not
  const list& operands() const { return node_->operands; }                  // And, Or, Xor
  const quantified_formula& condition() const { return node_->operands[0]; }  // Ite
  const quantified_formula& then_part() const { return node_->operands[1]; }
  const quantified_formula& else_part() const { return node_->operands[2]; }
  const std::vector<std::string>& variables() const { return node_->variables; }  // Exists, Forall
  const quantified_formula& body() const { return node_->operands[0]; }

 private:
  struct Node {
    Kind kind;
    std::optional<Atom> atom;
    list operands;
    std::vector<std::string> variables;
    mutable std::shared_ptr<const Node> next_released{};  // the release chain's link
    Node(Node&&) = default;  // the destructor below would otherwise suppress moves

    // Releases the subtrees without recursion and without allocation, so that
    // dropping a deeply nested formula cannot exhaust the stack or the memory.
    ~Node() {
      release_iteratively<Node>(operands, [](quantified_formula& operand) -> auto& { return operand.node_; });
    }
  };

  explicit quantified_formula(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
  static quantified_formula make(Kind kind, std::optional<Atom> atom, list operands,
                                 std::vector<std::string> variables) {
    return quantified_formula(
        std::make_shared<const Node>(Node{kind, std::move(atom), std::move(operands), std::move(variables)}));
  }

  std::shared_ptr<const Node> node_;
};

// The structural order on formulas: constructor rank first, then the payloads.
template <class Atom>
int compare(const quantified_formula<Atom>& a, const quantified_formula<Atom>& b) {
  if (a.shares_node_with(b)) return 0;
  if (a.kind() != b.kind()) return compare_ints(static_cast<int>(a.kind()), static_cast<int>(b.kind()));
  switch (a.kind()) {
    case Kind::Atomic:
      return compare(a.atom(), b.atom());
    case Kind::Not:
      return compare(a.negated(), b.negated());
    case Kind::And:
    case Kind::Or:
    case Kind::Xor:
    case Kind::Ite:  // the triple (condition, then, else) is held as a list of three
      return compare_lists(a.operands(), b.operands(),
                           [](const auto& x, const auto& y) { return compare(x, y); });
    case Kind::Exists:
    case Kind::Forall:
      if (int c = compare_name_lists(a.variables(), b.variables())) return c;
      return compare(a.body(), b.body());
  }
  return 0;
}

template <class Atom>
bool operator==(const quantified_formula<Atom>& a, const quantified_formula<Atom>& b) {
  return compare(a, b) == 0;
}
template <class Atom>
bool operator!=(const quantified_formula<Atom>& a, const quantified_formula<Atom>& b) {
  return compare(a, b) != 0;
}

// Drops every element that equals its successor.
template <class Atom>
std::vector<quantified_formula<Atom>> collapse_duplicate(const std::vector<quantified_formula<Atom>>& l) {
  std::vector<quantified_formula<Atom>> kept;
  kept.reserve(l.size());
  for (std::size_t i = 0; i < l.size(); ++i)
    if (i + 1 == l.size() || compare(l[i], l[i + 1]) != 0) kept.push_back(l[i]);
  return kept;
}

// Sorts stably by the structural order and merges equal neighbours.
template <class Atom>
std::vector<quantified_formula<Atom>> simplify_vec(std::vector<quantified_formula<Atom>> l) {
  std::stable_sort(l.begin(), l.end(), [](const auto& x, const auto& y) { return compare(x, y) < 0; });
  return collapse_duplicate(l);
}

template <class Atom>
quantified_formula<Atom> mk_v_or1(std::vector<quantified_formula<Atom>> l) {
  return l.size() == 1 ? l.front() : quantified_formula<Atom>::Or(std::move(l));
}

template <class Atom>
quantified_formula<Atom> mk_v_and1(std::vector<quantified_formula<Atom>> l) {
  return l.size() == 1 ? l.front() : quantified_formula<Atom>::And(std::move(l));
}

namespace detail {

// The loop shared by the list builders. Heads of kind `spliced` have their
// operands examined in place; a head for which `absorbs` holds ends the loop with
// that head; every other head goes in front of the accumulator. Returns the
// accumulator in list order, or the absorbing head.
template <class Atom, class Absorbs>
std::pair<std::vector<quantified_formula<Atom>>, std::optional<quantified_formula<Atom>>> accumulate_operands(
    const std::vector<quantified_formula<Atom>>& acc, const std::vector<quantified_formula<Atom>>& l, Kind spliced,
    Absorbs absorbs) {
  using F = quantified_formula<Atom>;
  std::vector<F> examined;  // in the order examined; the accumulator is its reverse
  std::vector<std::pair<const std::vector<F>*, std::size_t>> pending{{&l, 0}};
  while (!pending.empty()) {
    auto& [operands, index] = pending.back();
    if (index == operands->size()) {
      pending.pop_back();
      continue;
    }
    const F& head = (*operands)[index++];
    if (head.is(spliced)) {
      pending.push_back({&head.operands(), 0});
    } else if (absorbs(head)) {
      return {{}, head};
    } else {
      examined.push_back(head);
    }
  }
  std::vector<F> result(examined.rbegin(), examined.rend());
  result.insert(result.end(), acc.begin(), acc.end());
  return {std::move(result), std::nullopt};
}

}  // namespace detail

// The disjunction of acc and l: nested disjunctions spliced in, stopping at true.
template <class Atom>
quantified_formula<Atom> mk_v_or_rec(const std::vector<quantified_formula<Atom>>& acc,
                                     const std::vector<quantified_formula<Atom>>& l) {
  auto [operands, absorbing] =
      detail::accumulate_operands(acc, l, Kind::Or, [](const auto& f) { return f.is_true(); });
  return absorbing ? *absorbing : mk_v_or1(std::move(operands));
}

// The conjunction of acc and l: nested conjunctions spliced in, stopping at false.
template <class Atom>
quantified_formula<Atom> mk_v_and_rec(const std::vector<quantified_formula<Atom>>& acc,
                                      const std::vector<quantified_formula<Atom>>& l) {
  auto [operands, absorbing] =
      detail::accumulate_operands(acc, l, Kind::And, [](const auto& f) { return f.is_false(); });
  return absorbing ? *absorbing : mk_v_and1(std::move(operands));
}

// The exclusive or of acc and l: nested exclusive ors spliced in; always an Xor node.
template <class Atom>
quantified_formula<Atom> mk_v_xor_rec(const std::vector<quantified_formula<Atom>>& acc,
                                      const std::vector<quantified_formula<Atom>>& l) {
  auto operands = detail::accumulate_operands(acc, l, Kind::Xor, [](const auto&) { return false; }).first;
  return quantified_formula<Atom>::Xor(std::move(operands));
}

// The usual disjunction and conjunction of a list: sorted, deduplicated, flattened.
template <class Atom>
quantified_formula<Atom> mk_or_list(std::vector<quantified_formula<Atom>> l) {
  return mk_v_or_rec<Atom>({}, simplify_vec(std::move(l)));
}
template <class Atom>
quantified_formula<Atom> mk_and_list(std::vector<quantified_formula<Atom>> l) {
  return mk_v_and_rec<Atom>({}, simplify_vec(std::move(l)));
}

template <class Atom>
quantified_formula<Atom> mk_or(const quantified_formula<Atom>& a, const quantified_formula<Atom>& b) {
  return mk_or_list<Atom>({a, b});
}
template <class Atom>
quantified_formula<Atom> mk_and(const quantified_formula<Atom>& a, const quantified_formula<Atom>& b) {
  return mk_and_list<Atom>({a, b});
}
template <class Atom>
quantified_formula<Atom> mk_xor(const quantified_formula<Atom>& a, const quantified_formula<Atom>& b) {
  return mk_v_xor_rec<Atom>({}, {a, b});
}

// Removes a double negation; otherwise wraps in Not (constants are not folded).
template <class Atom>
quantified_formula<Atom> mk_not(const quantified_formula<Atom>& f) {
  return f.is(Kind::Not) ? f.negated() : quantified_formula<Atom>::Not(f);
}

// Exists with v in front, merging with an Exists directly below.
template <class Atom>
quantified_formula<Atom> mk_exists(const std::string& v, const quantified_formula<Atom>& f) {
  if (!f.is(Kind::Exists)) return quantified_formula<Atom>::Exists({v}, f);
  std::vector<std::string> variables{v};
  variables.insert(variables.end(), f.variables().begin(), f.variables().end());
  return quantified_formula<Atom>::Exists(std::move(variables), f.body());
}

template <class Atom>
quantified_formula<Atom> mk_forall(const std::string& v, const quantified_formula<Atom>& f) {
  if (!f.is(Kind::Forall)) return quantified_formula<Atom>::Forall({v}, f);
  std::vector<std::string> variables{v};
  variables.insert(variables.end(), f.variables().begin(), f.variables().end());
  return quantified_formula<Atom>::Forall(std::move(variables), f.body());
}

template <class Atom>
bool is_quantifier_free(const quantified_formula<Atom>& f) {
  switch (f.kind()) {
    case Kind::Exists:
    case Kind::Forall:
      return false;
    case Kind::Atomic:
      return true;
    case Kind::Not:
      return is_quantifier_free(f.negated());
    default:
      return std::all_of(f.operands().begin(), f.operands().end(),
                         [](const auto& g) { return is_quantifier_free(g); });
  }
}

// The same formula, known to hold no quantifier; Quantified at any quantifier.
template <class Atom>
quantified_formula<Atom> quantified_to_unquantified(const quantified_formula<Atom>& f) {
  if (!is_quantifier_free(f)) throw Quantified();
  return f;
}

}  // namespace Formula
