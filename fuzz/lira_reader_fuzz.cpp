// Reads arbitrary bytes as LIRA input: every input must end in a formula or in
// one of the reader's own failures, never in a crash, a hang, another exception
// or a broken invariant.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "core/errors.hpp"
#include "frontend/lira_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    Lira_parser::proposition_eof(in);
  } catch (const Assert_failure& e) {
    std::cerr << e.report() << "\n";
    std::abort();
  } catch (const Failure& e) {
    const std::string& text = e.text();
    if (text != "lexing: empty token" && text != "error while parsing expression" &&
        text != "error while parsing atomic") {
      std::cerr << e.report() << "\n";
      std::abort();
    }
  }
  return 0;
}
