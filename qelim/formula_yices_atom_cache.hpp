#pragma once
// The cache of the solver terms of the linear atoms translated in one solver
// context: a hash table with separate chaining whose layout is fixed, so that the
// order in which it lists its atoms is the same on every run.
//
// It starts with 100 buckets; an atom lives in bucket (hash mod bucket count). A
// new entry goes to the front of its chain; when the entries then outnumber twice
// the buckets, the table grows to 2B + 1 buckets, moving the old chains in
// increasing bucket order, each from its last entry to its first, to the front of
// their new chains. Iteration visits the buckets in increasing order and each
// chain from front to back.
//
// The chains fix only that order. The hash that places atoms in them looks at a
// few items of an atom (every atom of eight or more terms lands in bucket 0), so
// lookups go through a second index keyed by the whole atom; as an atom is held at
// most once, both ways find the same entry.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/linear_expression.hpp"
#include "solver/ml_yices.hpp"

namespace Formula_yices {

// The hash of an atom, in 0 .. 2^30 - 1: a bounded walk over the atom seen as a
// tree, so that a long expression contributes only some of its items.
std::uint32_t hash_linear_atomic(const Formula::linear_atomic& atom);

class atom_cache_table {
 public:
  static constexpr std::size_t initial_bucket_count = 100;

  atom_cache_table() : buckets_(initial_bucket_count) {}

  // The term cached for an equal atom, or null.
  const Yices::expr* find(const Formula::linear_atomic& atom) const;
  // Adds an atom that find does not know.
  void add(const Formula::linear_atomic& atom, Yices::expr term);

  std::size_t size() const { return index_.size(); }
  std::size_t bucket_count() const { return buckets_.size(); }

  // Calls visit(atom, term) for every entry, in iteration order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    for (const chain& c : buckets_)
      for (auto e = c.rbegin(); e != c.rend(); ++e) visit(e->atom, e->term);
  }

 private:
  struct entry {
    Formula::linear_atomic atom;
    Yices::expr term;
    std::uint32_t hash;
  };
  // A chain is held back to front: its front entry is the vector's last element.
  using chain = std::vector<entry>;

  // A hash of every item of an atom, and equality by value.
  struct whole_atom_hash {
    std::size_t operator()(const Formula::linear_atomic& atom) const;
  };
  struct same_atom {
    bool operator()(const Formula::linear_atomic& a, const Formula::linear_atomic& b) const {
      return Formula::compare(a, b) == 0;
    }
  };

  void grow();

  std::vector<chain> buckets_;
  std::unordered_map<Formula::linear_atomic, Yices::expr, whole_atom_hash, same_atom> index_;
};

}  // namespace Formula_yices
