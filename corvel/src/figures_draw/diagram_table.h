// The dispatcher's table of diagrams: one row per figure a capability may get.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "velk/figkit.h"
#include "velk/model.h"

namespace corvel {

using velk::SolvedCapability;

// A builder's caption; a figure that draws another case than the answered one (other inputs)
// also says the answered quantity's value in that case, which its SI-unit sentence then gives.
struct DiagramCaption {
  DiagramCaption(std::string caption) : text(std::move(caption)) {}  // builders return their texts
  std::string text;
  std::optional<velk::ShownValue> shown;
};

// Draws into a canvas 520 wide at the row's height and returns the caption, or nothing when a
// value it needs is missing, not finite or out of range. The mode tells the thin lens and the
// energy flow which figure to draw; it is empty for the others.
using DiagramDraw = std::optional<DiagramCaption>(SolvedCapability& request, velk::SvgCanvas& canvas,
                                                  std::string_view mode);
using DiagramBuilder = DiagramDraw*;

struct DiagramRow {
  std::string_view key;  // the capability id
  std::string_view kind;
  std::string_view title;
  double height = 0.0;  // the canvas is 520 wide
  DiagramBuilder build = nullptr;
  std::string_view mode;  // handed to the builder
};

// In dispatch order; a capability's rows are adjacent.
std::span<const DiagramRow> diagram_table();

}  // namespace corvel
