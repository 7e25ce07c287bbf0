#pragma once
// The input of one scanner: the bytes of one stream, read only as the scanner asks
// for them, and the count of bytes taken by its lexemes, from which the source
// positions of tokens are computed.

#include <cstddef>
#include <istream>

class stream_input {
 public:
  explicit stream_input(std::istream& in) : in_(in) {}
  stream_input(const stream_input&) = delete;
  stream_input& operator=(const stream_input&) = delete;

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

 private:
  std::istream& in_;
  long lexeme_start_ = 0;
  long lexeme_end_ = 0;  // bytes of the stream consumed by the lexemes so far
};
