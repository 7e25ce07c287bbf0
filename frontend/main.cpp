// The trevolin program: start-up of every module, then the driver, on a thread
// with a stack sized to the address-space limit; every error that nothing handles
// ends the run with the fatal report and status 2, and running out of memory with
// the out-of-memory report.

#include <malloc.h>

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/formula.hpp"
#include "core/formula_math.hpp"
#include "core/multiple_choices.hpp"
#include "core/q.hpp"
#include "core/stack_budget.hpp"
#include "core/trevolin_options.hpp"
#include "core/z.hpp"
#include "frontend/command_line.hpp"
#include "frontend/formula_lira.hpp"
#include "frontend/formula_redlog.hpp"
#include "frontend/parser_helper.hpp"
#include "frontend/program_thread.hpp"
#include "frontend/smtlib.hpp"
#include "frontend/smtlib_tokens.hpp"
#include "frontend/trevolin_main.hpp"
#include "qelim/algo2_yices.hpp"
#include "qelim/ferrante_rackoff.hpp"
#include "qelim/formula_yices.hpp"
#include "qelim/loos_weispfenning.hpp"
#include "qelim/minimal.hpp"
#include "qelim/projection.hpp"
#include "solver/ml_yices.hpp"

namespace {

// Starts every module once, in the order of the calls below; the order of the
// registrations decides the order of the usage text, and the driver starts last.
// Projection_apron is started by the driver, before its own registrations. The
// generated parsers (Formula_parser, Lira_parser, Smtlib_parser) and the
// Mathematica and LIRA lexers have nothing to start: their tables are compiled in.
void init_modules() {
  Trevolin_options::init();
  Multiple_choices::init();
  Z::init();
  Q::init();
  Formula::init();
  Formula_math::init();
  Yices::init();
  Projection::init();
  Minimal::init();
  Formula_yices::init();
  Algo2_yices::init();
  Ferrante_rackoff::init();
  Loos_weispfenning::init();
  Formula_lira::init();
  Formula_redlog::init();
  Parser_helper::init();
  Smtlib::init();
  Smtlib_tokenizer::init();
  Trevolin_main::init();
}

int fatal(const Error& error) {
  std::cout.flush();
  write_fatal_report(std::cerr, error);
  return 2;
}

int run_program(const std::vector<std::string>& arguments) {
  try {
    init_modules();
    Trevolin_main::run(arguments);
    std::cout.flush();
    return 0;
  } catch (const Command_line::Exit& exit) {
    std::cout.flush();
    return exit.status();
  } catch (const Out_of_memory&) {
    exit_out_of_memory();
  } catch (const std::bad_alloc&) {
    exit_out_of_memory();
  } catch (const Error& error) {
    return fatal(error);
  } catch (const std::exception& error) {
    return fatal(Failure(error.what()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever allocates through new (our code, the standard library, the polyhedra
  // library) ends the run with the out-of-memory report when memory runs out,
  // without unwinding through code that might catch or need memory.
  std::set_new_handler([] { exit_out_of_memory(); });
  // A second thread would get a malloc arena of its own, whose reservation of
  // 64 MiB of address space counts against a limit set with ulimit -v; the
  // driver's thread shares the main arena instead (the start thread only waits).
  // Measured on Exists[x, x > y]: with one arena the least limit that answers is
  // 66 MB and every smaller one ends with the out-of-memory report; without, it
  // is 77 MB, and limits from 66 to 76 MB ended with SIGSEGV.
  mallopt(M_ARENA_MAX, 1);
  const std::vector<std::string> arguments(argv, argv + argc);
  int status = 2;
  try {
    Program_thread::run_with_stack(Stack_budget::program_stack_size(), [&] { status = run_program(arguments); });
  } catch (const Error& error) {
    return fatal(error);
  }
  return status;
}
