#include "qelim/fourier_motzkin.hpp"

#include <algorithm>
#include <iterator>
#include <map>

#include "qelim/conjunct_forms.hpp"
#include "solver/rational_feasibility.hpp"

namespace Fourier_motzkin {
namespace {

using Formula::conjunct;
using Projection::conjunct_list;

// An inequality with its history: the indices of the input inequalities it is a
// positive combination of.
struct tracked_inequality {
  conjunct inequality;
  std::vector<int> history;  // ascending
};

// The system during elimination: constraints free of eliminated dimensions, and the
// inequalities that still contain one, with the number of dimensions eliminated
// since the histories were started.
struct system {
  conjunct_list settled;
  std::vector<tracked_inequality> pending;
  std::size_t eliminated_count = 0;
};

// Histories that count from this system on: each pending inequality its own.
// Chernikov's rule holds for the combinations of a system that keeps every
// combination it does not discard by the rule itself; once an implied constraint
// is dropped, a combination that the rule would discard may be the only one left
// to state a face, so the histories start again from the system as it stands.
system restarted_histories(system s) {
  for (std::size_t i = 0; i < s.pending.size(); ++i) s.pending[i].history = {static_cast<int>(i)};
  s.eliminated_count = 0;
  return s;
}

bool has_eliminated_dimension(const conjunct& c, int kept_dimensions) {
  return !c.expr.empty() && c.expr[c.expr.size() - 1].dimension >= kept_dimensions;
}

// The eliminated dimension whose elimination makes the fewest combinations (lower
// bounds times upper bounds), the lowest such dimension on a tie.
int cheapest_dimension(const std::vector<tracked_inequality>& pending, int kept_dimensions) {
  std::map<int, std::pair<std::size_t, std::size_t>> bounds;  // dimension to (lower, upper) counts
  for (const tracked_inequality& t : pending)
    for (const Formula::linear_term& term : t.inequality.expr)
      if (term.dimension >= kept_dimensions) {
        auto& [lower, upper] = bounds[term.dimension];
        ++(Z::sgn(term.coefficient) > 0 ? lower : upper);
      }
  int best = -1;
  std::size_t best_product = 0;
  for (const auto& [dimension, counts] : bounds) {
    const std::size_t product = counts.first * counts.second;
    if (best < 0 || product < best_product) {
      best = dimension;
      best_product = product;
    }
  }
  return best;
}

std::vector<int> union_of(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> result;
  result.reserve(a.size() + b.size());
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(result));
  return result;
}

// The positive combination of a lower bound (positive coefficient a of the
// dimension) and an upper bound (negative coefficient b) without the dimension:
// |b| lower + a upper; strict when either is.
conjunct combination(const conjunct& lower, const conjunct& upper, int dimension) {
  const Z a = Conjunct_forms::coefficient_of(lower.expr, dimension);
  const Z b = Conjunct_forms::coefficient_of(upper.expr, dimension);
  const bool strict = lower.rel == Formula::GREATER || upper.rel == Formula::GREATER;
  return {Formula::multiply_add_linear_expressions(Z::abs(b), a, lower.expr, upper.expr),
          strict ? Formula::GREATER : Formula::GREATER_EQ};
}

// The new inequalities of one elimination step; nothing when there are more than
// room for them. By Chernikov's rule a combination of more than eliminated_count + 1
// input inequalities is implied by the others, so it is not made.
std::optional<std::vector<tracked_inequality>> combinations(const std::vector<tracked_inequality>& lower,
                                                            const std::vector<tracked_inequality>& upper,
                                                            int dimension, std::size_t eliminated_count,
                                                            std::size_t room) {
  std::vector<tracked_inequality> made;
  for (const tracked_inequality& l : lower)
    for (const tracked_inequality& u : upper) {
      std::vector<int> history = union_of(l.history, u.history);
      if (history.size() > eliminated_count + 1) continue;
      std::optional<conjunct> c =
          Conjunct_forms::primitive_unless_constant(combination(l.inequality, u.inequality, dimension));
      if (!c) continue;
      if (made.size() == room) return std::nullopt;
      made.push_back({std::move(*c), std::move(history)});
    }
  return made;
}

// The other constraints of the system followed by the new ones; the new ones that
// the rest implies are dropped (in systems larger than smallest_tested, when the
// new ones are at least a quarter of it), and each kept one joins the settled or
// the pending.
system after_step(const system& before, std::vector<tracked_inequality> untouched,
                  std::vector<tracked_inequality> made, int kept_dimensions, std::size_t smallest_tested) {
  conjunct_list all = before.settled;
  for (const tracked_inequality& t : untouched) all.push_back(t.inequality);
  const std::size_t first_new = all.size();
  for (const tracked_inequality& t : made) all.push_back(t.inequality);
  const bool worth_testing = all.size() > smallest_tested && 4 * made.size() >= all.size();
  const std::vector<bool> kept = worth_testing ? Rational_feasibility::kept_after_dropping_implied(all, first_new)
                                               : std::vector<bool>(all.size(), true);
  system after{before.settled, std::move(untouched), before.eliminated_count};
  bool dropped = false;
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (!kept[first_new + i])
      dropped = true;
    else if (has_eliminated_dimension(made[i].inequality, kept_dimensions))
      after.pending.push_back(std::move(made[i]));
    else
      after.settled.push_back(std::move(made[i].inequality));
  }
  return dropped ? restarted_histories(std::move(after)) : after;
}

}  // namespace

std::optional<conjunct_list> eliminate(const conjunct_list& constraints, int kept_dimensions,
                                       const work_bounds& bounds) {
  system current;
  for (const conjunct& c : constraints) {
    if (!has_eliminated_dimension(c, kept_dimensions))
      current.settled.push_back(Conjunct_forms::primitive(c));
    else
      current.pending.push_back({Conjunct_forms::primitive(c), {}});
  }
  current = restarted_histories(std::move(current));
  while (!current.pending.empty()) {
    const int dimension = cheapest_dimension(current.pending, kept_dimensions);
    ++current.eliminated_count;
    std::vector<tracked_inequality> lower, upper, untouched;
    for (tracked_inequality& t : current.pending) {
      const int sign = Z::sgn(Conjunct_forms::coefficient_of(t.inequality.expr, dimension));
      (sign > 0 ? lower : sign < 0 ? upper : untouched).push_back(std::move(t));
    }
    const std::size_t used = current.settled.size() + untouched.size();
    if (used > bounds.max_constraints) return std::nullopt;
    std::optional<std::vector<tracked_inequality>> made =
        combinations(lower, upper, dimension, current.eliminated_count, bounds.max_constraints - used);
    if (!made) return std::nullopt;
    current = after_step(current, std::move(untouched), std::move(*made), kept_dimensions,
                         bounds.smallest_system_tested);
  }
  return current.settled;
}

}  // namespace Fourier_motzkin
