/*
 * Hashes an identifier into one of the table's fixed buckets, and supplies an initialization hook
 * that does nothing.
 */
#include "core/multiple_choices.hpp"

namespace Multiple_choices {

std::size_t identifier_bucket(const std::string& identifier) {
  unsigned long hash = 0;
  for (unsigned char byte : identifier) hash = (hash * 19 + byte) & ((1UL << 30) - 1);
  return hash % bucket_count;
}

void init() {}

}  // namespace Multiple_choices
