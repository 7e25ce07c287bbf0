#pragma once
// The tokens of SMT-LIB benchmarks and the interface of their tokenizer, whose
// rules are in smtlib_tokenizer.l (its generated header holds only scanner
// internals).

#include <cstddef>
#include <istream>
#include <string>

#include "frontend/stream_input.hpp"

namespace Smtlib_tokenizer {

enum class token_kind {
  OPEN_PAR, CLOSE_PAR,
  PLUS, MINUS, TIMES, DIVIDE, OPPOSITE,
  EQUAL, LT, GT, LEQ, GEQ,
  ITE, DISTINCT, AND, OR, XOR, IFF, IMPLIES, NOT, TT, FF, IF_THEN_ELSE, LET, FLET,
  SAT, UNSAT, UNKNOWN, BENCHMARK,
  LOGIC_ATTRIBUTE, ASSUMPTION_ATTRIBUTE, FORMULA_ATTRIBUTE, STATUS_ATTRIBUTE,
  EXTRASORTS_ATTRIBUTE, EXTRAPREDS_ATTRIBUTE, EXTRAFUNS_ATTRIBUTE, NOTES_ATTRIBUTE,
  OTHER_ATTRIBUTE, STRING, USER_DATA, LEXERROR,
  IDENT,   // the identifier
  NUMBER,  // the decimal digits
  VAR,     // the whole lexeme, "?" included
  FVAR,    // the whole lexeme, "$" included
};

// One token; only IDENT, NUMBER, VAR and FVAR carry their text.
struct token_value {
  token_kind kind;
  std::string text;
};

// The bytes of one input stream as the tokenizer scans them. The stream is read
// on demand, a line at a time, and never closed.
class lexer_buffer {
 public:
  explicit lexer_buffer(std::istream& input);
  ~lexer_buffer();
  lexer_buffer(const lexer_buffer&) = delete;
  lexer_buffer& operator=(const lexer_buffer&) = delete;

  int line() const { return line_; }

  // Copies into `out` at most `capacity` bytes of the stream, up to and including
  // the next line feed, and returns how many; 0 at the end of the stream. A stream
  // that cannot be read fails with Sys_error and the system's message.
  std::size_t read_input(char* out, std::size_t capacity);

 private:
  friend token_value token(lexer_buffer& buffer);
  friend void incr_line(lexer_buffer& buffer);

  stream_input input_;
  int line_ = 1;
  void* scanner_;
};

// Fills the keyword table; runs once at start-up, before any input is read.
void init();

// The next token of the buffer, after the blanks, line ends and comments before it.
// Fails with "lexing: empty token" when no byte is left where it would begin.
token_value token(lexer_buffer& buffer);

// The keyword token of the text if the keyword table has it, else IDENT with the text.
token_value mk_ident(const std::string& text);
// The keyword token of the text if the keyword table has it, else OTHER_ATTRIBUTE.
token_value mk_attribute(const std::string& text);

void incr_line(lexer_buffer& buffer);
void mk_keyword(const std::string& word, token_kind kind);

}  // namespace Smtlib_tokenizer
