/*
 * Finds the declaration behind an input name and coerces a raw value to the declared type, with
 * checks that tell callers whether the resulting numbers are all finite.
 */
#include "figures/declared.h"

#include <algorithm>
#include <cmath>

namespace velk {

const FigureInputSpec* declared_for(const FigureContext& context, std::string_view name) {
  for (const FigureInputSpec& spec : context.declared_inputs) {
    if (spec.symbol == name) return &spec;
  }
  return nullptr;
}

// Just the symbol, type and choices reach coerce_input from the declaration.
CoercedInput coerce_declared(const FigureInputSpec& spec, const InputValue& value) {
  InputSpec made;
  made.symbol = spec.symbol;
  made.type = spec.type;
  made.choices = spec.choices;
  return coerce_input(made, value);
}

bool all_finite(const std::vector<double>& numbers) {
  return std::all_of(numbers.begin(), numbers.end(), [](double x) { return std::isfinite(x); });
}

// Rows may differ in length, and an empty matrix passes.
bool all_finite(const CoercedMatrix& rows) {
  return std::all_of(rows.begin(), rows.end(), [](const std::vector<double>& row) { return all_finite(row); });
}

}  // namespace velk
