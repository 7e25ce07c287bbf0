/*
 * Builds random formulas of linear real arithmetic from a seed and a formula_shape, and lists
 * preset shapes for test tables. next resets the bound-name counter, builds the free scope, then
 * descends either prenex, with all blocks above a quantifier-free matrix, or mixed, with blocks
 * placed among connectives. Every random choice goes through below, which reduces draws from the
 * single state_, so the exact sequence of calls fixes the output and adding or reordering one draw
 * changes every later formula. open_block hands out fresh x names and extends the scope,
 * connective builds And, Or, Not, Ite and Xor nodes, and atom builds the comparisons.
 */
#include "tests/support/random_formulas.hpp"

#include <algorithm>
#include <stdexcept>

namespace test_support {

using Formula::source_atomic;
using Formula::source_expression;
using Formula::source_formula;

std::vector<formula_family> standard_families() {
  // Starts from the default shape and applies one lambda's changes, so each family states only how
  // it differs.
  auto shape_with = [](auto change) {
    formula_shape shape;
    change(shape);
    return shape;
  };
  return {
      {"OneBlock", formula_shape()},
      {"SeveralBlocks", shape_with([](formula_shape& s) {
         s.blocks = 3;
         s.variables_per_block = 1;
         s.universal_blocks = true;
         s.max_operands = 2;
       })},
      {"UniversalBlocks", shape_with([](formula_shape& s) {
         s.blocks = 2;
         s.variables_per_block = 1;
         s.universal_blocks = true;
       })},
      {"UnderConnectives", shape_with([](formula_shape& s) {
         s.blocks = 2;
         s.variables_per_block = 1;
         s.universal_blocks = true;
         s.quantifiers_under_connectives = true;
       })},
      {"StrictBounds", shape_with([](formula_shape& s) { s.relations = {Formula::LESS, Formula::GREATER}; })},
      {"NonStrictBounds", shape_with([](formula_shape& s) { s.relations = {Formula::LESS_EQ, Formula::GREATER_EQ}; })},
      {"EqualitiesAndDisequalities",
       shape_with([](formula_shape& s) { s.relations = {Formula::EQUAL, Formula::UNEQUAL, Formula::LESS}; })},
  };
}

formula_generator::formula_generator(std::uint64_t seed, formula_shape shape)
    : state_(seed), shape_(std::move(shape)) {
  // These bounds keep every argument of below positive: below(max_operands - 1),
  // below(max_variables_per_atom) and below(max_coefficient) would otherwise reduce modulo zero.
  if (shape_.relations.empty() || shape_.max_operands < 2 || shape_.max_variables_per_atom < 1 ||
      shape_.max_coefficient < 1)
    throw std::invalid_argument("formula_shape out of range");
}

source_formula formula_generator::next() {
  // Restarting the counter makes each formula's bound names begin at x0 while staying distinct
  // within the formula.
  next_bound_ = 0;
  scope free;
  for (int i = 0; i < shape_.free_variables; ++i) free.variables.push_back("y" + std::to_string(i));
  if (shape_.quantifiers_under_connectives) return mixed(shape_.connective_depth, shape_.blocks, free);
  return prenex(shape_.blocks, free);
}

source_formula formula_generator::prenex(int blocks_left, const scope& outer) {
  if (blocks_left == 0) return matrix(shape_.connective_depth, outer);
  // The block is opened before recursing, so bound names grow from the root inwards.
  auto [block, inner] = open_block(outer);
  return quantifier(block, inner, prenex(blocks_left - 1, inner));
}

// Every path from the root meets blocks_left blocks; they stand at random depths.
source_formula formula_generator::mixed(int depth, int blocks_left, const scope& outer) {
  // At depth 0 every remaining block must be opened before the atom; above it a block is opened
  // with chance one in three.
  if (blocks_left > 0 && (depth == 0 || below(3) == 0)) {
    auto [block, inner] = open_block(outer);
    return quantifier(block, inner, mixed(depth, blocks_left - 1, inner));
  }
  if (depth == 0) return atom(outer);
  // Each operand receives the same blocks_left, which is how every path meets all remaining
  // blocks.
  return connective(outer, [&] { return mixed(depth - 1, blocks_left, outer); });
}

source_formula formula_generator::matrix(int depth, const scope& outer) {
  // At the top depth a connective is always built; below it the tree stops early with chance one
  // in four, so with connective_depth 2 the root is a connective whose operands are atoms or
  // connectives over atoms.
  if (depth == 0 || (depth < shape_.connective_depth && below(4) == 0)) return atom(outer);
  return connective(outer, [&] { return matrix(depth - 1, outer); });
}

std::pair<std::vector<std::string>, formula_generator::scope> formula_generator::open_block(const scope& outer) {
  std::vector<std::string> block;
  for (int i = 0; i < shape_.variables_per_block; ++i) block.push_back("x" + std::to_string(next_bound_++));
  // coin is drawn only when universal blocks are allowed, because && short-circuits; changing this
  // flag shifts all later draws.
  scope inner{outer.variables, shape_.universal_blocks && coin()};
  // The block's names go last, which linear_term relies on to find the innermost block at the end
  // of the list.
  inner.variables.insert(inner.variables.end(), block.begin(), block.end());
  return {block, inner};
}

source_formula formula_generator::quantifier(std::vector<std::string> block, const scope& inner, source_formula body) {
  if (inner.universal) return source_formula::Forall(std::move(block), std::move(body));
  return source_formula::Exists(std::move(block), std::move(body));
}

// Under an existential block conjunctions are more frequent, under a universal
// one disjunctions: the other way round most results are plain true or false.
// Operands are drawn one by one in order, so that the draws do not depend on the
// compiler's order of evaluating arguments.
source_formula formula_generator::connective(const scope& outer,
                                             const std::function<source_formula()>& operand) {
  enum { And, Or, Not, Ite, Xor };
  int favoured = outer.universal ? Or : And;
  // Listing the favoured kind twice weights it: under an existential block And is drawn three
  // times in five, Or and Not once each.
  std::vector<int> kinds{And, Or, Not, favoured, favoured};
  if (shape_.ite) kinds.push_back(Ite);
  if (shape_.xor_nodes) kinds.push_back(Xor);
  auto draw_operands = [&](int n) {
    source_formula::list operands;
    for (int i = 0; i < n; ++i) operands.push_back(operand());
    return operands;
  };
  switch (kinds[below(static_cast<int>(kinds.size()))]) {
    case And:
      // The operand count is 2 + below(max_operands - 1), which is 2 or 3 for max_operands 3.
      return source_formula::And(draw_operands(2 + below(shape_.max_operands - 1)));
    case Or:
      return source_formula::Or(draw_operands(2 + below(shape_.max_operands - 1)));
    case Not:
      return source_formula::Not(operand());
    case Ite: {
      source_formula::list parts = draw_operands(3);
      // The three parts are drawn in order as condition, then-part and else-part.
      return source_formula::Ite(parts[0], parts[1], parts[2]);
    }
    default:
      return source_formula::Xor(draw_operands(2));
  }
}

source_formula formula_generator::atom(const scope& outer) {
  const std::vector<std::string>& variables = outer.variables;
  // With Boolean variables, an atom is propositional with chance one in five.
  if (shape_.boolean_variables > 0 && below(5) == 0)
    return source_formula::Atomic(source_atomic::Propositional("P" + std::to_string(below(shape_.boolean_variables))));
  Formula::relation rel = shape_.relations[below(static_cast<int>(shape_.relations.size()))];
  source_expression left = linear_term(variables);
  // The constant is drawn even when it is replaced below, so the draw count does not depend on
  // that choice.
  source_expression right = source_expression::Integer(Z::of_int(coefficient(true)));
  if (!variables.empty() && below(4) == 0)
    right = scaled_variable(coefficient(false), variables[below(static_cast<int>(variables.size()))]);
  return source_formula::Atomic(source_atomic::Comparison(left, rel, right));
}

// A sum of scaled variables, most often as many as allowed. The first is mostly
// taken from the innermost block, so that most quantifiers bind a variable that
// occurs, and the others from the whole scope, so that bounds depend on free
// variables.
source_expression formula_generator::linear_term(const std::vector<std::string>& variables) {
  // With no variables in scope the left side is a constant too.
  if (variables.empty()) return source_expression::Integer(Z::of_int(coefficient(true)));
  int n = static_cast<int>(variables.size());
  // Counts how many trailing scope entries to treat as the innermost block; with four variables
  // and two per block, the first term picks index 3 or 2.
  int innermost = std::min(n, std::max(1, shape_.variables_per_block));
  // With chance one in three the count is uniform in 1..max_variables_per_atom, otherwise it is
  // the maximum.
  int count = below(3) == 0 ? 1 + below(shape_.max_variables_per_atom) : shape_.max_variables_per_atom;
  source_expression::list terms;
  for (int i = 0; i < count; ++i) {
    // Indices are drawn independently, so the same variable may appear in several terms.
    int index = i == 0 && below(3) != 0 ? n - 1 - below(innermost) : below(n);
    terms.push_back(scaled_variable(coefficient(false), variables[index]));
  }
  // A single term is returned bare rather than wrapped in a one-element Sum.
  return terms.size() == 1 ? terms.front() : source_expression::Sum(std::move(terms));
}

source_expression formula_generator::scaled_variable(long c, const std::string& name) {
  source_expression variable = source_expression::Variable(name);
  // Coefficients 1 and -1 are written as the variable and its negation instead of a product.
  if (c == 1) return variable;
  if (c == -1) return source_expression::Neg(variable);
  return source_expression::Product({source_expression::Integer(Z::of_int(c)), variable});
}

// splitmix64: small, fast, and the same everywhere.
std::uint64_t formula_generator::draw() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// n must be positive, as the constructor's checks ensure for the shape-driven calls.
int formula_generator::below(int n) { return static_cast<int>(draw() % static_cast<std::uint64_t>(n)); }

long formula_generator::coefficient(bool may_be_zero) {
  long bound = shape_.max_coefficient;
  // Yields a value in [-bound, bound]; for bound 3, below(7) gives 0..6, minus 3 gives -3..3.
  if (may_be_zero) return below(static_cast<int>(2 * bound + 1)) - bound;
  // Magnitude 1..bound with a random sign, so the result is never zero.
  long magnitude = 1 + below(static_cast<int>(bound));
  return coin() ? magnitude : -magnitude;
}

}  // namespace test_support
