/*
 * Keeps the registered options in one function-local deque that is built on first use, and init
 * forces that construction early. Each addition goes to the front, so options() lists the newest
 * entry first.
 */
#include "core/trevolin_options.hpp"

namespace Trevolin_options {
namespace {

std::deque<option_entry>& option_list() {
  static std::deque<option_entry> list;
  return list;
}

}  // namespace

void init() { option_list(); }

const std::deque<option_entry>& options() { return option_list(); }

void add_option(option_entry entry) { option_list().push_front(std::move(entry)); }

void add_bool_option(const std::string& name, bool& setting, const std::string& text) {
  add_option({"--" + name, Set_flag{&setting}, "set: " + text});
  add_option({"--no-" + name, Clear_flag{&setting}, "unset: " + text});
}

}  // namespace Trevolin_options
