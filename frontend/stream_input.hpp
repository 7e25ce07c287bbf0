#pragma once
// The input of one reader: the bytes of one stream, read only as the scanner asks
// for them, and the count of bytes taken by its lexemes, from which the source
// positions of tokens are computed.
//
// Every reader takes its bytes from here, so a stream that cannot be read (a
// directory, say) ends the run the same way whatever the syntax: with Sys_error
// and the system's message, as in Sys_error("Is a directory").

#include <cstddef>
#include <istream>
#include <streambuf>

class stream_input {
 public:
  explicit stream_input(std::istream& in) : source_(in.rdbuf()) {}
  stream_input(const stream_input&) = delete;
  stream_input& operator=(const stream_input&) = delete;

  // Fills buf with at most max_size bytes of the stream and returns how many; 0
  // at its end and at every call after that.
  std::size_t read_input(char* buf, std::size_t max_size);
  // The same, but stops after the first line feed, for a reader that must not
  // take more of an interactive stream than the lines it needs.
  std::size_t read_line(char* buf, std::size_t max_size);

  // Records a lexeme of `length` bytes that starts where the previous one ended.
  void advance(std::size_t length) {
    lexeme_start_ = lexeme_end_;
    lexeme_end_ += static_cast<long>(length);
  }
  long lexeme_start() const { return lexeme_start_; }
  long lexeme_end() const { return lexeme_end_; }

 private:
  std::streambuf* source_;
  bool at_end_ = false;
  long lexeme_start_ = 0;
  long lexeme_end_ = 0;  // bytes of the stream consumed by the lexemes so far
};

// The standard input as a stream that reports a read error as the streams of
// named files do (std::cin takes one for the end of its input).
std::istream& standard_input();
