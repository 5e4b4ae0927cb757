// The figures card: the figures of the latest computation in a grid, or one at a time under a
// row of chips when side by side they would be too small. Each figure is an image drawn from its
// SVG at the pixel width it is shown at (in steps of 48 pixels), drawn again on a worker thread
// when that width or the theme changes; a click enlarges it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/answer_area.h"
#include "app/app.h"
#include "front/workers.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

inline constexpr std::uint32_t kFigureWidthStep = 48;  // pixels
inline constexpr float kFigureMinPixels = 64;
inline constexpr std::size_t kChipTitleLimit = 34;  // characters shown whole on a chip

void draw_figures_section(App& app, WindowContext& context, const Palette& palette, const Rect& section,
                          CapabilityPage& page, FrameContext& frame);

// The pixel width to draw an image `points` wide at: a multiple of 48 from 96, at most 4096.
std::uint32_t wanted_pixel_width(float points, float pixels_per_point);

// Counts a figure image of the frame, and whether its picture is final there.
void note_figure_shown(FrameRegions& regions, const FigureSlot& slot, std::uint32_t wanted, bool dark);

// Whether the slot needs a new drawing at that width and theme: none is in flight, and the one
// on hand is of another width or theme, or missing without having failed there.
bool needs_drawing(const FigureSlot& slot, std::uint32_t wanted, bool dark);

// The drawing of one figure image, on a thread of its own when the slot needs one.
struct FigureDrawing {
  std::string_view svg;
  float figure_width = 520;  // points
  std::uint32_t wanted = 0;  // pixels
  bool dark = false;
  std::uint64_t serial = 0;
  std::size_t index = 0;
  bool enlarged = false;
};
void start_figure_worker(FigureSlot& slot, const FigureDrawing& drawing, const WorkerSender& sender, Repaint repaint);

// The pixel widths a new page of the same place as the latest one will show its figures at, from
// the latest frame's layout; none before a capability page with figures was laid out.
FigureWidths foreseen_figure_widths(const App& app, float pixels_per_point);

// All figures side by side in `columns`, or one at a time behind chips.
struct FigureGrid {
  bool one_at_a_time = false;
  std::size_t columns = 1;
};
FigureGrid choose_figure_grid(std::size_t figures, float width, float height, float ratio);

// The chip's text: the title, or its first 32 characters and "…" when it is longer than 34.
std::string chip_title(std::string_view title);

}  // namespace telmor
