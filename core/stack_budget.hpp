#pragma once
// The stack the program runs on and the nesting of input it can hold, both sized
// to the address-space limit (ulimit -v) that the process runs under.

#include <cstddef>

namespace Stack_budget {

// The bytes of stack for the thread that runs the driver.
std::size_t program_stack_size();

// The deepest nesting of formulas and terms that the stages after reading take:
// the readers refuse an input whose brackets nest deeper, and the driver a
// formula nested deeper, with Failure("formula nested too deeply").
std::size_t max_nesting_depth();

}  // namespace Stack_budget
