#pragma once
// The nesting limit applied while reading: a reader reports every opening and
// closing bracket it reads, and the input is refused as soon as more brackets are
// open than the stages after reading can take. Refusing a deep input thus costs
// time and memory in proportion to the limit, not to the whole input; the driver
// still measures the nesting of the formula that was read.

#include <cstddef>

#include "core/errors.hpp"
#include "core/stack_budget.hpp"

namespace Parser_helper {

class bracket_nesting {
 public:
  void open() {
    ++open_;
    check();
  }
  // A closing bracket without an opening one is the grammar's to refuse.
  void close() {
    if (open_ > 0) --open_;
  }
  // A prefix operator that the reader keeps as a node of its own (the Mathematica
  // reader's "!") nests what follows one level deeper; a run of them counts until
  // a token of another kind ends it.
  void open_prefix() {
    ++prefix_run_;
    check();
  }
  void end_prefix_run() { prefix_run_ = 0; }

 private:
  void check() const {
    if (open_ + prefix_run_ > Stack_budget::max_nesting_depth()) throw Failure("formula nested too deeply");
  }

  std::size_t open_ = 0;
  std::size_t prefix_run_ = 0;
};

}  // namespace Parser_helper
