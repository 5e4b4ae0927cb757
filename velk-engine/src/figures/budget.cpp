// The re-solve budget of one figures call (solve cap, step allowance, the 250 ms clock), the
// counted re-solve, and the readers of a solved answer's named values.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine_relation.h"
#include "velk/engine.h"
#include "velk/figures.h"

namespace velk {
namespace {

// Limits how much solving one request for figures may do, by number of solves, by solver steps and
// optionally by elapsed time. make_figure_budget sets the limits, resolve_with runs a solve and
// books its cost, and figure_budget and resolve_allowed report what is left without changing
// anything. The first solve made through resolve_with becomes the reference from which the later
// step limits are derived, unless the caller has already set reference_steps. Steps are read from
// a thread-local counter, so a solve has to run on the thread that called resolve_with. The
// remaining functions turn an answer into named entries and pick finite numbers from them.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
constexpr double kMsWindow = 450.0;  // the ms form allows the steps that fit in 450 ms
constexpr double kMsFactorMax = 400.0;
constexpr std::uint64_t kHeavyReferenceSteps = 20000;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > kMax - b ? kMax : a + b; }
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > kMax / a) return kMax;
  return a * b;
}

// A double to an unsigned count: negative or undefined gives 0, too large the largest value.
std::uint64_t saturating_count(double x) {
  if (!(x >= 0)) return 0;
  // The bound is 2 to the power 64; converting a double that large to a 64-bit integer is
  // undefined in C++, so it is caught before the cast.
  if (x >= 18446744073709551616.0) return kMax;
  return static_cast<std::uint64_t>(x);
}

std::uint64_t count_limit(const FigureBudget& budget) {
  // In the ms form, a reference of 20000 steps or more lifts the count bound to kSolveCap, which
  // leaves the step allowance and the clock to do the limiting.
  const bool heavy = budget.ms && budget.reference_steps && *budget.reference_steps >= kHeavyReferenceSteps;
  const std::uint64_t bound = heavy ? kSolveCap : budget.cap;
  return budget.used >= bound ? 0 : bound - budget.used;
}

std::int64_t elapsed_microseconds(const FigureBudget& budget) {
  const auto elapsed = std::chrono::steady_clock::now() - budget.start;
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
  return std::max<std::int64_t>(micros, 0);
}

bool clock_spent(const FigureBudget& budget) {
  return budget.clock && elapsed_microseconds(budget) >= kClockMicroseconds;
}

// The budget's looked-up capability, when it still bears the budget's key.
bool looked_up(const FigureBudget& budget) {
  if (budget.procedure) return budget.procedure->key == budget.key;
  return budget.relation && budget.relation->key == budget.key;
}

// As solve does, without looking the key up again while the budget's relation bears it.
AnswerRecord solve_key(const FigureBudget& budget, const NamedInputs& inputs) {
  if (looked_up(budget) && budget.relation) {
    return solve_relation(budget.model->pack, *budget.relation, inputs, budget.target);
  }
  return solve(budget.model->pack, budget.key, inputs, budget.target);
}

}  // namespace

SolverSteps& solver_steps() {
  thread_local SolverSteps steps;
  return steps;
}

FigureBudget make_figure_budget(const Model& model, std::string_view key, const std::optional<std::string>& target,
                                std::optional<std::uint64_t> budget, std::optional<double> ms, bool clock) {
  FigureBudget made;
  // A zero, negative or non-finite ms is dropped here, so step_allowance can divide by it and the
  // budget falls back to the cap form.
  if (ms && std::isfinite(*ms) && *ms > 0) made.ms = ms;
  made.start = std::chrono::steady_clock::now();
  // The budget keeps pointers to the model and into its pack, so the model must outlive it.
  made.model = &model;
  made.key = std::string(key);
  made.target = target;
  made.procedure = model.pack.procedure(key);
  if (!made.procedure) made.relation = model.pack.relation(key);
  if (budget) {
    // A requested budget of 0 still allows one solve, which the reference needs.
    made.cap = std::clamp<std::uint64_t>(*budget, 1, kSolveCap);
  } else {
    made.cap = clock ? kSolveCap : kSolveCapWithoutClock;
  }
  made.clock = clock;
  return made;
}

// Total steps for the whole budget. With ms = 9 and a reference of 2000 the factor is 50 and the
// allowance 100000; ms = 1 would give 450 and is held at 400. Without ms, a cap of 40 gives 2000 *
// 40 * 1.5 = 120000. Before a reference exists there is no step bound.
std::uint64_t step_allowance(const FigureBudget& budget) {
  if (!budget.reference_steps) return kMax;
  const std::uint64_t reference = *budget.reference_steps;
  if (budget.ms) {
    double factor = kMsWindow / *budget.ms;
    if (std::isnan(factor)) factor = kMsFactorMax;
    return saturating_count(std::min(factor, kMsFactorMax) * static_cast<double>(reference));
  }
  return saturating_mul(saturating_mul(reference, budget.cap), 3) / 2;
}

// Estimates how many more solves fit, as the smallest of the count, step and time bounds. The cost
// of one solve is the mean of the limited solves so far, or the reference before there are any.
// With 30000 steps left at 2000 each, at most 15 fit. The time bound assumes the average pace so
// far, so it needs at least one counted solve.
std::uint64_t figure_budget(const FigureBudget& budget) {
  std::uint64_t r = count_limit(budget);
  if (budget.reference_steps) {
    const std::uint64_t cost =
        budget.limited_count > 0 ? std::max<std::uint64_t>(budget.limited_steps / budget.limited_count, 1)
                                 : std::max<std::uint64_t>(*budget.reference_steps, 1);
    const std::uint64_t allowance = step_allowance(budget);
    const std::uint64_t left = allowance > budget.steps_used ? allowance - budget.steps_used : 0;
    r = std::min(r, left / cost);
  }
  if (budget.clock) {
    const std::int64_t e = elapsed_microseconds(budget);
    if (e >= kClockMicroseconds) return 0;
    if (budget.used > 0) {
      const std::uint64_t per = std::max<std::uint64_t>(static_cast<std::uint64_t>(e) / budget.used, 1);
      r = std::min(r, static_cast<std::uint64_t>(kClockMicroseconds - e) / per);
    }
  }
  return r;
}

// Weaker than figure_budget: it asks whether anything is left, not whether a typical solve fits.
// With 500 steps left at a cost of 2000, figure_budget gives 0 while this still allows a solve,
// which resolve_with then cuts to those 500.
bool resolve_allowed(const FigureBudget& budget) {
  if (count_limit(budget) == 0) return false;
  if (budget.reference_steps && step_allowance(budget) <= budget.steps_used) return false;
  return !clock_spent(budget);
}

std::optional<AnswerRecord> resolve_with(FigureBudget& budget, const NamedInputs& inputs) {
  budget.stopped = false;
  if (!resolve_allowed(budget)) return std::nullopt;
  // Counted before the solve, so failed and stopped attempts use up the budget too.
  ++budget.used;
  SolverSteps& steps = solver_steps();
  const std::uint64_t c0 = steps.counter;
  AnswerRecord answer;
  if (!budget.reference_steps) {
    answer = solve_key(budget, inputs);
    // The floor keeps a very cheap first solve from making all later step limits tiny.
    budget.reference_steps = std::max(steps.counter - c0, kReferenceStepFloor);
    budget.steps_used = *budget.reference_steps;
  } else {
    const std::uint64_t allowance = step_allowance(budget);
    const std::uint64_t left = allowance > budget.steps_used ? allowance - budget.steps_used : 0;
    const std::uint64_t reference = *budget.reference_steps;
    // One solve may take 1.5 references or an eighth of the allowance, whichever is more, but not
    // more than what is left. With a reference of 2000 and an allowance of 120000 that is 15000
    // steps, or 10000 if that is all that remains.
    const std::uint64_t wanted = std::max(saturating_add(reference, reference / 2), allowance / 8);
    const std::uint64_t limit = std::max<std::uint64_t>(std::min(wanted, left), 1);
    // The limit is an absolute counter value, not a number of steps. It has to be put back to kMax
    // after the solve, or later solves on this thread would inherit it.
    steps.limit = saturating_add(steps.counter, limit);
    steps.stop = false;
    answer = solve_key(budget, inputs);
    steps.limit = kMax;
    // Read before the flag is cleared. It lets a caller tell a solve that was cut off from one
    // that found no solution, since both return nothing.
    budget.stopped = steps.stop;
    steps.stop = false;
    const std::uint64_t spent = steps.counter - c0;
    budget.steps_used = saturating_add(budget.steps_used, spent);
    budget.limited_steps = saturating_add(budget.limited_steps, spent);
    ++budget.limited_count;
    if (budget.stopped) return std::nullopt;
  }
  if (answer.outcome != "SOLVED") return std::nullopt;
  return answer;
}

std::optional<double> finite_number(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double x = value.as_double();
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

namespace {

std::vector<AnswerEntry> symbol_values(const Procedure* procedure, const Relation* relation,
                                       const AnswerRecord& answer) {
  // A procedure gives one entry per answer value, with the meaning taken from the output of the
  // same symbol; a relation gives one entry for its target, or none without a value.
  std::vector<AnswerEntry> entries;
  if (procedure) {
    for (const NamedValue& item : answer.values) {
      AnswerEntry& entry = entries.emplace_back();
      entry.name = item.name;
      entry.unit = item.unit;
      for (const OutputSpec& output : procedure->outputs) {
        if (output.symbol == item.name) {
          entry.meaning = output.meaning;
          break;
        }
      }
      entry.value = item.value;
    }
    return entries;
  }
  if (!answer.value) return entries;
  AnswerEntry& entry = entries.emplace_back();
  entry.name = answer.target.value_or("");
  entry.unit = answer.unit.value_or("");
  if (relation) {
    if (const SymbolSpec* symbol = relation->symbol(entry.name)) entry.meaning = symbol->desc;
  }
  entry.value = std::isfinite(*answer.value) ? Json(*answer.value) : Json();
  return entries;
}

}  // namespace

std::vector<AnswerEntry> answer_symbol_values(const Model& model, std::string_view key, const AnswerRecord& answer) {
  const Procedure* procedure = model.pack.procedure(key);
  return symbol_values(procedure, procedure ? nullptr : model.pack.relation(key), answer);
}

std::vector<AnswerEntry> answer_symbol_values(const FigureBudget& budget, const AnswerRecord& answer) {
  // Reuses the capability held by the budget and looks the key up again only when the budget no
  // longer matches it.
  if (!looked_up(budget)) return answer_symbol_values(*budget.model, budget.key, answer);
  return symbol_values(budget.procedure, budget.relation, answer);
}

// The first entry with the name decides. Without an index its value must itself be a finite
// number; with one it must be an array long enough, and that element must be finite.
std::optional<double> lookup_entry_value(const std::vector<AnswerEntry>& entries, const EntryKey& key) {
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const AnswerEntry& e) { return e.name == key.name; });
  if (found == entries.end()) return std::nullopt;
  if (!key.index) return finite_number(found->value);
  if (!found->value.is_array() || *key.index >= found->value.size()) return std::nullopt;
  return finite_number(found->value.as_array()[*key.index]);
}

std::optional<std::vector<double>> finite_numbers(const JsonArray& values) {
  std::vector<double> numbers;
  numbers.reserve(values.size());
  for (const Json& value : values) {
    const std::optional<double> x = finite_number(value);
    // One unusable element rejects the whole list, so the indices of the result match those of the
    // input.
    if (!x) return std::nullopt;
    numbers.push_back(*x);
  }
  return numbers;
}

}  // namespace velk
