#pragma once
// Running work on a thread of its own with a stack of a chosen size, for work that
// recurses along the nesting of its input.

#include <cstddef>
#include <functional>

namespace Program_thread {

// Runs `body` on a new thread with `stack_size` bytes of stack and waits for it to
// end. An exception that escapes `body` is rethrown in the caller. A thread that
// cannot be started is a Failure.
void run_with_stack(std::size_t stack_size, const std::function<void()>& body);

}  // namespace Program_thread
