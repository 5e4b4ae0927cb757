// The drawing primitives: each appends one or a few classed elements to a canvas body.
#include <algorithm>
#include <cmath>
#include <string>

#include "velk/figkit.h"
#include "velk/text.h"

namespace velk {
namespace {

// Builds SVG markup by appending text to canvas.body, so the order of calls is the paint order and
// a later shape covers an earlier one. Circles go through append_circle and open polylines through
// svg_path_points, which the composite shapes call several times. Coordinates pass through
// fixed_text, while colours and line styles are mostly left to the CSS classes. The text functions
// also read the canvas width and height to hold a label inside; the shapes are written where the
// caller puts them.
constexpr std::string_view kDotRadius = "3.2";
constexpr std::string_view kPageRadius = "11";
constexpr double kRingMarkerY = 110.0;
constexpr double kCrossHalf = 6.0;
constexpr double kZigZagMax = 48.0;
constexpr double kZigZagShare = 0.9;
constexpr double kZigZagAmplitude = 8.0;
constexpr double kWideCharWidth = 7.9;  // velkp-vt and velkp-mt
constexpr double kCharWidth = 7.2;
constexpr double kTextInset = 4.0;
constexpr double kTextTop = 14.0;

void append_circle(std::string& body, std::string_view css_class, double x, double y, std::string_view r) {
  body += "<circle class=\"";
  body += css_class;
  body += "\" cx=\"" + fixed_text(x) + "\" cy=\"" + fixed_text(y) + "\" r=\"";
  body += r;
  body += "\"/>";
}

}  // namespace

std::string point_text(double x, double y) { return fixed_text(x) + "," + fixed_text(y); }
std::string point_text(const SvgPoint& p) { return point_text(p.x, p.y); }

void svg_raw(SvgCanvas& canvas, std::string_view markup) { canvas.body += markup; }

void svg_dot(SvgCanvas& canvas, double x, double y) {
  append_circle(canvas.body, "velkp-kd", x, y, kDotRadius);
}

// Fewer than two points make no line, so nothing is written. The path is left open: a caller that
// wants a closed outline has to repeat its first point at the end.
void svg_path_points(SvgCanvas& canvas, const std::vector<SvgPoint>& points) {
  if (points.size() < 2) return;
  std::string& body = canvas.body;
  body += "<path class=\"velkp-k\" d=\"M" + point_text(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) body += " L" + point_text(points[i].x, points[i].y);
  body += "\"/>";
}

void svg_dashed_line(SvgCanvas& canvas, double x1, double y1, double x2, double y2) {
  canvas.body += "<path class=\"velkp-c4\" stroke-dasharray=\"5 4\" d=\"M" + point_text(x1, y1) + " L" +
                 point_text(x2, y2) + "\"/>";
}

void svg_ring_marker(SvgCanvas& canvas, double x) { append_circle(canvas.body, "velkp-k", x, kRingMarkerY, "4"); }

void svg_page_direction(SvgCanvas& canvas, double x, double y, bool out_of_page) {
  append_circle(canvas.body, "velkp-ka", x, y, kPageRadius);
  append_circle(canvas.body, "velkp-k", x, y, kPageRadius);
  if (out_of_page) {
    svg_dot(canvas, x, y);
    return;
  }
  // The strokes of the cross end 6 away on both axes, about 8.5 from the centre, and so stay
  // inside the circle of radius 11.
  svg_path_points(canvas, {{x - kCrossHalf, y - kCrossHalf}, {x + kCrossHalf, y + kCrossHalf}});
  svg_path_points(canvas, {{x - kCrossHalf, y + kCrossHalf}, {x + kCrossHalf, y - kCrossHalf}});
}

void svg_resistor(SvgCanvas& canvas, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  // The floor keeps the divisions below defined when both ends coincide: u becomes (0, 0) and all
  // points fall on x1, y1.
  const double length = std::max(std::hypot(dx, dy), 1e-9);
  const SvgPoint u{dx / length, dy / length};
  const SvgPoint v{-u.y, u.x};
  // From (0, 0) to (100, 0) the zigzag takes 48 of the 90 that the share would allow, so s is (26,
  // 0), e is (74, 0) and each lead is 26 long. Below a length of about 53.3 the share is the
  // smaller bound.
  const double zig = std::min(kZigZagShare * length, kZigZagMax);
  const SvgPoint s{x1 + u.x * (length - zig) / 2, y1 + u.y * (length - zig) / 2};
  const SvgPoint e{s.x + u.x * zig, s.y + u.y * zig};
  svg_path_points(canvas, {{x1, y1}, s});
  svg_path_points(canvas, {e, {x2, y2}});
  std::vector<SvgPoint> zigzag{s};
  // Six peaks at the odd twelfths of the zigzag: with zig 48 they stand at 4, 12, 20 and so on up
  // to 44, 8 off the axis on alternating sides.
  for (int k = 1; k <= 11; k += 2) {
    const double along = k * zig / 12;
    const double side = (k % 4 == 1) ? kZigZagAmplitude : -kZigZagAmplitude;  // k = 1, 5, 9 one way
    zigzag.push_back({s.x + u.x * along + v.x * side, s.y + u.y * along + v.y * side});
  }
  zigzag.push_back(e);
  svg_path_points(canvas, zigzag);
}

void svg_capacitor_glyph(SvgCanvas& canvas) {
  svg_path_points(canvas, {{150, 30}, {150, 50}});
  svg_path_points(canvas, {{150, 60}, {150, 80}});
  svg_path_points(canvas, {{135, 50}, {165, 50}});
  svg_path_points(canvas, {{135, 60}, {165, 60}});
}

void svg_value_text(SvgCanvas& canvas, double x, double y, std::string_view anchor, std::string_view css_class,
                    std::string_view label) {
  if (label.empty()) return;
  const double per_char = (css_class == "velkp-vt" || css_class == "velkp-mt") ? kWideCharWidth : kCharWidth;
  // Measured on the unescaped label, so an ampersand counts as one character however long its
  // escaped form is.
  const double w = static_cast<double>(char_count(label)) * per_char;
  double left = x;
  if (anchor == "end") {
    left = x - w;
  } else if (anchor == "middle") {
    left = x - w / 2;
  }
  // The shift is added to x, not to left, because the renderer still applies the anchor. A
  // start-anchored label of 5 wide characters at x 290 on a canvas of width 300 ends at 329.5,
  // past 296, so it moves by -33.5 to 256.5.
  double shift = 0.0;
  if (left < kTextInset) {
    shift = kTextInset - left;
  } else if (left + w > canvas.width - kTextInset) {
    shift = (canvas.width - kTextInset) - (left + w);
  }
  // First raised, then lowered: on a canvas lower than 18 the bottom bound wins.
  double held = std::max(y, kTextTop);
  held = std::min(held, canvas.height - kTextInset);
  std::string& body = canvas.body;
  body += "<text class=\"";
  body += css_class;
  body += "\" x=\"" + fixed_text(x + shift) + "\" y=\"" + fixed_text(held) + "\" text-anchor=\"";
  body += anchor;
  body += "\">" + svg_escape(label) + "</text>";
}

void svg_value_label(SvgCanvas& canvas, double x, double y, std::string_view anchor, std::string_view name,
                     std::string_view value) {
  // The two baselines lie 16 apart, but each line is held inside the canvas on its own, and an
  // empty name or value leaves just the other line.
  svg_value_text(canvas, x, y - 3, anchor, "velkp-lt", name);
  svg_value_text(canvas, x, y + 13, anchor, "velkp-vt", value);
}

}  // namespace velk
