/*
 * Derives the arc's position from the clock alone, so no state is kept between frames, and each
 * draw requests the next frame.
 */
#include "ui/spinner.h"

#include <imgui.h>

#include <cmath>

#include "platform/window.h"

namespace telmor {

float spinner_angle(double seconds, float turns_per_second) {
  const double turns = seconds * turns_per_second;
  // Whole turns are dropped before narrowing to float, which keeps long run times precise: 2.25
  // turns give pi/2.
  return static_cast<float>((turns - std::floor(turns)) * 2.0 * 3.14159265358979323846);
}

void draw_spinner(WindowContext& window, ImDrawList& list, float x, float y, const SpinnerStyle& style) {
  const float start = spinner_angle(ImGui::GetTime(), style.turns_per_second);
  list.PathClear();
  list.PathArcTo(ImVec2(x, y), style.radius, start, start + kSpinnerSweep, kSpinnerSegments);
  list.PathStroke(style.colour, 0, style.thickness);
  window.request_repaint_after(kSpinnerFrame);
}

}  // namespace telmor
