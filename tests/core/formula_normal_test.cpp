/*
 * Tests the passes that normalise source formulas. These are the simplifier, which pushes negation
 * down to the atoms and folds constants, negation normal form with Ite expansion, the literal
 * mapper, the atom and literal folds, node counting, free-variable collection and existential
 * closure. A fixture runs the simplifier with an atom rule that records what it sees, so a test
 * can check both the result and which atoms were visited. Many expectations pin the exact operand
 * order: the simplifier reverses operand lists, while the NNF conversion keeps them as they are.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formula.hpp"
#include "tests/core/debug_print.hpp"
#include "tests/support/builders.hpp"

using namespace Formula;
using namespace test_builders;
using F = source_formula;

namespace {

// An atom rule that leaves atoms unchanged and records every atom it is handed.
struct Recording_rule {
  // Held as a pointer so that the const call operator can still append to the fixture's vector.
  std::vector<std::string>* seen;
  // negated tells whether the atom sat under a negation. This rule rebuilds the literal unchanged
  // either way.
  F operator()(bool negated, const source_atomic& a) const {
    seen->push_back(a.name());
    return negated ? F::Not(F::Atomic(a)) : F::Atomic(a);
  }
};

struct Simplifier_fixture : ::testing::Test {
  std::vector<std::string> seen;
  // seen is declared before simp, so it is constructed first and its address is already valid when
  // the rule is made.
  simplifier<source_atomic> simp{Recording_rule{&seen}};
  F a = prop("A"), b = prop("B"), c = prop("C");
};

// Each atom is put at the front of the accumulator. The result reads left to right, which means
// the fold applies the function to the last atom first.
std::vector<source_atomic> atoms_in_order(const F& f) {
  return atomic_formula_fold(
      [](const source_atomic& atom, std::vector<source_atomic> acc) {
        acc.insert(acc.begin(), atom);
        return acc;
      },
      f, std::vector<source_atomic>());
}

std::string names(const std::vector<source_atomic>& atoms) {
  std::string out;
  // Comparisons have no name to show, so each one becomes "<cmp>".
  for (const source_atomic& a : atoms) out += a.is_propositional() ? a.name() : "<cmp>";
  return out;
}

}  // namespace

TEST_F(Simplifier_fixture, ReversesSurvivingOperandsWithoutSortingOrFlattening) {
  // One pass reverses the operands and a second pass restores them. A nested And is not flattened,
  // but its own operands are reversed. Duplicates stay. A one-operand And collapses to its
  // operand, and False operands drop out of an Or.
  EXPECT_EQ(simp(F::And({a, b, c})), F::And({c, b, a}));
  EXPECT_EQ(simp(simp(F::And({a, b, c}))), F::And({a, b, c}));
  EXPECT_EQ(simp(F::Or({b, a})), F::Or({a, b}));
  EXPECT_EQ(simp(F::And({F::And({a, b}), c})), F::And({c, F::And({b, a})}));
  EXPECT_EQ(simp(F::And({a, a})), F::And({a, a}));
  EXPECT_EQ(simp(F::And({a})), a);
  EXPECT_EQ(simp(F::Or({F::False(), a, F::False()})), a);
}

TEST_F(Simplifier_fixture, AbsorbingConstantStopsTheWalk) {
  // Operands are walked left to right. False in a conjunction ends the walk with false.
  EXPECT_TRUE(simp(F::And({a, F::False(), b})).is_false());
  EXPECT_EQ(seen, (std::vector<std::string>{"A"}));  // b is never handed to the rule
  EXPECT_TRUE(simp(F::Or({a, F::True()})).is_true());
  // An empty And counts as true and an empty Or as false. A negation swaps the two.
  EXPECT_TRUE(simp(F::And({})).is_true());
  EXPECT_TRUE(simp(F::Or({})).is_false());
  EXPECT_TRUE(simp(F::Not(F::And({}))).is_false());
  EXPECT_TRUE(simp(F::Not(F::Or({}))).is_true());
  EXPECT_TRUE(simp(F::And({F::True(), F::And({F::True()})})).is_true());
}

TEST_F(Simplifier_fixture, NegationIsPushedToTheAtomsButNotThroughXor) {
  // De Morgan's law is applied and the resulting operands come out reversed.
  EXPECT_EQ(simp(F::Not(F::Or({a, b}))), F::And({F::Not(b), F::Not(a)}));
  EXPECT_EQ(simp(F::Not(F::Not(a))), a);
  // The negation goes into both branches of the Ite, but not into its condition.
  EXPECT_EQ(simp(F::Not(F::Ite(a, b, c))), F::Ite(a, F::Not(b), F::Not(c)));
  // The operands of the Xor are still simplified, which removes the double negation, but the outer
  // Not stays on the Xor.
  EXPECT_EQ(simp(F::Not(F::Xor({a, F::Not(F::Not(b))}))), F::Not(F::Xor({a, b})));
  EXPECT_EQ(simp(F::Xor({F::And({a}), b})), F::Xor({a, b}));
  // The Ite condition is simplified as well, so its conjuncts are reversed.
  EXPECT_EQ(simp(F::Ite(F::And({a, b}), b, c)), F::Ite(F::And({b, a}), b, c));
  EXPECT_THROW(simp(F::Exists({"x"}, a)), Quantified);
}

TEST(SourceSimplifier, NegatedComparisonsTurnIntoTheirComplements) {
  auto x = var("x"), y = var("y");
  F p = prop("P");
  // Negating a comparison replaces it with the complementary relation: lt becomes ge, le becomes
  // gt, and ne becomes eq.
  EXPECT_EQ(simplify_source_unquantified_formula(F::Not(F::Or({atom(lt(x, y)), p}))),
            F::And({F::Not(p), atom(ge(x, y))}));
  EXPECT_EQ(simplify_source_unquantified_formula(F::Not(F::Not(atom(eq(x, y))))), atom(eq(x, y)));
  EXPECT_EQ(simplify_source_unquantified_formula(F::Not(F::Ite(p, atom(le(x, y)), atom(ne(x, y))))),
            F::Ite(p, atom(gt(x, y)), atom(eq(x, y))));
  // Under Xor a comparison keeps its relation, also when the Xor is negated.
  EXPECT_EQ(simplify_source_unquantified_formula(F::Not(F::Xor({atom(lt(x, y)), p}))),
            F::Not(F::Xor({atom(lt(x, y)), p})));
}

TEST(NegationNormalForm, IteAndNegations) {
  F a = prop("A"), b = prop("B"), c = prop("C");
  // expand_ite(c, a, b) gives (c and a) or (not c and b). Its negation in NNF is (not c or not a)
  // and (c or not b).
  EXPECT_EQ(expand_ite(c, a, b), F::Or({F::And({c, a}), F::And({F::Not(c), b})}));
  EXPECT_EQ(to_nnf_unquantified_formula(F::Ite(c, a, b)), F::Or({F::And({c, a}), F::And({F::Not(c), b})}));
  EXPECT_EQ(to_nnf_unquantified_formula(F::Not(F::Ite(c, a, b))),
            F::And({F::Or({F::Not(c), F::Not(a)}), F::Or({c, F::Not(b)})}));
  // The _neg variant gives the same result as converting the Not of the formula.
  EXPECT_EQ(to_nnf_unquantified_formula_neg(F::Ite(c, a, b)),
            F::And({F::Or({F::Not(c), F::Not(a)}), F::Or({c, F::Not(b)})}));
  // Three negations reduce to one.
  EXPECT_EQ(to_nnf_unquantified_formula(F::Not(F::Not(F::Not(a)))), F::Not(a));
  EXPECT_EQ(to_nnf_unquantified_formula(F::Not(F::And({a, F::Not(b)}))), F::Or({F::Not(a), b}));
  // Nothing is flattened, sorted or folded.
  EXPECT_EQ(to_nnf_unquantified_formula(F::And({F::And({b, a}), F::True(), b})),
            F::And({F::And({b, a}), F::True(), b}));
  EXPECT_TRUE(to_nnf_unquantified_formula(F::Not(F::Or({}))).is_true());
  EXPECT_TRUE(to_nnf_unquantified_formula(F::Not(F::And({}))).is_false());
}

TEST(NegationNormalForm, XorFailsAtAnyDepth) {
  F a = prop("A"), b = prop("B");
  // An Xor is reached here directly under an And, inside a negated Or, and under a negation in an
  // Ite branch. Each case must raise Failure with the same text.
  for (const F& f : {F::And({F::Xor({a, b})}), F::Not(F::Or({a, F::Xor({})})), F::Ite(a, b, F::Not(F::Xor({a})))}) {
    try {
      to_nnf_unquantified_formula(f);
      // This line is reached only when the conversion returns without throwing.
      ADD_FAILURE() << "no failure";
    } catch (const Failure& e) {
      EXPECT_EQ(e.text(), "xor in nnf");
    }
  }
}

TEST(LiteralMapper, RebuildsJunctionsNormalised) {
  F a = prop("A"), b = prop("B"), c = prop("C");
  // Negated literals map to false, positive ones to themselves.
  auto m = map_atomic_nnf_unquantifier_formula<source_atomic, source_atomic>(
      [](const source_atomic& x) { return F::Atomic(x); }, [](const source_atomic&) { return F::False(); });
  // The mapper drops duplicates and splices nested disjunctions. Not(a) maps to False, which
  // disappears from an Or and makes an And false. Input must already be in NNF, so a Not over a
  // junction, or an Xor, raises Failure.
  EXPECT_EQ(m(F::Or({b, a, a})), F::Or({b, a}));
  EXPECT_EQ(m(F::Or({F::Or({b, a}), c})), F::Or({c, a, b}));
  EXPECT_EQ(m(F::Or({b, F::Not(a)})), b);
  EXPECT_TRUE(m(F::And({b, F::Not(a), c})).is_false());
  EXPECT_TRUE(m(F::Not(a)).is_false());
  EXPECT_THROW(m(F::Not(F::And({a, b}))), Failure);
  EXPECT_THROW(m(F::Xor({a})), Failure);
}

TEST(Folds, AtomsLeftToRightAndLiteralsWhole) {
  F a = prop("A"), b = prop("B"), c = prop("C");
  // An Ite visits its condition first, then its two branches.
  EXPECT_EQ(names(atoms_in_order(F::Ite(c, a, b))), "CAB");
  // Atoms inside Exists, Forall and Xor are visited too, and the A under Not counts as an atom.
  EXPECT_EQ(names(atoms_in_order(F::And({F::Not(a), F::Exists({"x"}, F::Xor({b, a})), F::Forall({}, c)}))), "ABAC");
  EXPECT_EQ(names(atoms_in_order(F::Or({F::Ite(a, atom(lt(var("x"), num(0))), b), c}))), "A<cmp>BC");

  // The literal fold passes each negated literal whole, for example Not(a) rather than a.
  auto literals = nnf_atomic_formula_fold(
      [](const F& literal, std::vector<F> acc) {
        acc.insert(acc.begin(), literal);
        return acc;
      },
      F::Or({F::And({F::Not(a), b}), c, F::Not(c)}), std::vector<F>());
  EXPECT_EQ(literals, (std::vector<F>{F::Not(a), b, c, F::Not(c)}));
}

TEST(NodeCount, IteCountsOnlyItsParts) {
  F a = prop("A");
  struct Case {
    F formula;
    long size;
  };
  // The Ite node itself is not counted, so Ite(a, a, a) is 3, while Not counts 1 and Exists counts
  // 1 whatever its variable list. Worked example: And(a, Ite(a, Not(a), a)) = 1 for the And + 1
  // for a + (1 + 2 + 1) for the Ite parts = 6.
  for (const Case& k : std::vector<Case>{{F::Ite(a, a, a), 3},
                                         {F::Not(a), 2},
                                         {F::Exists({"x", "y"}, a), 2},
                                         {F::And({}), 1},
                                         {F::Xor({a, a}), 3},
                                         {F::And({a, F::Ite(a, F::Not(a), a)}), 6},
                                         {F::Forall({"x"}, F::Or({a})), 3}})
    EXPECT_EQ(quantified_formula_size(k.formula), k.size);
}

TEST(FreeVariables, CollectedOutsideTheirBinders) {
  auto x = var("x"), y = var("y"), z = var("z");
  F f = F::And({F::Exists({"x"}, atom(lt(x, y))), atom(gt(x, num(0))), F::Forall({"z"}, atom(eq(z, z))), prop("P")});
  // x is free because it also occurs outside the Exists, in x > 0. z is bound by its Forall, and
  // the propositional P adds nothing.
  EXPECT_EQ(collect_free_variables_in_formula({}, {}, f), (stringset{"x", "y"}));
  // With these arguments y is left out of the result and w is included.
  EXPECT_EQ(collect_free_variables_in_formula({"y"}, {"w"}, f), (stringset{"w", "x"}));
  F ite = F::Ite(atom(lt(x, num(1))), F::Exists({"y"}, atom(lt(y, z))), atom(lt(y, num(0))));
  // y is bound only in the then-branch, so it is still free in the else-branch. Inside the Exists,
  // z stays free.
  EXPECT_EQ(collect_free_variables_in_formula({}, {}, ite), (stringset{"x", "y", "z"}));
}

TEST(ExistentialClosure, ClosesOverFreeRealVariablesInByteOrder) {
  auto x = var("x"), y = var("y");
  F p = prop("P");
  F f = F::And({atom(lt(y, x)), p, atom(gt(var("X"), num(0)))});
  // The names are sorted byte by byte, so uppercase X comes before x. The propositional P adds no
  // variable.
  EXPECT_EQ(existential_closure(f), F::Exists({"X", "x", "y"}, f));

  F closed = F::Exists({"x"}, F::And({atom(lt(x, num(1))), p}));
  // A formula that is already closed comes back as the same node, not a rebuilt one.
  EXPECT_TRUE(existential_closure(closed).shares_node_with(closed));

  F inner = F::Exists({"x"}, atom(lt(x, y)));
  EXPECT_EQ(existential_closure(inner), F::Exists({"y"}, inner));
  EXPECT_EQ(existential_closure(p), p);
}
