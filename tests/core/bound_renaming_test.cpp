#include <gtest/gtest.h>

#include "core/bound_renaming.hpp"
#include "core/formula_math.hpp"
#include "tests/support/builders.hpp"

using namespace Formula;
using namespace test_builders;

namespace {

std::string printed(const source_formula& f) {
  std::ostringstream out;
  Formula_math::print_source_quantified_formula(out, f);
  return out.str();
}

}  // namespace

TEST(RenameBoundVariablesApart, RenamesOnlyTheClashingBindingAndItsOccurrences) {
  // Exists[x, And[x < y, ForAll[y, y > x]]] apart from {y}: the inner y is renamed,
  // the free y and the bound x stay.
  auto f = source_formula::Exists(
      {"x"}, source_formula::And({atom(lt(var("x"), var("y"))),
                                  source_formula::Forall({"y"}, atom(gt(var("y"), var("x"))))}));
  EXPECT_EQ(printed(rename_bound_variables_apart(f, {"y"})), "Exists[x, And[x<y, ForAll[y_1, y_1>x]]]");
}

TEST(RenameBoundVariablesApart, FreshNamesAvoidEveryNameOfTheFormula) {
  auto f = source_formula::Exists({"x"}, atom(lt(var("x"), var("x_1"))));
  EXPECT_EQ(printed(rename_bound_variables_apart(f, {"x"})), "Exists[x_2, x_2<x_1]");
}

TEST(RenameBoundVariablesApart, InnerBindingOfAnotherNameShadowsTheRenaming) {
  // Exists[x, ForAll[x, x > 0]] apart from {x}: only the outer binding clashes by
  // name; the inner one binds its own occurrences and is renamed on its own.
  auto f = source_formula::Exists({"x"}, source_formula::Forall({"x"}, atom(gt(var("x"), num(0)))));
  EXPECT_EQ(printed(rename_bound_variables_apart(f, {"x"})), "Exists[x_1, ForAll[x_2, x_2>0]]");
}

TEST(RenameBoundVariablesApart, NoClashGivesTheSameFormula) {
  auto f = source_formula::Exists({"x"}, atom(lt(var("x"), var("y"))));
  EXPECT_TRUE(rename_bound_variables_apart(f, {"z"}).shares_node_with(f));
  EXPECT_TRUE(rename_bound_variables_apart(f, {"y"}).shares_node_with(f));  // y is free, not bound
}
