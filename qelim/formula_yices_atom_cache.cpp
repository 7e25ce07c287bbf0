#include "qelim/formula_yices_atom_cache.hpp"

#include <string>

namespace Formula_yices {

namespace {

using Formula::linear_atomic;
using Formula::linear_expression;

// The tags that stand for the two kinds of atom in the hashed tree.
constexpr std::int64_t greater_eq_tag = -349029903;
constexpr std::int64_t propositional_tag = -348537823;

// The walk: a running value modulo 2^64, at most 10 items hashed and at most 100
// visits made. Every visit spends one visit; a visit made when either budget is
// exhausted hashes nothing and goes no deeper. A node's children are visited from
// the last to the first.
class atom_hasher {
 public:
  std::uint32_t result() const { return static_cast<std::uint32_t>(h_ & 0x3FFFFFFF); }

  void atom(const linear_atomic& a) {
    if (a.is_propositional())
      node([&] {
        text(a.name());
        integer(propositional_tag);
      });
    else
      node([&] {
        list(a.expression(), 0);
        integer(greater_eq_tag);
      });
  }

 private:
  bool enter() {
    --visits_;
    if (items_ < 0 || visits_ < 0) return false;
    --items_;
    return true;
  }

  void integer(std::int64_t n) {
    if (enter()) h_ = h_ * 65599 + static_cast<std::uint64_t>(n);
  }

  void big_integer(const Z& c) {
    if (enter()) h_ = h_ * 65599 + static_cast<std::uint64_t>(mpz_get_si(c.get_mpz_t()));
  }

  void text(const std::string& s) {
    if (!enter()) return;
    for (unsigned char b : s) h_ = h_ * 19 + b;
  }

  template <class Children>
  void node(Children visit_children) {
    if (!enter()) return;
    h_ *= 19;
    visit_children();
  }

  // The list from its element `first` on: a cell (element, rest), or 0 when empty.
  void list(const linear_expression& e, std::size_t first) {
    if (first == e.size()) return integer(0);
    node([&] {
      list(e, first + 1);
      const Formula::linear_term& t = e[first];
      node([&] {
        big_integer(t.coefficient);
        integer(t.dimension);
      });
    });
  }

  std::uint64_t h_ = 0;
  int items_ = 10;
  int visits_ = 100;
};

std::size_t mix(std::size_t h, std::size_t item) { return h ^ (item + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); }

std::size_t whole_integer_hash(const Z& c) {
  mpz_srcptr n = c.get_mpz_t();
  std::size_t h = static_cast<std::size_t>(mpz_sgn(n) + 1);
  for (std::size_t i = 0; i < mpz_size(n); ++i) h = mix(h, mpz_getlimbn(n, static_cast<mp_size_t>(i)));
  return h;
}

}  // namespace

std::uint32_t hash_linear_atomic(const linear_atomic& atom) {
  atom_hasher hasher;
  hasher.atom(atom);
  return hasher.result();
}

std::size_t atom_cache_table::whole_atom_hash::operator()(const linear_atomic& atom) const {
  if (atom.is_propositional()) return mix(1, std::hash<std::string>()(atom.name()));
  std::size_t h = 0;
  for (const Formula::linear_term& t : atom.expression())
    h = mix(mix(h, static_cast<std::size_t>(t.dimension)), whole_integer_hash(t.coefficient));
  return h;
}

const Yices::expr* atom_cache_table::find(const linear_atomic& atom) const {
  auto found = index_.find(atom);
  return found == index_.end() ? nullptr : &found->second;
}

void atom_cache_table::add(const linear_atomic& atom, Yices::expr term) {
  if (!index_.emplace(atom, term).second) return;
  std::uint32_t hash = hash_linear_atomic(atom);
  buckets_[hash % buckets_.size()].push_back(entry{atom, term, hash});
  if (size() > 2 * buckets_.size()) grow();
}

void atom_cache_table::grow() {
  std::vector<chain> grown(2 * buckets_.size() + 1);
  for (chain& c : buckets_)
    for (entry& e : c) grown[e.hash % grown.size()].push_back(std::move(e));  // last entry first
  buckets_ = std::move(grown);
}

}  // namespace Formula_yices
