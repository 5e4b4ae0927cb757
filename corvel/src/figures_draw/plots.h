// The plots of the solved capabilities: the dispatcher and the builders it calls, grouped by
// subject in plot_*.cpp. Every builder draws nothing when the answer lacks what it reads.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "velk/model.h"

namespace corvel {

// The capability's plots in slot order; empty for a capability without one.
std::vector<velk::Figure> plot_figures(velk::SolvedCapability& request);

}  // namespace corvel
