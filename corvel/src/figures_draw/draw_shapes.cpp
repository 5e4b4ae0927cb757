// Bodies and outlines: discs, blocks, ellipses, open and closed paths.
#include <string>

#include "figures_draw/draw_primitives.h"

namespace corvel {
namespace {

using velk::fixed_text;

// Builds SVG elements as text and appends them to the canvas body, with coordinates and sizes
// passed through the kit's number formatting. Bodies are written twice with the same geometry,
// once per style class, while ellipses and paths are written once in the class the caller names.
// Nothing is kept between calls, and later elements paint over earlier ones.
void append_circle(std::string& body, std::string_view css_class, double cx, double cy, double r) {
  body += "<circle class=\"";
  body += css_class;
  body += "\" cx=\"" + fixed_text(cx) + "\" cy=\"" + fixed_text(cy) + "\" r=\"" + fixed_text(r) + "\"/>";
}

void append_rect(std::string& body, std::string_view css_class, double x, double y, double w, double h) {
  body += "<rect class=\"";
  body += css_class;
  body += "\" x=\"" + fixed_text(x) + "\" y=\"" + fixed_text(y) + "\" width=\"" + fixed_text(w) + "\" height=\"" +
          fixed_text(h) + "\"/>";
}

}  // namespace

// The fill goes first because the second circle is painted on top; in the other order the fill
// would cover the inner half of the outline.
void draw_dot(SvgCanvas& canvas, double cx, double cy, double r) {
  append_circle(canvas.body, "velkp-ka", cx, cy, r);
  append_circle(canvas.body, "velkp-k", cx, cy, r);
}

void draw_block(SvgCanvas& canvas, double x, double y, double w, double h) {
  append_rect(canvas.body, "velkp-ka", x, y, w, h);
  append_rect(canvas.body, "velkp-k", x, y, w, h);
}

void draw_ellipse(SvgCanvas& canvas, double cx, double cy, double rx, double ry, std::string_view css_class) {
  std::string& body = canvas.body;
  body += "<ellipse class=\"";
  body += css_class;
  body += "\" cx=\"" + fixed_text(cx) + "\" cy=\"" + fixed_text(cy) + "\" rx=\"" + fixed_text(rx) + "\" ry=\"" +
          fixed_text(ry) + "\"/>";
}

void draw_polyline(SvgCanvas& canvas, const std::vector<SvgPoint>& points, std::string_view css_class, bool dashed) {
  // A single point has no segment to draw, so nothing is appended.
  if (points.size() < 2) return;
  std::string& body = canvas.body;
  body += "<path class=\"";
  body += css_class;
  body += dashed ? "\" stroke-dasharray=\"5 4\" d=\"M" : "\" d=\"M";
  body += point_text(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) body += " L" + point_text(points[i]);
  body += "\"/>";
}

void draw_polygon(SvgCanvas& canvas, const std::vector<SvgPoint>& points, std::string_view css_class) {
  if (points.size() < 3) return;
  std::string& body = canvas.body;
  body += "<path class=\"";
  body += css_class;
  body += "\" d=\"M";
  // The M is already written, so the first point gets no letter: three points give M p0, L p1, L
  // p2 and then Z, which draws the edge back to p0.
  for (std::size_t i = 0; i < points.size(); ++i) body += (i == 0 ? "" : "L") + point_text(points[i]) + " ";
  body += "Z\"/>";
}

}  // namespace corvel
