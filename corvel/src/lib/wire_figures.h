// The long straight wire's own figures: field lines with rings, and B against r for three currents.
#pragma once

#include <optional>

#include "velk/model.h"

namespace corvel {

// B in tesla for a current and distance, from one counted re-solve of "long_wire_field".
std::optional<double> wire_field_at(velk::SolvedCapability& request, double current, double distance);
std::optional<velk::Figure> wire_diagram(velk::SolvedCapability& request);
std::optional<velk::Figure> wire_curve(velk::SolvedCapability& request);

}  // namespace corvel
