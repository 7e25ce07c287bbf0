#pragma once
// The lexing buffers of the Mathematica and LIRA readers: one reentrant Flex
// scanner over one input stream, which reads the stream only as the parser asks
// for tokens and counts the bytes taken from it, so that every token carries the
// source positions of its lexeme. Each reader's normal_token, declared with its
// parser, takes the tokens of its buffer.

#include <istream>

#include "core/errors.hpp"
#include "frontend/stream_input.hpp"

class flex_buffer : public stream_input {
 public:
  // How a reentrant Flex scanner is made, with the buffer as its extra data
  // (yylex_init_extra), and freed (yylex_destroy).
  using scanner_maker = int (*)(flex_buffer* extra, void** scanner);
  using scanner_freer = int (*)(void* scanner);

  flex_buffer(std::istream& in, scanner_maker make, scanner_freer free) : stream_input(in), free_(free) {
    // A scanner fails to start only when its state cannot be allocated.
    if (make(this, &scanner_) != 0) exit_out_of_memory();
  }
  ~flex_buffer() { free_(scanner_); }

  void* scanner() const { return scanner_; }

 private:
  scanner_freer free_;
  void* scanner_ = nullptr;
};

namespace Formula_lexer {

class lexing_buffer : public flex_buffer {
 public:
  explicit lexing_buffer(std::istream& in);
};

}  // namespace Formula_lexer

namespace Lira_lexer {

class lexing_buffer : public flex_buffer {
 public:
  explicit lexing_buffer(std::istream& in);
};

}  // namespace Lira_lexer
