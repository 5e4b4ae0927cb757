// Marks of the situation: ground hatching, angle arcs, springs and magnetic field marks.
#include <algorithm>
#include <cmath>
#include <string>

#include "figures_draw/draw_primitives.h"

namespace corvel {
namespace {

using velk::fixed_text;

// Turns positions and sizes into SVG path and circle text appended to the caller's canvas, for
// ground lines, angle arcs, springs and field grids. The functions are independent of one another
// and keep no state between calls, so the order of calls decides what is painted over what.
// Spacings are fixed in canvas units, so a longer ground or a larger field gets more marks, not
// wider gaps.
constexpr double kHatchStart = 4.0;
constexpr double kHatchStep = 9.0;
constexpr double kHatchRun = 7.0;
constexpr double kHatchDrop = 8.0;
constexpr int kArcSteps = 24;
constexpr double kLeadShare = 0.08;
constexpr double kLeadMax = 14.0;
constexpr double kFieldStep = 40.0;
constexpr double kCrossHalf = 4.0;

}  // namespace

void draw_hatching(SvgCanvas& canvas, double x1, double x2, double y) {
  velk::svg_path_points(canvas, {{x1, y}, {x2, y}});
  std::string strokes;
  for (int i = 0;; ++i) {
    // Counted steps rather than a running sum, so that no rounding drift adds a stroke.
    const double x = x1 + kHatchStart + kHatchStep * i;
    // The right end is excluded: from x1 = 0 to x2 = 30 the strokes start at 4, 13 and 22, and 31
    // stops the loop.
    if (!(x < x2)) break;
    if (!strokes.empty()) strokes += ' ';
    strokes += "M" + point_text(x, y) + " L" + point_text(x - kHatchRun, y + kHatchDrop);
  }
  canvas.body += "<path class=\"velkp-c4\" stroke-width=\"1\" d=\"" + strokes + "\"/>";
}

void angle_arc_points(SvgCanvas& canvas, double cx, double cy, double r, double a0, double a1,
                      std::string_view css_class) {
  std::vector<SvgPoint> points;
  points.reserve(kArcSteps + 1);
  for (int k = 0; k <= kArcSteps; ++k) {
    const double a = a0 + k * (a1 - a0) / kArcSteps;
    // SVG's y grows downwards, so the sine is subtracted to make a growing angle turn
    // anticlockwise.
    points.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  draw_polyline(canvas, points, css_class);
}

void spring_zigzag(SvgCanvas& canvas, double x1, double y1, double x2, double y2, int n, double a) {
  // The floor keeps the divisions below defined when both ends coincide.
  const double length = std::max(std::hypot(x2 - x1, y2 - y1), 1e-9);
  const double ux = (x2 - x1) / length;
  const double uy = (y2 - y1) / length;
  const double vx = -uy;
  const double vy = ux;
  const double lead = std::min(kLeadShare * length, kLeadMax);
  const double zig = length - 2 * lead;
  const int coils = std::max(n, 2);
  std::vector<SvgPoint> points{{x1, y1}, {x1 + lead * ux, y1 + lead * uy}};
  for (int j = 0; j < 2 * coils; ++j) {
    // Peaks sit at the middle of equal slots between the leads: length 100 and 3 coils give leads
    // of 8 and six peaks from 15 to 85, 14 apart.
    const double along = lead + zig * (j + 0.5) / (2 * coils);
    const double side = (j % 2 == 0 ? 1.0 : -1.0) * a;
    points.push_back({x1 + along * ux + side * vx, y1 + along * uy + side * vy});
  }
  points.push_back({x2 - lead * ux, y2 - lead * uy});
  points.push_back({x2, y2});
  velk::svg_path_points(canvas, points);
}

void draw_field_marks(SvgCanvas& canvas, double x0, double y0, double x1, double y1, bool into_page) {
  if (y0 > y1 || x1 < x0) return;
  std::string& body = canvas.body;
  // Both far edges are included, so a side from 0 to 100 has marks at 0, 40 and 80.
  for (int row = 0; y0 + kFieldStep * row <= y1; ++row) {
    const double y = y0 + kFieldStep * row;
    for (int col = 0; x0 + kFieldStep * col <= x1; ++col) {
      const double x = x0 + kFieldStep * col;
      if (into_page) {
        body += "<path class=\"velkp-c4\" d=\"M" + point_text(x - kCrossHalf, y - kCrossHalf) + " L" +
                point_text(x + kCrossHalf, y + kCrossHalf) + " M" + point_text(x - kCrossHalf, y + kCrossHalf) + " L" +
                point_text(x + kCrossHalf, y - kCrossHalf) + "\"/>";
      } else {
        body += "<circle class=\"velkp-d4\" cx=\"" + fixed_text(x) + "\" cy=\"" + fixed_text(y) + "\" r=\"2.2\"/>";
      }
    }
  }
}

}  // namespace corvel
