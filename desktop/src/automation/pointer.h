// The pointer of a recorded run: the glide to what a step acts on, its ring and its click, and
// the test that brings a Set step's input on screen before the step is performed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "action/action_json.h"
#include "automation/run.h"
#include "velk/result.h"

namespace telmor {

struct App;
class WindowContext;

// A region of the window (a name on screen or "x,y,w,h" in pixels) as fractions of the
// recording's source picture; the error of item_rect_pixels.
velk::Result<FractionRect> region_in_source(const Recording& recording, const App& app, const WindowContext& context,
                                            std::string_view region);

// Writes the glide frames into the run's recording; nothing without a recording, with its
// pointer off, or when the step points at nothing on screen. The error is the target's or a
// frame's.
velk::Result<std::monostate> move_pointer_to_target(AutomationRun& run, const App& app, const WindowContext& context,
                                                    const Step& step);

// For a Set step whose input `symbol` was found on the open page: the symbol when the input is
// not on screen and this step was not the one put back last; else none.
std::optional<std::string> input_to_reveal(const AutomationRun& run, const App& app, const Step& step,
                                           std::string_view symbol);

}  // namespace telmor
