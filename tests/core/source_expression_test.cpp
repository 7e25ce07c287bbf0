/*
 * Tests the source-term constructors and helpers over source atoms. mk_sum and mk_product join
 * operand lists only at the outer level, and they neither fold constants nor drop units. mk_neg
 * cancels one doubled negation. simplify_source_atomic with true negates an atom by complementing
 * its relation. The collectors add variable names into a given set, and the free-variable versions
 * skip bound names.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/formula.hpp"
#include "tests/core/debug_print.hpp"
#include "tests/support/builders.hpp"

using namespace Formula;
using namespace test_builders;
using F = source_formula;

TEST(TermConstructors, SumsJoinOnlyOutermostLists) {
  auto a = var("a"), b = var("b"), c = var("c"), d = var("d");
  struct Case {
    source_expression built, expected;
  };
  // When exactly one side is a list of the same kind, the other operand goes in front of it. When
  // both are lists, the left list comes before the right one. Lists of the other kind stay nested,
  // and constants and units are kept.
  for (const Case& k : std::vector<Case>{
           {mk_sum(mk_sum(a, b), c), sum({c, a, b})},
           {mk_sum(mk_sum(mk_sum(a, b), c), d), sum({d, c, a, b})},
           {mk_sum(a, mk_sum(b, c)), sum({a, b, c})},
           {mk_sum(mk_sum(a, b), mk_sum(c, d)), sum({a, b, c, d})},
           {mk_sum(c, sum({a, b})), sum({c, a, b})},
           {mk_sum(sum({a}), sum({})), sum({a})},
           {mk_sum(sum({}), a), sum({a})},
           {mk_sum(num(1), num(2)), sum({num(1), num(2)})},
           {mk_sum(a, mk_neg(b)), sum({a, neg(b)})},
           {mk_sum(product({a, b}), c), sum({product({a, b}), c})},
           {mk_product(mk_product(a, b), c), product({c, a, b})},
           {mk_product(num(1), a), product({num(1), a})},
           {mk_product(sum({a, b}), c), product({sum({a, b}), c})},
       })
    EXPECT_EQ(compare(k.built, k.expected), 0) << ::testing::PrintToString(k.built);
}

TEST(TermConstructors, NegationRemovesOnlyADoubledNeg) {
  auto x = var("x");
  // One pair of negations is removed, leaving the outer single neg.
  EXPECT_EQ(compare(mk_neg(neg(neg(x))), neg(x)), 0);
  EXPECT_EQ(compare(mk_neg(neg(x)), x), 0);
  // A negative constant is wrapped in neg, not folded.
  EXPECT_EQ(compare(mk_neg(num(-3)), neg(num(-3))), 0);
  EXPECT_EQ(compare(mk_neg(mk_neg(mk_neg(x))), neg(x)), 0);
}

TEST(SourceAtomRule, NegationComplementsTheRelation) {
  auto x = var("x"), y = var("y");
  struct Case {
    relation r, complement;
  };
  for (const Case& k : std::vector<Case>{{LESS, GREATER_EQ},
                                         {GREATER_EQ, LESS},
                                         {LESS_EQ, GREATER},
                                         {GREATER, LESS_EQ},
                                         {EQUAL, UNEQUAL},
                                         {UNEQUAL, EQUAL}}) {
    // With true, the relation is replaced by its complement. With false, the atom is kept as it
    // is.
    EXPECT_EQ(simplify_source_atomic(true, cmp(x, k.r, y)), atom(cmp(x, k.complement, y))) << k.r;
    EXPECT_EQ(simplify_source_atomic(false, cmp(x, k.r, y)), atom(cmp(x, k.r, y))) << k.r;
  }
  // A negated propositional atom becomes Not over it.
  EXPECT_EQ(simplify_source_atomic(true, source_atomic::Propositional("P")), F::Not(prop("P")));
  EXPECT_EQ(simplify_source_atomic(false, source_atomic::Propositional("P")), prop("P"));
}

TEST(VariableCollection, NamesOnceAndNeverBooleans) {
  auto x = var("x"), y = var("y");
  EXPECT_EQ(collect_source_variables_in_expression(quotient(x, sum({y, neg(x)})), {}), (stringset{"x", "y"}));
  // The second argument is the starting set, and names are added to it.
  EXPECT_EQ(collect_source_variables_in_expression(sum({}), {"a"}), (stringset{"a"}));
  EXPECT_EQ(collect_source_variables_in_expression(num(7), {}), stringset{});
  EXPECT_EQ(collect_source_variables_in_expression(product({num(2), var("z")}), {"z"}), (stringset{"z"}));
  EXPECT_EQ(collect_source_variables_in_atomic(source_atomic::Propositional("P"), {"a"}), (stringset{"a"}));
  EXPECT_EQ(collect_source_variables_in_atomic(lt(x, quotient(num(1), y)), {}), (stringset{"x", "y"}));

  auto x_plus_y = sum({x, y});
  // The first argument lists bound names, which are not added.
  EXPECT_EQ(collect_free_variables_in_expression({"x"}, {}, x_plus_y), (stringset{"y"}));
  // A bound name already in the starting set stays in the result.
  EXPECT_EQ(collect_free_variables_in_expression({"x"}, {"x"}, x_plus_y), (stringset{"x", "y"}));
  EXPECT_EQ(collect_free_variables_in_atomic({"y"}, {}, lt(x, y)), (stringset{"x"}));
  EXPECT_EQ(collect_free_variables_in_atomic({}, {}, source_atomic::Propositional("P")), stringset{});
}
