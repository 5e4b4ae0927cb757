// Graphs named by their axes: "current against resistance", "current versus voltage", "current
// over time", "the current as the resistance changes". The first quantity said is the one drawn
// upwards, the second the one along the bottom, as a graph's title says them ("Current as
// resistance varies"); a caption's "as R runs from" names the bottom axis by its symbol.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intent/screen_context.h"
#include "intent/words.h"

namespace telmor {

// The stems of the words said for each axis, neither empty, and those words as typed.
struct AxisRequest {
  std::vector<std::string> vertical;
  std::vector<std::string> horizontal;
  std::string said_vertical;
  std::string said_horizontal;
};

// The names each axis of a figure goes by, each as the stems of its content words.
struct FigureAxes {
  std::vector<std::vector<std::string>> vertical;
  std::vector<std::vector<std::string>> horizontal;
};

struct AxisFit {
  std::size_t number = 0;  // the figure, from 1
  std::size_t stems = 0;   // of the two axis names that hold the request: fewer fit closer
};

// The axes a clause asks for, when it joins two quantities with "against", "versus", "vs",
// "over", or "as" followed by a word of change or "a function of".
std::optional<AxisRequest> axis_request(Words words);

// The axes of a figure from its title, the first clause of its caption and the quantity its
// caption marks ("gives I = 3"); a name that is the symbol of an input, an answer value or the
// quantity solved for also goes by that quantity's meaning.
FigureAxes figure_axes(std::string_view title, std::string_view caption, const ScreenContext& context);

// The figures on screen whose axes hold the request, in figure order; when none does, those
// whose axes hold it the other way round.
std::vector<AxisFit> figures_fitting_axes(const AxisRequest& request, const ScreenContext& context);

}  // namespace telmor
