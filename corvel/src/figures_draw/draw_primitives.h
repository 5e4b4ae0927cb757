// The diagrams' own drawing primitives on top of the figure kit: arrows, bodies, outlines,
// grounds, arcs, springs and field marks, each appended to a canvas in one fixed text form
// (every number with one decimal), and two point lists for waves and solenoid return loops.
#pragma once

#include <string_view>
#include <vector>

#include "velk/figkit.h"

namespace corvel {

using velk::SvgCanvas;
using velk::SvgPoint;
using velk::point_text;

// A shaft and a 9-long, 10-wide head in the stroke's fill class; nothing when 1 long or less.
void draw_arrow(SvgCanvas& canvas, double x1, double y1, double x2, double y2, std::string_view stroke);
// draw_arrow, then its value label beside the tip (velkp-vt), even when the arrow is too short.
void draw_labelled_arrow(SvgCanvas& canvas, double x1, double y1, double x2, double y2, std::string_view stroke,
                         std::string_view label);

// A body: pale fill, then grey outline.
void draw_dot(SvgCanvas& canvas, double cx, double cy, double r);
void draw_block(SvgCanvas& canvas, double x, double y, double w, double h);
void draw_ellipse(SvgCanvas& canvas, double cx, double cy, double rx, double ry, std::string_view css_class);
// An open path through two or more points, solid or dashed "5 4".
void draw_polyline(SvgCanvas& canvas, const std::vector<SvgPoint>& points, std::string_view css_class,
                   bool dashed = false);
// A closed path through three or more points.
void draw_polygon(SvgCanvas& canvas, const std::vector<SvgPoint>& points, std::string_view css_class);

// A ground line from x1 to x2 at y with short slanted strokes below it, every 9 units.
void draw_hatching(SvgCanvas& canvas, double x1, double x2, double y);
// An arc of 25 points from angle a0 to a1 (radians, anticlockwise on screen from +x).
void angle_arc_points(SvgCanvas& canvas, double cx, double cy, double r, double a0, double a1,
                      std::string_view css_class);
// A spring of max(n, 2) coils between two ends: straight leads and a zig-zag of amplitude a.
void spring_zigzag(SvgCanvas& canvas, double x1, double y1, double x2, double y2, int n, double a);
// A 40-unit grid of crosses (into the page) or dots (out of it) over a rectangle.
void draw_field_marks(SvgCanvas& canvas, double x0, double y0, double x1, double y1, bool into_page);

// A wave of wavelength lam drawn at scale units per metre, moved forward by shift metres:
// one point per sample index first..last, 200 samples spanning two and a half wavelengths.
std::vector<SvgPoint> wave_points(double lam, double scale, double shift, int first, int last);
// Half an ellipse round a solenoid's band, above or below it, one point per step (30 per half).
std::vector<SvgPoint> return_loop_points(bool above, int first, int last);

}  // namespace corvel
