#pragma once
// Source positions of the Mathematica and LIRA readers: the line count of the
// input being read, and the positions of lexemes computed from byte offsets.

#include <string>
#include <utility>

namespace Parser_helper {

struct locus {
  std::string file;
  int line;     // from 1
  long column;  // offset minus the offset at which the current line starts
  long offset;  // bytes consumed from the input before this position
};

// (start, end just past the last byte covered)
using extent = std::pair<locus, locus>;

void init();

locus find_locus_in_current_line(long offset);
// The extent of the lexeme just matched, from its start offset to the offset just past it.
extent cur_extent(long lexeme_start, long lexeme_end);
// Counts a line break that ends at lexeme_end.
void next_line(long lexeme_end);

// From the start of a's extent to the end of b's.
inline extent merge_extents(const extent& a, const extent& b) { return {a.first, b.second}; }

}  // namespace Parser_helper
