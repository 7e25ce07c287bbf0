#pragma once
// Linearization of source formulas into linear formulas over dimensions, and back.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/linear_expression.hpp"
#include "core/q.hpp"

namespace Formula {

// The two-way mapping between real variable names and dimensions. Dimensions are
// given out from 0 in order of first sight; the reverse table is valid only after
// update_trans_var_rev_table.
struct linearization_context {
  int next_dimension = 0;
  std::unordered_map<std::string, int> trans_var_table;
  std::vector<std::string> trans_var_rev_table;
};

using var_mapper = std::function<const std::string&(int)>;
using linear_valuation = std::function<Q(int)>;

linearization_context empty_linearization_context();
// A context whose dimension i is names[i] (distinct names), reverse table included.
linearization_context linearization_context_of_names(const std::vector<std::string>& names);

int linearize_real_var(linearization_context& ctx, const std::string& name);
// Terms: sums and products from first to last operand, a quotient's divisor first.
q_linear_expression linearize_expression(linearization_context& ctx, const source_expression& t);
// A comparison's right-hand side is linearized before its left-hand side.
linear_formula linearize_atomic(linearization_context& ctx, const source_atomic& a);
// Keeps the shape of f; the parts of an Ite are linearized else, then, condition.
linear_formula linearize_unquantified_formula(linearization_context& ctx, const source_formula& f);

void update_trans_var_rev_table(linearization_context& ctx);
// Names a dimension by ctx's reverse table as it stands at the call, so ctx must
// outlive the mapper; a dimension the table does not cover is Invalid_argument.
var_mapper var_mapper_of_linearization_context(const linearization_context& ctx);
var_mapper var_mapper_of_linearization_context(linearization_context&&) = delete;

source_expression unlinearize_expression(const linearization_context& ctx, const linear_expression& e);
source_formula unlinearize_unquantified_formula(const linearization_context& ctx, const linear_formula& f);
// f is an Or of Ands of literals.
source_formula unlinearize_dnf_formula(const linearization_context& ctx, const linear_formula& f);

Q eval_linear_expression(const linear_valuation& valuation, const linear_expression& e);

}  // namespace Formula
