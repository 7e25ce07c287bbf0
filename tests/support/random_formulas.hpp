#pragma once
// Seeded random formulas of linear real arithmetic, for checking elimination
// methods by meaning. The same seed and shape always give the same formulas, on
// every platform (the generator and its draws are our own).
//
// Names: free real variables y0, y1, ...; bound variables x0, x1, ... (fresh
// names in every block); Boolean variables P0, P1, ...

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/formula.hpp"

namespace test_support {

// Which constructs a formula uses, and its size.
struct formula_shape {
  int free_variables = 2;
  // Quantifier blocks on a path from the root to an atom, and variables per block.
  int blocks = 1;
  int variables_per_block = 2;
  // Blocks may be universal as well as existential.
  bool universal_blocks = false;
  // Blocks may stand under And, Or and Not; otherwise the formula is prenex.
  bool quantifiers_under_connectives = false;
  // Depth of the connectives (And, Or, Not) of a quantifier-free matrix, and the
  // greatest number of operands of And and Or.
  int connective_depth = 2;
  int max_operands = 3;
  // Variables in one comparison (at least one), and the bound of the absolute
  // value of coefficients and constants.
  int max_variables_per_atom = 2;
  int max_coefficient = 3;
  // Relations of the comparisons.
  std::vector<Formula::relation> relations = {Formula::LESS,    Formula::LESS_EQ,    Formula::EQUAL,
                                              Formula::UNEQUAL, Formula::GREATER_EQ, Formula::GREATER};
  // Further connectives among And, Or and Not.
  bool ite = false;
  bool xor_nodes = false;
  // Boolean variables among the atoms (none when 0).
  int boolean_variables = 0;
};

// A named family of formulas, for tables of tests.
struct formula_family {
  std::string name;
  formula_shape shape;
};

// Small families of linear formulas without Boolean variables, Ite or Xor: one
// block, several blocks, universal blocks, quantifiers under connectives, strict
// bounds only, non-strict bounds only, equalities and disequalities.
std::vector<formula_family> standard_families();

// Draws formulas of one shape from a seed.
class formula_generator {
 public:
  formula_generator(std::uint64_t seed, formula_shape shape);

  Formula::source_formula next();

 private:
  // The variables in scope, and whether the innermost block is universal.
  struct scope {
    std::vector<std::string> variables;
    bool universal = false;
  };

  Formula::source_formula prenex(int blocks_left, const scope& outer);
  Formula::source_formula mixed(int depth, int blocks_left, const scope& outer);
  Formula::source_formula matrix(int depth, const scope& outer);
  // Fresh names for a block and the scope inside it.
  std::pair<std::vector<std::string>, scope> open_block(const scope& outer);
  Formula::source_formula quantifier(std::vector<std::string> block, const scope& inner, Formula::source_formula body);
  Formula::source_formula connective(const scope& outer, const std::function<Formula::source_formula()>& operand);
  Formula::source_formula atom(const scope& outer);
  Formula::source_expression linear_term(const std::vector<std::string>& variables);
  Formula::source_expression scaled_variable(long coefficient, const std::string& name);

  std::uint64_t draw();
  int below(int n);
  bool coin() { return below(2) == 0; }
  long coefficient(bool may_be_zero);

  std::uint64_t state_;
  formula_shape shape_;
  int next_bound_ = 0;
};

}  // namespace test_support
