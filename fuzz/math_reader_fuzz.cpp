// Fuzzes the Mathematica reader: any input must either give a formula or end with
// one of the reader's errors, never crash. A formula that was read is printed in
// Mathematica syntax, and that text must read back; after one such round the
// printed text must be a fixed point of reading and printing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/errors.hpp"
#include "core/formula_math.hpp"
#include "frontend/formula_reader.hpp"

namespace {

std::string printed(const Formula::source_formula& f) {
  std::ostringstream out;
  Formula_math::print_source_quantified_formula(out, f);
  return out.str();
}

// The text read and printed again.
std::string reprinted(const std::string& text) {
  std::istringstream in(text);
  return printed(Formula_parser::proposition_eof(in).first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string first;
  try {
    first = reprinted(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const Error&) {
    return 0;  // a syntax or lexical error is a valid outcome
  }
  const std::string second = reprinted(first);  // throws (and so crashes the run) if the printer's text is refused
  if (reprinted(second) != second) std::abort();
  return 0;
}
