#pragma once
// The syntax error of the readers: the first token that cannot continue a valid
// input. It carries no position and no text.

#include "core/errors.hpp"

namespace Parsing {

class Parse_error : public Named_error {
 public:
  Parse_error() : Named_error("Parsing.Parse_error") {}
};

}  // namespace Parsing
