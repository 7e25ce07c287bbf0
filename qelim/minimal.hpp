#pragma once
// Shortening a list of candidate constraints: given a monotone test on candidate
// lists and a list that passes it, find a sub-list that still passes, with few
// tests. The "minimize" setting picks the search and "sort-atoms" the order in
// which the candidates are examined; since the searches keep or drop candidates in
// list order, the order decides which of several short lists is found.
//
// Every test sees the kept list followed by candidates, in the order stated at
// each search. The searches assume the test is monotone (a list containing a
// passing list passes too) and never check it.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/multiple_choices.hpp"
#include "qelim/projection.hpp"

namespace Minimal {

using Projection::conjunct;

// The codes of the "minimize" choices.
enum class minimize_code { Sequential = 0, Divide = 1, None = 2 };
// The codes of the "sort-atoms" choices.
enum class sort_atoms_code { None = 0, Small_first = 1, Large_first = 2, Shuffle = 3 };

// The two choice sets; made by init().
Multiple_choices::choice_base<minimize_code>& minimize_choice();
Multiple_choices::choice_base<sort_atoms_code>& sort_atoms_choice();

template <class T>
std::vector<T> concatenate(const std::vector<T>& front, const std::vector<T>& back) {
  std::vector<T> joined;
  joined.reserve(front.size() + back.size());
  joined.insert(joined.end(), front.begin(), front.end());
  joined.insert(joined.end(), back.begin(), back.end());
  return joined;
}

// The first floor(L/2) elements and the rest, both in input order.
template <class T>
std::pair<std::vector<T>, std::vector<T>> split(const std::vector<T>& list) {
  const auto middle = list.begin() + list.size() / 2;
  return {std::vector<T>(list.begin(), middle), std::vector<T>(middle, list.end())};
}

// Sequential search, one test per candidate: candidate i is dropped when the kept
// list followed by the candidates after i passes, and put in front of the kept list
// otherwise. The result holds the kept candidates in reverse input order, followed
// by the initial kept list; the full candidate list itself is never tested.
template <class Candidate, class Test>
std::vector<Candidate> minimize1(const Test& test, std::vector<Candidate> kept,
                                 const std::vector<Candidate>& candidates) {
  for (auto candidate = candidates.begin(); candidate != candidates.end(); ++candidate) {
    const std::vector<Candidate> later(candidate + 1, candidates.end());
    if (!test(concatenate(kept, later))) kept.insert(kept.begin(), *candidate);
  }
  return kept;
}

// Divide and conquer: a list of at most one candidate is returned untested;
// otherwise a half that passes with the kept list replaces the list, and when
// neither half does, each half is shortened with the other (or its result) kept.
// The kept list never becomes part of the result.
template <class Candidate, class Test>
std::vector<Candidate> minimal_rec(const Test& test, const std::vector<Candidate>& kept,
                                   const std::vector<Candidate>& candidates) {
  if (candidates.size() <= 1) return candidates;
  const auto [first_half, second_half] = split(candidates);
  if (test(concatenate(kept, first_half))) return minimal_rec(test, kept, first_half);
  if (test(concatenate(kept, second_half))) return minimal_rec(test, kept, second_half);
  const std::vector<Candidate> first_part = minimal_rec(test, concatenate(kept, second_half), first_half);
  const std::vector<Candidate> second_part = minimal_rec(test, concatenate(kept, first_part), second_half);
  return concatenate(first_part, second_part);
}

// The search chosen by the current "minimize" setting.
template <class Candidate, class Test>
std::vector<Candidate> minimize(const Test& test, const std::vector<Candidate>& kept,
                                const std::vector<Candidate>& candidates) {
  switch (Multiple_choices::get_choice(minimize_choice())) {
    case minimize_code::Sequential:
      return minimize1(test, kept, candidates);
    case minimize_code::Divide:
      return test(kept) ? kept : minimal_rec(test, kept, candidates);
    case minimize_code::None:
      break;
  }
  return candidates;
}

// -1, 0 or 1: element by element, then the list that ends first is the smaller.
int int_list_compare(const std::vector<int>& a, const std::vector<int>& b);

// The orders of "small-first" and "large-first" on the dimension lists of the
// conjuncts' expressions: negative, zero or positive.
int compare_atoms_smaller_first(const conjunct& x, const conjunct& y);
int compare_atoms_larger_first(const conjunct& x, const conjunct& y);

// An additive lagged-Fibonacci generator on 30-bit words. Every generator starts
// from the same fixed table, so its draws are the same in every run.
class random_generator {
 public:
  random_generator();
  // The next 30-bit word.
  std::uint32_t raw_draw();
  // A uniform integer in [0, bound), for 1 <= bound <= 2^30.
  int draw_below(int bound);

 private:
  std::array<std::uint32_t, 55> words_;
  std::size_t index_ = 0;
};

// The process's one generator, used by "shuffle"; never reseeded.
random_generator& shuffle_generator();

template <class T>
void swap_elements(std::vector<T>& array, std::size_t i, std::size_t j) {
  std::swap(array[i], array[j]);
}

// For i from 0 to n-2, exchanges element i with element i + r, r drawn below n - i.
template <class T>
std::vector<T>& array_shuffle(std::vector<T>& array, random_generator& generator) {
  for (std::size_t i = 0; i + 1 < array.size(); ++i)
    swap_elements(array, i, i + static_cast<std::size_t>(generator.draw_below(static_cast<int>(array.size() - i))));
  return array;
}

template <class T>
std::vector<T> list_shuffle(std::vector<T> list, random_generator& generator = shuffle_generator()) {
  return std::move(array_shuffle(list, generator));
}

// The candidates in the order of the current "sort-atoms" setting.
std::vector<conjunct> order_candidates(const std::vector<conjunct>& candidates);

// Orders the candidates by the current "sort-atoms" setting, then runs the search
// of the current "minimize" setting.
template <class Test>
std::vector<conjunct> generalize(const Test& test, const std::vector<conjunct>& kept,
                                 const std::vector<conjunct>& candidates) {
  return minimize(test, kept, order_candidates(candidates));
}

// Makes the two choice sets with their choices and registers their options.
void init();

}  // namespace Minimal
