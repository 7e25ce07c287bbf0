/*
 * Keeps the "polyhedra" choice set in a function-local static that starts empty and is filled once
 * by init, which also registers its option. polyhedra() and the two forwarding operations read
 * that set, so init must run before any of them, or an Assert_failure is raised. Each operation
 * looks up the selected library anew at every call.
 */
#include "qelim/projection.hpp"

#include "core/trevolin_options.hpp"

namespace Projection {
namespace {

Multiple_choices::choice_set<polyhedra_library>& polyhedra_slot() {
  static Multiple_choices::choice_set<polyhedra_library> set;
  return set;
}

const polyhedra_library& current_library() { return Multiple_choices::get_choice(polyhedra()); }

}  // namespace

Multiple_choices::choice_base<polyhedra_library>& polyhedra() {
  auto& set = polyhedra_slot();
  if (!set) throw Assert_failure("Projection::init must run first");
  return *set;
}

conjunct_list minimize_constraints(const conjunct_list& constraints) {
  return current_library().minimize(constraints);
}

conjunct_list project_minimize_constraints(const conjunct_list& constraints, int kept_dimensions) {
  return current_library().project_minimize(constraints, kept_dimensions);
}

void init() {
  auto& set = polyhedra_slot();
  // A second call returns here, so the set is made and its option registered only once.
  if (set) return;
  set = Multiple_choices::create<polyhedra_library>("polyhedra", "choice of polyhedra library");
  Trevolin_options::add_option(Multiple_choices::arg_spec(set));
}

}  // namespace Projection
