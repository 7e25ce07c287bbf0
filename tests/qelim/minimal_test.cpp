// The minimal-subset searches, the candidate orders and the shuffle generator.
// Candidates of the searches are small integers; the test records every list it
// is asked about and passes a list when it holds all the required candidates.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "core/formula.hpp"
#include "core/trevolin_options.hpp"
#include "qelim/minimal.hpp"
#include "tests/support/builders.hpp"
#include "tests/support/test_helpers.hpp"

namespace {

using list = std::vector<int>;
using test_builders::lin;

// Passes a list that contains every required candidate; never passes when
// nothing_passes is set.
struct recording_test {
  // These are the candidates a list must contain to pass. With the empty set every list passes,
  // because all_of over an empty range is true.
  std::set<int> required;
  // When this is set, every list fails whatever required holds.
  bool nothing_passes = false;
  // This is mutable because the call operator is const. Each call appends the list it was given,
  // in call order, so a case can compare the whole sequence of questions.
  mutable std::vector<list> asked;

  // The list is recorded before the answer is decided, so failing lists appear too. The order of
  // the list and any repeats in it do not change the answer.
  bool operator()(const list& candidates) const {
    asked.push_back(candidates);
    if (nothing_passes) return false;
    return std::all_of(required.begin(), required.end(), [&](int r) {
      return std::find(candidates.begin(), candidates.end(), r) != candidates.end();
    });
  }
};

// The aggregate order is required, nothing_passes, asked, so every new test starts with an empty
// record.
recording_test requiring(std::set<int> required) { return {std::move(required), false, {}}; }
// The answer is false for every list, the empty one included.
recording_test never_passing() { return {{}, true, {}}; }

using test_helpers::scoped_choice;


// Initialises the options, formula, projection and minimization modules once, before any test of
// the suite.
class MinimalTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Trevolin_options::init();
    Formula::init();
    Projection::init();
    Minimal::init();
  }
};

struct search_case {
  const char* name;
  const char* search;  // a "minimize" identifier
  recording_test test;
  // This is the list passed as the kept argument. In the traces below it comes first in every
  // tested list. Sequential returns it at the end of the result, divide leaves it out of the
  // result, and none ignores it.
  list kept;
  list candidates;
  // These are the lists passed to the test, in call order.
  std::vector<list> expected_tests;
  list expected_result;
};

// Sequential drops one candidate at a time and tests the kept list followed by the remaining
// candidates. A failing drop prepends that candidate to the kept list. Trace for {1, 2, 3, 4} when
// nothing passes: {2, 3, 4} fails, so kept becomes {1}. Then {1, 3, 4} fails, so kept becomes {2,
// 1}, and so on until {4, 3, 2, 1}.
TEST_F(MinimalTest, SearchesTestAndKeepAsSpecified) {
  // Divide first tests the kept list alone and then the kept list plus each half. It recurses into
  // a half that passes. If neither half passes, it minimizes the first half with kept plus the
  // second half, then the second half with kept plus what the first kept. Trace with kept {9}: {9,
  // 1} and {9, 2, 3} fail, {1} stays, and then {9, 1, 3} passes.
  const std::vector<search_case> cases = {
      {"sequential, no candidate", "sequential", requiring({}), {}, {}, {}, {}},
      {"sequential, no candidate, kept list", "sequential", never_passing(), {7}, {}, {}, {7}},
      {"divide, no candidate, kept passes", "divide", requiring({}), {}, {}, {{}}, {}},
      {"divide, no candidate, kept fails", "divide", never_passing(), {}, {}, {{}}, {}},
      {"none, no candidate", "none", never_passing(), {}, {}, {}, {}},
      {"sequential, one unneeded candidate", "sequential", requiring({}), {}, {1}, {{}}, {}},
      {"sequential, one needed candidate", "sequential", requiring({1}), {}, {1}, {{}}, {1}},
      {"divide, one candidate", "divide", requiring({1}), {}, {1}, {{}}, {1}},
      {"divide, two candidates both needed", "divide", requiring({1, 2}), {}, {1, 2}, {{}, {1}, {2}}, {1, 2}},
      {"sequential, never passes", "sequential", never_passing(), {}, {1, 2, 3, 4},
       {{2, 3, 4}, {1, 3, 4}, {2, 1, 4}, {3, 2, 1}}, {4, 3, 2, 1}},
      {"divide, never passes", "divide", never_passing(), {}, {1, 2, 3, 4},
       {{}, {1, 2}, {3, 4}, {3, 4, 1}, {3, 4, 2}, {1, 2, 3}, {1, 2, 4}}, {1, 2, 3, 4}},
      {"sequential, only the last matters", "sequential", requiring({3}), {}, {1, 2, 3}, {{2, 3}, {3}, {}}, {3}},
      {"divide, only the last matters", "divide", requiring({3}), {}, {1, 2, 3}, {{}, {1}, {2, 3}, {2}, {3}}, {3}},
      {"divide, first half passes", "divide", requiring({2}), {}, {1, 2, 3, 4}, {{}, {1, 2}, {1}, {2}}, {2}},
      {"sequential, kept list stays behind", "sequential", requiring({1, 3}), {9}, {1, 2, 3},
       {{9, 2, 3}, {1, 9, 3}, {1, 9}}, {3, 1, 9}},
      {"divide, kept list never in the result", "divide", requiring({1, 3}), {9}, {1, 2, 3},
       {{9}, {9, 1}, {9, 2, 3}, {9, 1, 2}, {9, 1, 3}}, {1, 3}},
      {"none, no test", "none", never_passing(), {9}, {3, 1, 2}, {}, {3, 1, 2}},
  };
  // Each case sets the search for its own iteration only. The scoped_choice puts the previous
  // choice back when the iteration ends.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scoped_choice<Minimal::minimize_code> choice(Minimal::minimize_choice(), c.search);
    // This is a copy, so the calls record into a local rather than into the case table.
    const recording_test test = c.test;
    EXPECT_EQ(Minimal::minimize(test, c.kept, c.candidates), c.expected_result);
    // This check runs after the minimize call above, which is what fills the record.
    EXPECT_EQ(test.asked, c.expected_tests);
  }
}

// Because 37 is odd, the first split is uneven. The required candidates include both ends and the
// adjacent pair 17, 18, and the result keeps the input order.
TEST_F(MinimalTest, DivideOnManyCandidatesFindsTheRequiredOnes) {
  list candidates(37);
  for (int i = 0; i < 37; ++i) candidates[i] = i;
  const recording_test test = requiring({0, 5, 17, 18, 36});
  scoped_choice<Minimal::minimize_code> choice(Minimal::minimize_choice(), "divide");
  EXPECT_EQ(Minimal::minimize(test, {}, candidates), (list{0, 5, 17, 18, 36}));
}

// With an odd length the first half is the shorter one, which is why divide tested {1} before {2,
// 3} above. The empty list splits into two empty lists.
TEST_F(MinimalTest, SplitTakesTheSmallerHalfFirst) {
  EXPECT_EQ(Minimal::split(list{1, 2, 3}), std::make_pair(list{1}, list{2, 3}));
  EXPECT_EQ(Minimal::split(list{}), std::make_pair(list{}, list{}));
}

TEST_F(MinimalTest, IntListCompare) {
  struct compare_case {
    list a, b;
    int expected;
  };
  // The comparison is lexicographic by element, and the first difference decides. So {1} is above
  // {0, 5} even though it is shorter. A proper prefix is below the longer list, and the result is
  // always -1, 0 or 1.
  const std::vector<compare_case> cases = {
      {{}, {}, 0}, {{}, {0}, -1}, {{0}, {}, 1}, {{-1, 0}, {-1, 0}, 0}, {{0, 2}, {0, 3}, -1}, {{1}, {0, 5}, 1}, {{0}, {0, 1}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Minimal::int_list_compare(c.a, c.b), c.expected);
}

// Candidates whose expressions have the given dimension lists; the coefficient
// of the first term tells them apart.
std::vector<Projection::conjunct> conjuncts_over(const std::vector<list>& dimension_lists) {
  std::vector<Projection::conjunct> conjuncts;
  // Tags count from 1, so the third list gets first coefficient 3, and all its later terms get
  // coefficient 1.
  long tag = 1;
  for (const list& dimensions : dimension_lists) {
    Formula::linear_expression::terms_type terms;
    // order_of reads the first term, so every dimension list used here must be non-empty.
    for (int d : dimensions) terms.push_back({d, Z::of_int(terms.empty() ? tag : 1)});
    conjuncts.push_back({Formula::linear_expression(std::move(terms)), Formula::GREATER_EQ});
    ++tag;
  }
  return conjuncts;
}

// The position in the input of every ordered candidate.
list order_of(const std::vector<Projection::conjunct>& ordered) {
  list positions;
  // This undoes the tagging: a first coefficient of 3 gives position 2.
  for (const auto& c : ordered) positions.push_back(static_cast<int>(c.expr[0].coefficient.to_long()) - 1);
  return positions;
}

TEST_F(MinimalTest, SortingOrders) {
  struct sort_case {
    std::vector<list> dimension_lists;
    list small_first, large_first;
  };
  const std::vector<sort_case> cases = {
      {{{0}, {-1, 1}}, {0, 1}, {0, 1}},               // x and 2 - y
      {{{-1, 1}, {0}}, {1, 0}, {1, 0}},               // the same, other input order
      {{{-1, 0}, {1}}, {0, 1}, {1, 0}},               // 2 - x and y
      {{{0}, {-1, 0}, {0, 1}}, {0, 1, 2}, {2, 0, 1}},  // the constant counts only for large-first
      {{{0, 2}, {0, 2}, {0, 2}}, {0, 1, 2}, {0, 1, 2}},  // equal lists keep their order
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    // The candidates are built once and ordered under both choices. order_candidates takes them as
    // const and returns the ordering.
    const auto candidates = conjuncts_over(c.dimension_lists);
    {
      scoped_choice<Minimal::sort_atoms_code> choice(Minimal::sort_atoms_choice(), "small-first");
      EXPECT_EQ(order_of(Minimal::order_candidates(candidates)), c.small_first);
    }
    {
      scoped_choice<Minimal::sort_atoms_code> choice(Minimal::sort_atoms_choice(), "large-first");
      EXPECT_EQ(order_of(Minimal::order_candidates(candidates)), c.large_first);
    }
  }
  // Small-first treats x and a constant plus x as equal, because the constant's dimension -1 takes
  // no part in its comparison. That is why the fourth case keeps input order under small-first.
  EXPECT_EQ(Minimal::compare_atoms_smaller_first(conjuncts_over({{0}})[0], conjuncts_over({{-1, 0}})[0]), 0);
}

TEST_F(MinimalTest, GeneralizeSearchesInTheSortedOrder) {
  // Dimension lists (1), (-1, 0) and (2); small-first examines (-1, 0) first. Only
  // the candidate over dimension 2 is needed.
  const auto candidates = conjuncts_over({{1}, {-1, 0}, {2}});
  scoped_choice<Minimal::sort_atoms_code> sort(Minimal::sort_atoms_choice(), "small-first");
  scoped_choice<Minimal::minimize_code> search(Minimal::minimize_choice(), "sequential");
  std::vector<list> asked;
  // The test records each tested list as input positions. It passes when some tested conjunct's
  // first term is over dimension 2, that is, position 2.
  const auto test = [&](const std::vector<Projection::conjunct>& tested) {
    asked.push_back(order_of(tested));
    return std::any_of(tested.begin(), tested.end(), [](const auto& c) { return c.expr[0].dimension == 2; });
  };
  // Sequential runs in the order 1, 0, 2. Dropping position 1 leaves {0, 2}, which passes.
  // Dropping 0 leaves {2}, which passes. Dropping 2 leaves {}, which fails, so only position 2 is
  // kept.
  EXPECT_EQ(order_of(Minimal::generalize(test, {}, candidates)), list{2});
  EXPECT_EQ(asked, (std::vector<list>{{0, 2}, {2}, {}}));
}

TEST_F(MinimalTest, DefaultsAndListings) {
  // best holds the default of each choice.
  EXPECT_EQ(Minimal::minimize_choice().best->identifier, "sequential");
  EXPECT_EQ(Minimal::sort_atoms_choice().best->identifier, "none");
  const auto identifiers = [](const auto& set) {
    std::vector<std::string> listed;
    for (const auto* entry : Multiple_choices::listing(set)) listed.push_back(entry->identifier + ": " + entry->description);
    return listed;
  };
  EXPECT_EQ(identifiers(Minimal::minimize_choice()),
            (std::vector<std::string>{"sequential: Sequential minimization", "none: None",
                                      "divide: Divide and conquer minimization"}));
  EXPECT_EQ(identifiers(Minimal::sort_atoms_choice()),
            (std::vector<std::string>{"shuffle: Random shuffle", "none: None", "large-first: Sort atoms larger first",
                                      "small-first: Smaller first"}));
  const auto& options = Trevolin_options::options();
  const auto doc_of = [&](const std::string& key) {
    const auto entry = std::find_if(options.begin(), options.end(), [&](const auto& o) { return o.key == key; });
    // An absent key yields "(missing)", so the comparison fails with a readable value instead of
    // dereferencing the end iterator.
    return entry == options.end() ? std::string("(missing)") : entry->doc;
  };
  EXPECT_EQ(doc_of("--minimize"), "Set conjunction minimization algorithm");
  EXPECT_EQ(doc_of("--sort-atoms"), "Set atom sorting algorithm (for minimization)");
}

TEST(RandomGenerator, RawDrawsFollowTheInitialTable) {
  Minimal::random_generator generator;
  std::vector<std::uint32_t> draws;
  // Sixty draws reach past draw 32, where words already replaced start to be used.
  for (int i = 0; i < 60; ++i) draws.push_back(generator.raw_draw());
  // Draw k (from 1) is word k plus word k + 24 of the table, modulo 2^30; from
  // draw 32 on, one of the two is a word already replaced.
  EXPECT_EQ(draws[0], 0x30DA61BAu);  // 0x17CD4634 + 0x190D1B86
  EXPECT_EQ(draws[1], 0x3FC43893u);  // 0x05F4FAD0 + 0x39CF3DC3
  // Indices 30 and 31 are draws 31 and 32 in the counting above, one on each side of that point.
  EXPECT_EQ(draws[30], 0x26604584u);
  EXPECT_EQ(draws[31], 0x21F76D38u);
  EXPECT_EQ(draws[54], 0x3A8F1225u);
  EXPECT_EQ(draws[55], 0x27E0BA16u);
  EXPECT_EQ(draws[59], 0x12C00404u);
}

TEST(RandomGenerator, BoundedDrawsDiscardTheIncompleteRun) {
  // Below 2^29 + 1 every word at or above the bound is discarded: the first four
  // words are, the fifth is the result.
  Minimal::random_generator bounded, raw;
  // This advances the plain generator past the four discarded words, so its fifth word must equal
  // the first bounded result.
  for (int i = 0; i < 4; ++i) raw.raw_draw();
  EXPECT_EQ(bounded.draw_below((1 << 29) + 1), static_cast<int>(raw.raw_draw()));
  // The bounded generator carries on after the word it accepted.
  EXPECT_EQ(bounded.draw_below((1 << 29) + 1), 151173925);
  // A bound of zero leaves no value to draw, so the call throws.
  EXPECT_THROW(bounded.draw_below(0), Invalid_argument);
}

TEST(RandomGenerator, ShuffleOfThreeDrawsBelowThreeThenBelowTwo) {
  Minimal::random_generator generator;
  // Draws 0 below 3 (no exchange), then 1 below 2 (positions 1 and 2 exchanged).
  EXPECT_EQ(Minimal::list_shuffle(list{10, 11, 12}, generator), (list{10, 12, 11}));
  // A fresh generator starts in the same state, so it repeats the two draws the shuffle made.
  Minimal::random_generator probe;
  EXPECT_EQ(probe.draw_below(3), 0);
  EXPECT_EQ(probe.draw_below(2), 1);
}

TEST(RandomGenerator, ShufflesRepeatFromRunToRunAndContinueTheSequence) {
  const list input = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Default-constructed generators share one starting state, so the two runs give the same
  // permutation. A second shuffle on the same generator continues its sequence and gives a
  // different one.
  Minimal::random_generator first_run, second_run;
  const list first = Minimal::list_shuffle(input, first_run);
  EXPECT_EQ(first, (list{4, 7, 0, 5, 2, 3, 6, 8, 9, 1}));
  EXPECT_EQ(Minimal::list_shuffle(input, second_run), first);
  EXPECT_EQ(Minimal::list_shuffle(input, first_run), (list{7, 6, 2, 8, 4, 0, 1, 5, 9, 3}));
}

TEST(RandomGenerator, ShortListsDrawNothing) {
  Minimal::random_generator generator;
  EXPECT_EQ(Minimal::list_shuffle(list{}, generator), list{});
  EXPECT_EQ(Minimal::list_shuffle(list{5}, generator), list{5});
  // This is the first raw draw of a fresh generator, so the two short shuffles consumed no words.
  EXPECT_EQ(generator.raw_draw(), 0x30DA61BAu);
}

}  // namespace
