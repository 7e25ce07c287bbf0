#pragma once
// The lexing buffer of the Mathematica reader: one scanner over one input stream,
// which reads the stream only as the parser asks for tokens and counts the bytes
// taken from it, so that every token carries the source positions of its lexeme.

#include <cstddef>
#include <istream>

#include "frontend/formula_parser.hpp"

namespace Formula_lexer {

class lexing_buffer {
 public:
  explicit lexing_buffer(std::istream& in);
  ~lexing_buffer();
  lexing_buffer(const lexing_buffer&) = delete;
  lexing_buffer& operator=(const lexing_buffer&) = delete;

  // Fills buf with at most max_size bytes of the stream; 0 at its end. A stream
  // that cannot be read (a directory, say) fails with Sys_error and the system's message.
  std::size_t read_input(char* buf, std::size_t max_size);

  // Records a lexeme of `length` bytes that starts where the previous one ended.
  void advance(std::size_t length) {
    lexeme_start_ = lexeme_end_;
    lexeme_end_ += static_cast<long>(length);
  }
  long lexeme_start() const { return lexeme_start_; }
  long lexeme_end() const { return lexeme_end_; }

  void* scanner() const { return scanner_; }

 private:
  std::istream& in_;
  long lexeme_start_ = 0;
  long lexeme_end_ = 0;  // bytes of the stream consumed by the lexemes so far
  void* scanner_ = nullptr;
};

// The next token of the buffer; blanks, line breaks and comments are consumed on
// the way, and the end of the input gives Lex_EOF on this and every later call.
// Fails with "lexing: empty token" at a byte that starts no token and at an input
// that ends inside a comment.
Formula_parser::parser::symbol_type normal_token(lexing_buffer& lexbuf);

}  // namespace Formula_lexer
