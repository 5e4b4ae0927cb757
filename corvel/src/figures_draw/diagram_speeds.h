// The speeds at a list of radii, shared by the turning disc and the orbits.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "figures_draw/diagram_common.h"

namespace corvel {

// One re-solve of the request's capability per radius, reading "v"; all or nothing.
std::optional<std::vector<double>> speed_at_radius(SolvedCapability& request, std::span<const double> radii);
// "{v} at r = {r}" for each pair, in radius order.
std::vector<std::string> radius_speed_texts(std::span<const double> radii, std::span<const double> speeds);

}  // namespace corvel
