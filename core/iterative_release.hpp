#pragma once
// Destruction of shared trees without recursion. A node's destructor hands its
// children to release_iteratively; the outermost call drains them one by one, and
// the calls made from inside the drain only add to the pending list.

#include <memory>
#include <utility>
#include <vector>

namespace Formula {

template <class Node>
void release_iteratively(std::vector<std::shared_ptr<const Node>> children) {
  // The outermost call's list, reached by the calls nested in its drain. A plain
  // pointer has no destructor, so that formulas of static storage may still be
  // released after the thread-local objects are gone at exit.
  thread_local std::vector<std::shared_ptr<const Node>>* pending = nullptr;
  if (pending) {
    for (auto& child : children) pending->push_back(std::move(child));
    return;
  }
  std::vector<std::shared_ptr<const Node>> drained = std::move(children);
  pending = &drained;
  while (!drained.empty()) {
    std::shared_ptr<const Node> next = std::move(drained.back());
    drained.pop_back();
    next.reset();  // may run a node destructor, which appends to the list
  }
  pending = nullptr;
}

}  // namespace Formula
