#include "frontend/parser_helper.hpp"

namespace Parser_helper {
namespace {

// The line counter is shared by both readers and never reset between inputs.
struct line_counter {
  int current_line = 1;
  long current_line_start = 0;
  std::string current_file_name = "*UNKNOWN*";
};

line_counter& counter() {
  static line_counter slots;
  return slots;
}

}  // namespace

void init() { counter(); }

locus find_locus_in_current_line(long offset) {
  const line_counter& c = counter();
  return {c.current_file_name, c.current_line, offset - c.current_line_start, offset};
}

extent cur_extent(long lexeme_start, long lexeme_end) {
  return {find_locus_in_current_line(lexeme_start), find_locus_in_current_line(lexeme_end)};
}

void next_line(long lexeme_end) {
  line_counter& c = counter();
  ++c.current_line;
  c.current_line_start = lexeme_end;
}

}  // namespace Parser_helper
