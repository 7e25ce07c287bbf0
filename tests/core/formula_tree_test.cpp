/*
 * Tests the structural order on terms, atoms and formulas, and the smart constructors that build
 * junctions. compare first ranks values by constructor, then compares their parts one by one, left
 * to right. simplify_vec sorts an operand list by this order and keeps one copy of each operand.
 * mk_and, mk_or and mk_xor splice nested junctions of their own kind and fold True and False. The
 * order of their resulting operands is fixed case by case here rather than derived.
 */
#include <gtest/gtest.h>

#include "core/formula.hpp"
#include "tests/core/debug_print.hpp"
#include "tests/support/builders.hpp"

using namespace Formula;
using namespace test_builders;

TEST(StructuralOrder, BooleanAtomSortsBeforeComparison) {
  auto comparison = atom(lt(var("x"), num(0)));
  auto boolean = prop("P");
  // The propositional atom sorts first even though it is given second.
  auto sorted = simplify_vec<source_atomic>({comparison, boolean});
  ASSERT_EQ(sorted.size(), 2u);
  EXPECT_EQ(sorted[0], boolean);
  EXPECT_EQ(mk_and(comparison, boolean), source_formula::And({comparison, boolean}));
}

TEST(StructuralOrder, NamesAndIntegers) {
  // Names compare as strings: a prefix comes first and uppercase comes before lowercase. Integers
  // compare by value, so 9 comes before 10.
  EXPECT_LT(compare(var("x"), var("x1")), 0);
  EXPECT_LT(compare(var("Z"), var("a")), 0);
  EXPECT_LT(compare(num(9), num(10)), 0);
  EXPECT_LT(compare(var("zz"), num(0)), 0);  // Variable ranks before Integer
}

TEST(StructuralOrder, FormulaConstructorRanks) {
  auto a = prop("A");
  // The list is written in increasing order, and the loop checks each adjacent pair.
  std::vector<source_formula> ranked = {source_formula::Exists({"x"}, a), source_formula::Or({a, a}),
                                        source_formula::And({a, a}), source_formula::Ite(a, a, a),
                                        source_formula::Not(a), source_formula::Xor({a}), a,
                                        source_formula::Forall({"x"}, a)};
  // Streaming i into the message identifies which pair failed.
  for (std::size_t i = 0; i + 1 < ranked.size(); ++i) EXPECT_LT(compare(ranked[i], ranked[i + 1]), 0) << i;
}

TEST(SimplifyVec, KeepsOneCopyOfRepeatedAtoms) {
  auto a = prop("A"), b = prop("B");
  // The result holds one copy of each atom, in sorted order.
  auto result = simplify_vec<source_atomic>({b, a, b, a, b});
  EXPECT_EQ(result, (source_formula::list{a, b}));
}

TEST(SmartConstructors, OrAndAnd) {
  auto x = prop("X"), y = prop("Y"), z = prop("Z");
  auto ex = source_formula::Exists({"v"}, z);
  // The order of the result is not the argument order, and a quantified operand lands in a
  // different place than a plain atom, so each case pins its order exactly.
  EXPECT_EQ(mk_or(source_formula::Or({x, y}), z), source_formula::Or({z, y, x}));
  EXPECT_EQ(mk_or(source_formula::Or({x, y}), ex), source_formula::Or({y, x, ex}));
  // True absorbs an Or and False absorbs an And. A repeated operand collapses, and True disappears
  // from a conjunction.
  EXPECT_TRUE(mk_or(x, source_formula::True()).is_true());
  EXPECT_TRUE(mk_and(x, source_formula::False()).is_false());
  EXPECT_TRUE(mk_or(source_formula::False(), source_formula::False()).is_false());
  EXPECT_EQ(mk_and(x, x), x);
  EXPECT_EQ(mk_and(source_formula::And({x, y}), source_formula::And({x, y})), source_formula::And({y, x}));
  EXPECT_EQ(mk_and(x, y), source_formula::And({y, x}));
  EXPECT_EQ(mk_and(source_formula::True(), x), x);
}

TEST(SmartConstructors, Xor) {
  auto p = prop("P"), q = prop("Q"), g = prop("G");
  // Xor keeps a duplicate operand: p xor p is not collapsed.
  EXPECT_EQ(mk_xor(p, p), source_formula::Xor({p, p}));
  EXPECT_EQ(mk_xor(p, g), source_formula::Xor({g, p}));
  EXPECT_EQ(mk_xor(source_formula::Xor({p, q}), g), source_formula::Xor({g, q, p}));
}

TEST(SmartConstructors, NotAndQuantifiers) {
  auto t = source_formula::True(), f = source_formula::False(), a = prop("A");
  // mk_not removes a double negation of a constant, but it only wraps a bare constant in Not.
  EXPECT_TRUE(mk_not(source_formula::Not(t)).is_true());
  EXPECT_TRUE(mk_not(source_formula::Not(f)).is_false());
  EXPECT_EQ(mk_not(f), source_formula::Not(f));
  // mk_exists puts its variable in front of those of a directly nested Exists. It does not merge
  // across a Forall. mk_forall keeps repeated names.
  EXPECT_EQ(mk_exists("x", source_formula::Exists({"y"}, a)), source_formula::Exists({"x", "y"}, a));
  EXPECT_EQ(mk_exists("x", source_formula::Forall({"y"}, a)),
            source_formula::Exists({"x"}, source_formula::Forall({"y"}, a)));
  EXPECT_EQ(mk_forall("x", source_formula::Forall({"x"}, a)), source_formula::Forall({"x", "x"}, a));
}

TEST(QuantifiedToUnquantified, RaisesAtAnyDepth) {
  auto a = prop("A");
  // The Exists is found even under a Not inside an And.
  EXPECT_THROW(quantified_to_unquantified(source_formula::And({a, source_formula::Not(source_formula::Exists({"x"}, a))})),
               Quantified);
  EXPECT_EQ(quantified_to_unquantified(source_formula::Ite(a, a, a)), source_formula::Ite(a, a, a));
}

TEST(StructuralOrder, TermRelationAndAtomRanks) {
  // Each list is written in increasing order, and adjacent pairs are compared.
  std::vector<source_expression> terms = {var("x"), num(0), neg(var("x")), sum({}), quotient(var("x"), num(1)),
                                          product({})};
  for (std::size_t i = 0; i + 1 < terms.size(); ++i) EXPECT_LT(compare(terms[i], terms[i + 1]), 0) << i;
  // This is the same relation order as the relations table in debug_print.hpp.
  std::vector<relation> relations = {GREATER_EQ, UNEQUAL, LESS_EQ, EQUAL, LESS, GREATER};
  for (std::size_t i = 0; i + 1 < relations.size(); ++i)
    EXPECT_LT(compare(cmp(var("x"), relations[i], num(0)), cmp(var("x"), relations[i + 1], num(0))), 0) << i;
  // For linear atoms the comparison form ranks before the propositional one. This is the reverse
  // of source atoms, where the propositional atom sorts first.
  EXPECT_LT(compare(linear_atomic::Greater_eq(lin({{0, 5}})), linear_atomic::Propositional("A")), 0);
}

TEST(StructuralOrder, PayloadsComparePartByPartWithPrefixFirst) {
  auto a = prop("A"), b = prop("B");
  // The shorter prefix comes first, but the first differing element decides before length does.
  EXPECT_LT(compare(sum({var("x")}), sum({var("x"), num(0)})), 0);
  EXPECT_GT(compare(sum({var("y")}), sum({var("x"), num(0)})), 0) << "first element decides before length";
  EXPECT_LT(compare(source_formula::Or({}), source_formula::Or({a})), 0);
  // An Ite compares its condition first.
  EXPECT_LT(compare(source_formula::Ite(a, b, b), source_formula::Ite(b, a, a)), 0);
  // Variable lists compare before bodies. {x} is a prefix of {x, y}, so it sorts first even though
  // body B ranks after A.
  EXPECT_LT(compare(source_formula::Exists({"x"}, b), source_formula::Exists({"x", "y"}, a)), 0);
  // Comparison: left term, then relation, then right term.
  EXPECT_LT(compare(lt(var("x"), num(9)), ge(var("y"), num(0))), 0);
  // When the left terms are equal, the relation decides.
  EXPECT_LT(compare(ge(var("x"), num(9)), lt(var("x"), num(0))), 0);
  EXPECT_EQ(compare(lt(var("x"), num(10)), lt(var("x"), num(10))), 0);
}

TEST(SmartConstructors, NestedDisjunctionsAreSplicedInOrder) {
  auto a = prop("A"), b = prop("B"), c = prop("C"), d = prop("D");
  using F = source_formula;
  EXPECT_EQ(mk_or(a, a), a);
  // The first argument holds the operands already gathered and the second those still pending.
  // Nested disjunctions are spliced, and here the result comes out as Or(d, c, b, a).
  EXPECT_EQ(mk_v_or_rec<source_atomic>({}, {F::Or({F::Or({a, b}), c}), d}), F::Or({d, c, b, a}));
  EXPECT_EQ(mk_v_or_rec<source_atomic>({d}, {a, b}), F::Or({b, a, d}));
  // true met inside a spliced disjunction ends the walk.
  EXPECT_TRUE(mk_v_or_rec<source_atomic>({d}, {F::Or({a, F::True()}), b}).is_true());
  EXPECT_TRUE(mk_v_and_rec<source_atomic>({d}, {F::And({a, F::False()}), b}).is_false());
  // An And with operands is an ordinary operand of a disjunction.
  EXPECT_EQ(mk_v_or_rec<source_atomic>({}, {F::And({a, b})}), F::And({a, b}));
  // Unlike Or, a one-operand Xor keeps its wrapper.
  EXPECT_EQ(mk_v_xor_rec<source_atomic>({}, {a}), F::Xor({a}));
  // An empty Xor splices away to nothing. True is not folded in an Xor and stays as an operand.
  EXPECT_EQ(mk_xor(F::Xor({}), a), F::Xor({a}));
  EXPECT_EQ(mk_xor(F::True(), a), F::Xor({a, F::True()}));
}
