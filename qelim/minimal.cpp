/*
 * Keeps two command-line choice sets, one for the conjunction minimization algorithm and one for
 * the order of atoms, and orders candidate conjuncts by the chosen order. init must run before
 * either choice is read: until then the accessors fail. Orders compare the lists of dimensions of
 * the atoms lexicographically. A 30-bit pseudo-random generator gives uniform draws below a bound,
 * and shuffle_generator holds one shared instance of it.
 */
#include "qelim/minimal.hpp"

#include <algorithm>

#include "core/trevolin_options.hpp"

namespace Minimal {
namespace {

// Empty until init fills it; being function-local, it exists whenever it is first asked for.
Multiple_choices::choice_set<minimize_code>& minimize_slot() {
  static Multiple_choices::choice_set<minimize_code> set;
  return set;
}

Multiple_choices::choice_set<sort_atoms_code>& sort_atoms_slot() {
  static Multiple_choices::choice_set<sort_atoms_code> set;
  return set;
}

// Unwraps a slot, failing with Assert_failure while init has not filled it, so minimize_choice and
// sort_atoms_choice fail before init.
template <class Value>
Multiple_choices::choice_base<Value>& made_set(const Multiple_choices::choice_set<Value>& set) {
  if (!set) throw Assert_failure("Minimal::init must run first");
  return *set;
}

// The low 30 bits, so every generated word lies in 0 .. 2^30 - 1.
constexpr std::uint32_t word_mask = (std::uint32_t{1} << 30) - 1;

constexpr std::array<std::uint32_t, 55> initial_words = {
    0x1E62522B, 0x17CD4634, 0x05F4FAD0, 0x06B14ACE, 0x2478A3C4, 0x1EC86C47, 0x255467D6, 0x141D91C7,
    0x2C9DF177, 0x3036C193, 0x27372BF1, 0x17089109, 0x02864B18, 0x3A46B97C, 0x1291DA48, 0x00D37463,
    0x125AC5A1, 0x05961F2F, 0x3E0ED359, 0x1A81C132, 0x3E06766E, 0x0DED8C86, 0x279B6222, 0x3FE1B59F,
    0x0B3F78E1, 0x190D1B86, 0x39CF3DC3, 0x1E9A8194, 0x1064C44C, 0x36C43F7D, 0x23AE534F, 0x07FDF359,
    0x311D0B7E, 0x24E84E7E, 0x04E198E4, 0x33F722CB, 0x17BEDE28, 0x1C51B964, 0x1F00E92A, 0x1359933D,
    0x024CD0B7, 0x19EFFF1C, 0x0A03FDAA, 0x22EBC72E, 0x13922E32, 0x11798EDC, 0x2804A04C, 0x326F3CBD,
    0x10ED4719, 0x1DF93CD6, 0x2AD59D4F, 0x37EFD768, 0x39627F36, 0x066F18C3, 0x0B7F967A};

// The dimensions of the expression's terms, in its own (increasing) order.
std::vector<int> dimension_list(const conjunct& c) {
  std::vector<int> dimensions;
  dimensions.reserve(c.expr.size());
  for (const Formula::linear_term& term : c.expr) dimensions.push_back(term.dimension);
  return dimensions;
}

// The dimension list without the constant term's -1.
std::vector<int> variable_dimension_list(const conjunct& c) {
  std::vector<int> dimensions = dimension_list(c);
  if (!dimensions.empty() && dimensions.front() == Formula::constant_dimension) dimensions.erase(dimensions.begin());
  return dimensions;
}

// A stable sort on a key computed once per candidate; descending reverses the
// order of the keys, not that of equal candidates.
template <class Key_of>
std::vector<conjunct> stable_sorted_by_dimensions(const std::vector<conjunct>& candidates, Key_of key_of,
                                                  bool descending) {
  // Each key is computed once here rather than on every comparison; the pointers point into
  // candidates, which outlives the sort.
  std::vector<std::pair<std::vector<int>, const conjunct*>> keyed;
  keyed.reserve(candidates.size());
  for (const conjunct& c : candidates) keyed.emplace_back(key_of(c), &c);
  const int sign = descending ? -1 : 1;
  // Multiplying by sign negates only nonzero results, so equal keys still compare equal and keep
  // their input order in both directions.
  std::stable_sort(keyed.begin(), keyed.end(), [sign](const auto& a, const auto& b) {
    return sign * int_list_compare(a.first, b.first) < 0;
  });
  std::vector<conjunct> sorted;
  sorted.reserve(candidates.size());
  for (const auto& entry : keyed) sorted.push_back(*entry.second);
  return sorted;
}

}  // namespace

Multiple_choices::choice_base<minimize_code>& minimize_choice() { return made_set(minimize_slot()); }
Multiple_choices::choice_base<sort_atoms_code>& sort_atoms_choice() { return made_set(sort_atoms_slot()); }

// Lexicographic order, where a proper prefix comes first: [1, 2] against [1, 2, 3] gives -1, and
// [1, 3] against [1, 2, 5] gives 1 at the first difference.
int int_list_compare(const std::vector<int>& a, const std::vector<int>& b) {
  const auto [a_rest, b_rest] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (a_rest == a.end()) return b_rest == b.end() ? 0 : -1;
  if (b_rest == b.end()) return 1;
  return *a_rest < *b_rest ? -1 : 1;
}

int compare_atoms_smaller_first(const conjunct& x, const conjunct& y) {
  return int_list_compare(variable_dimension_list(x), variable_dimension_list(y));
}

// Unlike the smaller-first order, this one keeps the constant term's dimension in the key and
// negates the result.
int compare_atoms_larger_first(const conjunct& x, const conjunct& y) {
  return -int_list_compare(dimension_list(x), dimension_list(y));
}

random_generator::random_generator() : words_(initial_words) {}

// The slot just advanced to is replaced by its sum with the slot 24 places further on
// (cyclically), cut to 30 bits, and that word is returned.
std::uint32_t random_generator::raw_draw() {
  index_ = (index_ + 1) % words_.size();
  const std::uint32_t word = (words_[(index_ + 24) % words_.size()] + words_[index_]) & word_mask;
  words_[index_] = word;
  return word;
}

// Bounds from 1 up to 2^30 are accepted; any other bound fails with Invalid_argument.
int random_generator::draw_below(int bound) {
  if (bound < 1 || static_cast<std::uint32_t>(bound) > word_mask + 1) throw Invalid_argument("draw_below: bound out of range");
  // word - draw is the first word of the run of bound values holding word, and a run is whole when
  // it starts at or below limit. For bound 3, limit is 2^30 - 3, and the word 2^30 - 1 gives draw
  // 0 and start 2^30 - 1, which is above limit, so it is drawn again.
  const std::uint32_t limit = word_mask + 1 - static_cast<std::uint32_t>(bound);
  for (;;) {
    const std::uint32_t word = raw_draw();
    const std::uint32_t draw = word % static_cast<std::uint32_t>(bound);
    // Words of the last, incomplete run of bound values are discarded, so that
    // every result is equally likely.
    if (word - draw <= limit) return static_cast<int>(draw);
  }
}

random_generator& shuffle_generator() {
  static random_generator generator;
  return generator;
}

// For None the candidates come back unchanged, as a copy.
std::vector<conjunct> order_candidates(const std::vector<conjunct>& candidates) {
  switch (Multiple_choices::get_choice(sort_atoms_choice())) {
    case sort_atoms_code::Small_first:
      return stable_sorted_by_dimensions(candidates, variable_dimension_list, false);
    case sort_atoms_code::Large_first:
      return stable_sorted_by_dimensions(candidates, dimension_list, true);
    case sort_atoms_code::Shuffle:
      return list_shuffle(candidates);
    case sort_atoms_code::None:
      break;
  }
  return candidates;
}

// A second call returns at once because the minimize set already exists; the sort-atoms set is
// only created in the same call, so both sets are created and registered once.
void init() {
  auto& minimize_set = minimize_slot();
  if (minimize_set) return;
  minimize_set = Multiple_choices::create<minimize_code>("minimize", "Set conjunction minimization algorithm");
  Multiple_choices::add_choice(*minimize_set, "none", 0, minimize_code::None, "None");
  Multiple_choices::add_choice(*minimize_set, "sequential", 20, minimize_code::Sequential, "Sequential minimization");
  Multiple_choices::add_choice(*minimize_set, "divide", 10, minimize_code::Divide, "Divide and conquer minimization");
  Trevolin_options::add_option(Multiple_choices::arg_spec(minimize_set));

  auto& sort_set = sort_atoms_slot();
  sort_set = Multiple_choices::create<sort_atoms_code>("sort-atoms", "Set atom sorting algorithm (for minimization)");
  Multiple_choices::add_choice(*sort_set, "none", 40, sort_atoms_code::None, "None");
  Multiple_choices::add_choice(*sort_set, "small-first", 30, sort_atoms_code::Small_first, "Smaller first");
  Multiple_choices::add_choice(*sort_set, "large-first", 20, sort_atoms_code::Large_first, "Sort atoms larger first");
  Multiple_choices::add_choice(*sort_set, "shuffle", 0, sort_atoms_code::Shuffle, "Random shuffle");
  Trevolin_options::add_option(Multiple_choices::arg_spec(sort_set));
}

}  // namespace Minimal
