#pragma once
// The lexing buffer of the LIRA reader: one scanner over one input stream, which
// reads the stream only as the parser asks for tokens and counts the bytes taken
// from it, so that every token carries the source positions of its lexeme.

#include <istream>

#include "frontend/lira_parser.hpp"
#include "frontend/stream_input.hpp"

namespace Lira_lexer {

class lexing_buffer : public stream_input {
 public:
  explicit lexing_buffer(std::istream& in);
  ~lexing_buffer();

  void* scanner() const { return scanner_; }

 private:
  void* scanner_ = nullptr;
};

// The next token of the buffer; blanks, line breaks and comments are consumed on
// the way. Fails with "lexing: empty token" at a byte that starts no token and at
// an input that ends inside a comment.
Lira_parser::parser::symbol_type normal_token(lexing_buffer& lexbuf);

}  // namespace Lira_lexer
