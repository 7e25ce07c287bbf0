#include "core/stack_budget.hpp"

#include <sys/resource.h>

#include <algorithm>

namespace Stack_budget {
namespace {

// Without an address-space limit the stack is 1 GiB and the nesting 100,000, as
// they always were.
constexpr std::size_t largest_stack = std::size_t{1} << 30;
constexpr std::size_t deepest_nesting = 100000;

// Under a limit, a quarter of it goes to the stack; the rest stays for the heap,
// the libraries and the solver (which alone needs some 35 MB to make a context).
constexpr std::size_t limit_share_for_stack = 4;

// The deepest paths, measured as the least stack with which a run at 20,000 levels
// ends normally minus the same at 10,000 (Release build): at most 773 bytes a
// level (qelim-q on nested Exists; qelim-fr and qelim-lw 747, qelim-q2 242, every
// printer after the action "none" 268 or less). The budget allows 2048 bytes a
// level, a margin of 2.6 for the paths and builds not measured; a 1 GB limit thus
// keeps the full nesting of 100,000, 500 MB allows 62,500 and 250 MB 31,250.
constexpr std::size_t stack_bytes_per_level = 2048;

struct budget {
  std::size_t stack_size;
  std::size_t nesting_depth;
};

budget from_address_space_limit() {
  std::size_t stack = largest_stack;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    stack = std::min(stack, static_cast<std::size_t>(limit.rlim_cur) / limit_share_for_stack);
  return {stack, std::min(deepest_nesting, stack / stack_bytes_per_level)};
}

const budget& the_budget() {
  static const budget value = from_address_space_limit();
  return value;
}

}  // namespace

std::size_t program_stack_size() { return the_budget().stack_size; }

std::size_t max_nesting_depth() { return the_budget().nesting_depth; }

}  // namespace Stack_budget
