#pragma once
// The errors that end a run, and the text of the fatal report that names them.
//
// Every error knows its name and its values, already rendered: a text value in
// double quotes with its special bytes escaped, an integer in decimal.

#include <exception>
#include <ostream>
#include <string>
#include <vector>

class Error : public std::exception {
 public:
  explicit Error(std::string name, std::vector<std::string> rendered_values = {});

  const std::string& name() const { return name_; }
  // The name, then "(" and the values separated by ", " and ")" when there are
  // values, the whole cut to 255 characters.
  const std::string& report() const { return report_; }
  const char* what() const noexcept override { return report_.c_str(); }

  // A text value as the report shows it: in double quotes, with backslash, double
  // quote, newline, tab, carriage return and backspace escaped, and other bytes
  // below 32 or above 126 written as a backslash and three decimal digits.
  static std::string quoted(const std::string& text);

 private:
  std::string name_;
  std::string report_;
};

// An error that carries one text, under a fixed name.
class Error_with_text : public Error {
 public:
  Error_with_text(std::string name, std::string text);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A failure with a short fixed text ("bad phase", "propositional", ...).
class Failure : public Error_with_text {
 public:
  explicit Failure(std::string text) : Error_with_text("Failure", std::move(text)) {}
};

// A file that cannot be opened: the text is the file name, ": " and the system's message.
class Sys_error : public Error_with_text {
 public:
  explicit Sys_error(std::string text) : Error_with_text("Sys_error", std::move(text)) {}
};

class Invalid_argument : public Error_with_text {
 public:
  explicit Invalid_argument(std::string text) : Error_with_text("Invalid_argument", std::move(text)) {}
};

// An error without values, known by its name alone. Modules derive their own
// named errors from it (Formula::Nonlinear, Projection::Empty_polyhedron, ...).
class Named_error : public Error {
 public:
  explicit Named_error(std::string name) : Error(std::move(name)) {}
};

class Division_by_zero : public Named_error {
 public:
  Division_by_zero() : Named_error("Division_by_zero") {}
};

class Not_found : public Named_error {
 public:
  Not_found() : Named_error("Not_found") {}
};

// Memory ran out: an allocation failed somewhere (GMP, new, the solver, the
// polyhedra library).
class Out_of_memory : public Named_error {
 public:
  Out_of_memory() : Named_error("Out_of_memory") {}
};

// A broken internal invariant; no input reaches one.
class Assert_failure : public Failure {
 public:
  explicit Assert_failure(const std::string& what) : Failure("assertion failed: " + what) {}
};

// Writes "Fatal error: exception " and the error's report, then a newline.
void write_fatal_report(std::ostream& err, const Error& error);

// Ends the run at once when memory ran out, with nothing that could need memory:
// flushes standard output, writes the fatal report of Out_of_memory as a fixed
// line with a raw write, and exits with status 2 without unwinding or running
// destructors. Every path that meets an exhausted allocator ends here.
[[noreturn]] void exit_out_of_memory() noexcept;

// A fatal error of a generated scanner (flex's YY_FATAL_ERROR): flex's "out of
// dynamic memory ..." ends the run through exit_out_of_memory; any other message
// is raised as a Failure with that text.
[[noreturn]] void scanner_fatal_error(const char* message);
