#pragma once
// What the SMT-LIB grammar does with each piece of a benchmark: it builds source
// formulas and terms exactly as written (no simplification, sorting, flattening
// or deduplication), expands "let" and "flet" bindings, writes the two header
// lines on standard output, and keeps the benchmark's ":formula" in a slot for
// the driver. Assumptions, "implies", "distinct" and the term-level "ite" are
// rejected with a failure.

#include <optional>
#include <string>

#include "core/source_expression.hpp"

namespace Smtlib {

using Formula::source_expression;
using Formula::source_formula;
using formula_list = source_formula::list;
using term_list = source_expression::list;

enum class status { sat, unsat, unknown };

// Empties the result slot, sets the status slot to unknown and the alias tables to empty.
void init();

// The result slot: the last ":formula" of the benchmark being read, if any.
const std::optional<source_formula>& benchmark_formula();
void clear_benchmark_formula();
void set_benchmark_formula(source_formula f);

// The status slot; no part of the tool acts on it.
status benchmark_status();
void set_benchmark_status(status s);

// Write "Benchmark name: %s\n" and "Logic name: %s\n" on standard output.
void set_benchmark_name(const std::string& name);
void set_benchmark_logic(const std::string& name);

// Fails with "assumption".
[[noreturn]] void push_benchmark_assumption(const source_formula& f);

// Formulas.
source_formula mk_not(source_formula f);
source_formula mk_and_list(formula_list l);
source_formula mk_or_list(formula_list l);
source_formula mk_xor_list(formula_list l);
source_formula mk_ite(source_formula condition, source_formula then_part, source_formula else_part);
// And [not (xor [x; yn]); ...; not (xor [x; y1])] for the list x, y1, ..., yn.
source_formula mk_iff_list(const formula_list& l);
[[noreturn]] source_formula mk_implies(const source_formula& a, const source_formula& b);  // "mk_implies"
source_formula mk_binary_eq(source_expression a, source_expression b);
source_formula mk_lt(source_expression a, source_expression b);
source_formula mk_leq(source_expression a, source_expression b);
source_formula mk_gt(source_expression a, source_expression b);
source_formula mk_geq(source_expression a, source_expression b);
// And [x = yn; ...; x = y1] for the list x, y1, ..., yn.
source_formula mk_list_eq(const term_list& l);
[[noreturn]] source_formula mk_distinct(const term_list& l);  // "mk_distinct"
// The newest formula alias of the name, otherwise the atom name > 0 over a real variable.
source_formula mk_propvar(const std::string& name);
formula_list append_formula(formula_list l, source_formula f);
formula_list unit_formula_list(source_formula f);

// Terms.
// The newest term alias of the name, otherwise the real variable of that name.
source_expression mk_var(const std::string& name);
source_expression mk_const(const std::string& digits);
source_expression mk_sum_list(term_list l);
source_expression mk_prod_list(term_list l);
// 0 for no term, x for [x], and Sum [x; Neg y1; ...; Neg yn] for x, y1, ..., yn.
source_expression mk_diff_list(term_list l);
source_expression mk_div(source_expression a, source_expression b);
source_expression mk_opposite(source_expression t);
[[noreturn]] source_expression mk_cond(const source_formula& c, const source_expression& a,
                                       const source_expression& b);  // "mk_cond"
term_list append_term(term_list l, source_expression t);
term_list unit_term_list(source_expression t);

// Alias tables of "let" (?x) and "flet" ($f) variables. A name may be bound
// several times: a new binding hides the older ones, and removing a binding drops
// only the newest, so that the one it hid is found again.
void add_term_alias(const std::string& name, source_expression t);
void remove_term_alias(const std::string& name);
void add_formula_alias(const std::string& name, source_formula f);
void remove_formula_alias(const std::string& name);
// Drops every binding; a read that stops half-way through a body leaves none behind.
void clear_aliases();

}  // namespace Smtlib
