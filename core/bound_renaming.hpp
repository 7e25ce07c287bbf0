#pragma once
// Renaming of quantified variables apart from names that must keep their meaning.
//
// The model-based methods number the variables of a block together with those of
// the context formula; a context variable that has the name of a bound variable
// would otherwise be taken for it. Renaming the bound variable first keeps the
// two apart.

#include "core/source_expression.hpp"

namespace Formula {

// f with every quantified variable whose name is in `avoid` renamed, in its
// quantifier and in the occurrences it binds, to a fresh name that occurs nowhere
// in f and is not in `avoid`. f itself when no quantifier binds such a name.
source_formula rename_bound_variables_apart(const source_formula& f, const stringset& avoid);

}  // namespace Formula
