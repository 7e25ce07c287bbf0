#pragma once
// Destruction of shared trees without recursion and without allocation. A node's
// destructor hands its children to release_iteratively. A child that the node
// owned alone waits in a chain threaded through the dying nodes themselves (each
// node type has a field `mutable std::shared_ptr<const Node> next_released`); the
// outermost call drains the chain one node at a time, and the calls made from
// inside the drain only link their children in. Linking moves pointers and never
// allocates, so destructors run even when memory is exhausted.

#include <memory>
#include <utility>

namespace Formula {

// Releases every child pointer that pointer_of yields for the operands.
template <class Node, class Operands, class Pointer_of>
void release_iteratively(Operands& operands, Pointer_of pointer_of) noexcept {
  // The head of the outermost call's chain, reached by the calls nested in its
  // drain. A plain pointer has no destructor, so that formulas of static storage
  // may still be released after the thread-local objects are gone at exit.
  thread_local std::shared_ptr<const Node>* pending = nullptr;
  std::shared_ptr<const Node> chain;
  const bool outermost = pending == nullptr;
  if (outermost) pending = &chain;
  for (auto& operand : operands) {
    std::shared_ptr<const Node>& child = pointer_of(operand);
    if (child.use_count() == 1) {
      // The last owner: nothing else reaches the child, so its link is free.
      child->next_released = std::move(*pending);
      *pending = std::move(child);
    } else {
      child.reset();  // another owner keeps it alive: no destructor runs
    }
  }
  if (!outermost) return;
  while (chain) {
    std::shared_ptr<const Node> next = std::move(chain);
    chain = std::move(next->next_released);
    next.reset();  // runs the node's destructor, which links its children in
  }
  pending = nullptr;
}

}  // namespace Formula
