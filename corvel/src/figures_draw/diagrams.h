// The diagrams, drawings and schematics of the solved capabilities.
#pragma once

#include <vector>

#include "velk/model.h"

namespace corvel {

// The capability's diagram figures, possibly none; their re-solves charge the request's budget.
std::vector<velk::Figure> diagram_figures(velk::SolvedCapability& request);

}  // namespace corvel
