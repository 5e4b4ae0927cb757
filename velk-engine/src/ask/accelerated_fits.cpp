// Constant-acceleration relations read by the question's values.
//
//   the motion      the wording of a changing speed or turning rate
//   the relations   those that assume a constant (angular) acceleration
//   entry           add_accelerated_fits
#include "ask/accelerated_fits.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "velk/ask.h"
#include "velk/pack.h"

namespace velk {
namespace {

// Looked for as a substring of a reading's doubts, so it has to stay in step with the wording used
// where those doubts are written.
constexpr std::string_view kContradictionWording = "contradicts a stated value";
constexpr std::array<std::string_view, 2> kConstantRateAssumptions = {"constant acceleration", "constant angular acceleration"};

// One matching assumption is enough, and the comparison is exact: a differently worded or
// capitalised assumption does not count.
bool assumes_constant_rate(const Relation& relation) {
  return std::any_of(relation.assumptions.begin(), relation.assumptions.end(), [](const std::string& a) {
    return std::find(kConstantRateAssumptions.begin(), kConstantRateAssumptions.end(), a) != kConstantRateAssumptions.end();
  });
}

}  // namespace

bool assumes_constant_velocity(const Relation& relation) {
  return std::find(relation.assumptions.begin(), relation.assumptions.end(), "constant velocity") != relation.assumptions.end();
}

bool speed_changes(const FormulaQuestion& q) {
  // Either tag settles it. Otherwise an implied speed or angular frequency must have a role other
  // than "plain": an implied "final" speed means a change, an implied "plain" one does not.
  if (q.context_tags.contains("accelerated") || q.context_tags.contains("from_rest")) return true;
  return std::any_of(q.implied_states.begin(), q.implied_states.end(), [](const auto& state) {
    return (state.first == "speed" || state.first == "angular_frequency") && state.second != "plain";
  });
}

// The result points into relation.symbols, so it is valid only as long as the relation is.
const SymbolSpec* distance_as_displacement(const Pack& pack, const Relation& relation, const FormulaQuestion& q) {
  if (!q.label || q.label->kind != "length" || q.label->role != "distance" || !assumes_constant_rate(relation)) return nullptr;
  const SymbolSpec* length = nullptr;
  std::size_t lengths = 0, speeds = 0;
  for (const SymbolSpec& s : relation.symbols) {
    if (s.kind == "length") {
      // Each length is counted but only a plain one is kept, so a relation with a second length,
      // such as an initial position, is refused below instead of having one picked.
      ++lengths;
      if (s.role == "plain") length = &s;
    }
    if (s.kind == "speed" && (s.role == "initial" || s.role == "final")) ++speeds;
  }
  const QuantityKind* speed = pack.kind("speed");
  if (lengths != 1 || length == nullptr || speeds != 2 || speed == nullptr) return nullptr;
  std::size_t stated = 0;
  for (const StatedValue& v : q.values) {
    // Stated speeds are recognised by dimension alone, whatever role the question gives them.
    if (!same_dimension(v.dimension, speed->dim)) continue;
    // The sign is read from the value's text. One negative speed is enough to refuse, since the
    // body could turn back and travel further than its displacement.
    if (!v.text.empty() && v.text.front() == '-') return nullptr;
    ++stated;
  }
  const auto implied = std::count_if(q.implied_states.begin(), q.implied_states.end(), [](const auto& state) {
    return state.first == "speed" && (state.second == "initial" || state.second == "final");
  });
  // Stated and implied speeds must come to exactly two. "Brakes from 20 m/s to a stop" has one
  // stated and, if the stop is read as an implied final speed, one implied: 1 + 1 = 2. A third
  // speed leaves it unclear which two belong to the motion, so the result is null.
  return stated + static_cast<std::size_t>(implied) == 2 ? length : nullptr;
}

void add_accelerated_fits(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q,
                          std::span<const CapabilityScore> candidates, std::vector<Reading>& readings) {
  if (!q.label || q.values.empty() || !speed_changes(q) || situation_left_out(pack, q)) return;
  // One complete reading, of whatever relation, is enough to add nothing.
  if (std::any_of(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); })) return;
  // "A dropped ball starts at 5 m/s ...": where a reading of such motion finds a stated value that
  // denies a state the wording fixes, another that puts the value elsewhere only hides the
  // contradiction.
  if (std::any_of(readings.begin(), readings.end(), [&](const Reading& r) {
        // A reading whose key finds no relation in the pack cannot block the search, hence the
        // null test before the assumptions are looked at.
        const Relation* relation = find_by_key(pack.relations, r.key);
        return relation != nullptr && assumes_constant_rate(*relation) &&
               std::any_of(r.doubts.begin(), r.doubts.end(), [](const std::string& d) { return d.find(kContradictionWording) != std::string::npos; });
      })) {
    return;
  }
  // The first test picks relations by their assumptions. The second accepts a reading only if it
  // is complete and leaves no stated value unused, which makes up for the low rank of its words.
  add_low_ranked_readings(pack, index, q, candidates, readings, assumes_constant_rate,
                          [](Reading& reading) { return reading.complete() && reading.unused.empty(); });
}

}  // namespace velk
