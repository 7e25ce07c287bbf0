#pragma once
// The formula core: trees, terms, linear forms, linearization, and the choice set
// of output syntaxes into which the printers register.

#include <functional>
#include <ostream>

#include "core/formula_normal.hpp"
#include "core/formula_tree.hpp"
#include "core/linear_expression.hpp"
#include "core/linearization.hpp"
#include "core/multiple_choices.hpp"
#include "core/source_expression.hpp"

namespace Formula {

// Writes a formula to the stream, without a newline and without flushing.
using syntax_printer = std::function<void(std::ostream&, const source_formula&)>;

// The choice set "output-syntax"; made by init().
Multiple_choices::choice_base<syntax_printer>& output_syntax();

// Makes the shared constants and the choice set "output-syntax" with its option.
void init();

}  // namespace Formula
