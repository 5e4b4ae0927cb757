/*
 * Tells whether a stated force is merely the weight of a stated mass, by comparing its size with
 * mass times standard gravity. The force must also fit the dimension of one of the relation's
 * slots.
 */
#include "ask/stated_weights.h"

#include <algorithm>
#include <cmath>

#include "ask/gravity_multiples.h"

namespace velk {

namespace {

// Textbooks round g to 9.8 or 10 m/s^2: a weight within this of m g is that weight.
constexpr double kWeightAgreement = 0.03;

bool of_kind(const Pack& pack, const char* kind, const Dimension& d) {
  const QuantityKind* found = pack.kind(kind);
  return found != nullptr && same_dimension(found->dim, d);
}

bool taken_by_a_slot(const StatedValue& value, std::span<const Dimension* const> dims) {
  return std::any_of(dims.begin(), dims.end(), [&](const Dimension* d) { return d != nullptr && same_dimension(*d, value.dimension); });
}

}  // namespace

bool weight_is_stated(const Pack& pack, const StatedValue& mass, std::span<const StatedValue> values,
                      std::span<const Dimension* const> dims) {
  const SymbolDefault* g = standard_gravity(pack);
  if (g == nullptr || !of_kind(pack, "mass", mass.dimension)) return false;
  const std::optional<double> kg = stated_si(mass);
  // A mass of zero or less would give a weight, and so a tolerance, that matches nothing sensible.
  if (!kg || *kg <= 0.0) return false;
  const double weight = *kg * g->value;
  return std::any_of(values.begin(), values.end(), [&](const StatedValue& v) {
    if (&v == &mass || !of_kind(pack, "force", v.dimension) || !taken_by_a_slot(v, dims)) return false;
    const std::optional<double> newtons = stated_si(v);
    // With g at 9.8, 2 kg weighs 19.6 N and the margin is 0.588 N: 20 N or -20 N agrees, 21 N does
    // not.
    return newtons && std::fabs(std::fabs(*newtons) - weight) <= kWeightAgreement * weight;
  });
}

}  // namespace velk
