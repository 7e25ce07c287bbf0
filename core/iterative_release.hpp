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
  thread_local std::vector<std::shared_ptr<const Node>> pending;
  thread_local bool draining = false;
  for (auto& child : children) pending.push_back(std::move(child));
  if (draining) return;
  draining = true;
  while (!pending.empty()) {
    std::shared_ptr<const Node> next = std::move(pending.back());
    pending.pop_back();
    next.reset();  // may run a node destructor, which appends to pending
  }
  draining = false;
}

}  // namespace Formula
