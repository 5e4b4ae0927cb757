// Arrows: a shaft that stops at the base of a filled triangular head, and the value label that
// sits beside an arrow's tip.
#include <array>
#include <cmath>
#include <string>

#include "figures_draw/draw_primitives.h"

namespace corvel {
namespace {

constexpr double kHeadLength = 9.0;
constexpr double kHeadHalfWidth = 5.0;
constexpr double kShortest = 1.0;

struct HeadFill {
  std::string_view stroke;
  std::string_view fill;
};

// The head takes the fill of its stroke's family; any other stroke gets the grey fill.
constexpr std::array<HeadFill, 4> kHeadFills{{
    {"velkp-c", "velkp-d"},
    {"velkp-c2", "velkp-d2"},
    {"velkp-c3", "velkp-d3"},
    {"velkp-c4", "velkp-d4"},
}};

std::string_view head_fill(std::string_view stroke) {
  for (const HeadFill& pair : kHeadFills) {
    if (pair.stroke == stroke) return pair.fill;
  }
  return "velkp-kd";
}

// Beside the tip: ahead of a mostly level arrow and 8 above, else 10 to the right.
void arrow_label(SvgCanvas& canvas, double x1, double y1, double x2, double y2, std::string_view label) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (std::fabs(dx) >= std::fabs(dy)) {
    if (dx >= 0) {
      velk::svg_value_text(canvas, x2 + 8, y2 - 8, "start", "velkp-vt", label);
    } else {
      velk::svg_value_text(canvas, x2 - 8, y2 - 8, "end", "velkp-vt", label);
    }
    return;
  }
  velk::svg_value_text(canvas, x2 + 10, dy < 0 ? y2 - 4 : y2 + 14, "start", "velkp-vt", label);
}

}  // namespace

void draw_arrow(SvgCanvas& canvas, double x1, double y1, double x2, double y2, std::string_view stroke) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length = std::hypot(dx, dy);
  if (!(length > kShortest)) return;
  const double ux = dx / length;
  const double uy = dy / length;
  const double bx = x2 - kHeadLength * ux;
  const double by = y2 - kHeadLength * uy;
  std::string& body = canvas.body;
  body += "<path class=\"";
  body += stroke;
  body += "\" d=\"M" + point_text(x1, y1) + " L" + point_text(bx, by) + "\"/>";
  body += "<path class=\"";
  body += head_fill(stroke);
  body += "\" d=\"M" + point_text(x2, y2) + " L" + point_text(bx - kHeadHalfWidth * uy, by + kHeadHalfWidth * ux) +
          " L" + point_text(bx + kHeadHalfWidth * uy, by - kHeadHalfWidth * ux) + " Z\"/>";
}

void draw_labelled_arrow(SvgCanvas& canvas, double x1, double y1, double x2, double y2, std::string_view stroke,
                         std::string_view label) {
  draw_arrow(canvas, x1, y1, x2, y2, stroke);
  arrow_label(canvas, x1, y1, x2, y2, label);
}

}  // namespace corvel
