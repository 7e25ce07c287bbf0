#pragma once
// Small helpers shared by the test programs.

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "core/formula.hpp"
#include "core/multiple_choices.hpp"

namespace test_helpers {

// What a printer of (output stream, value) writes for the value.
template <class Printer, class Value>
std::string printed_by(Printer print, const Value& value) {
  std::ostringstream out;
  print(out, value);
  return out.str();
}

// The formula as the Mathematica printer writes it.
std::string printed(const Formula::source_formula& f);

// The fatal report of the error that `body` ends with, or "no error".
std::string error_report_of(const std::function<void()>& body);

// What `body` writes to standard output.
std::string standard_output_of(const std::function<void()>& body);

// Starts the modules that the elimination methods read their settings from.
void init_elimination_modules();

// Sets a Boolean setting for the lifetime of the object, then restores it.
class scoped_flag {
 public:
  scoped_flag(bool& setting, bool value) : setting_(setting), previous_(setting) { setting = value; }
  ~scoped_flag() { setting_ = previous_; }
  scoped_flag(const scoped_flag&) = delete;
  scoped_flag& operator=(const scoped_flag&) = delete;

 private:
  bool& setting_;
  bool previous_;
};

// Selects a choice for the lifetime of the object, then puts the previous one back.
template <class Value>
class scoped_choice {
 public:
  scoped_choice(Multiple_choices::choice_base<Value>& set, const std::string& identifier)
      : set_(set), previous_(set.current) {
    Multiple_choices::set_choice(set, identifier);
  }
  ~scoped_choice() { set_.current = previous_; }
  scoped_choice(const scoped_choice&) = delete;
  scoped_choice& operator=(const scoped_choice&) = delete;

 private:
  Multiple_choices::choice_base<Value>& set_;
  std::optional<Value> previous_;
};

}  // namespace test_helpers
