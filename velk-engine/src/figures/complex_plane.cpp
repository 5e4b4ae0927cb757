// The complex plane at one scale: root paths, marked values and the dashed unit circle; the
// readers and writers of complex values the figures share.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "velk/num.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace {

// Half of the axis height as a share of the larger spread, so the points get room beyond their
// extremes: a spread of 2 gives a half-height of 1.16 and an axis 2.32 high.
constexpr double kHalfSpan = 0.58;
constexpr double kAspect = (kPlotRight - kPlotLeft) / (kPlotBottom - kPlotTop);  // 408 / 234
// Floor for the spread, so the half-height stays above zero when the points coincide.
constexpr double kTinySpan = 1e-300;
constexpr double kMarkRadius = 6.0;
constexpr double kLabelDx = 9.0;
constexpr double kLabelDy = -8.0;
constexpr double kLabelStep = 16.0;
constexpr std::array<std::string_view, 4> kTraceClasses{"velkp-c", "velkp-c2", "velkp-c3", "velkp-c4"};

// A range whose ends meet (or whose width overflows) is opened around its lower end.
std::pair<double, double> opened(double lo, double hi) {
  // Far from zero, adding a tiny half-span rounds away and both ends come out equal. A range of 5
  // to 5 then becomes 4.5 to 5.5, and 0 to 0 would become -1 to 1.
  if (hi > lo && std::isfinite(hi - lo)) return {lo, hi};
  const double d = lo == 0 ? 1.0 : 0.1 * std::fabs(lo);
  return {lo - d, hi + d};
}

}  // namespace

// Fits one scale to both axes so that circles stay round. The larger of the two spreads sets the
// half-height, and the half-width is that times the frame's aspect. Points (0,0) and (2,1) give a
// half-height of 1.16 and a half-width of about 2.02 around (1, 0.5), which is about 100.9 pixels
// per unit in both directions.
std::pair<PlotAxis, PlotAxis> equal_scale_axes(const std::vector<PlanePoint>& points) {
  double xmin = INFINITY;
  double xmax = -INFINITY;
  double ymin = INFINITY;
  double ymax = -INFINITY;
  for (const PlanePoint& p : points) {
    // Each coordinate is tested by itself, so a point with a NaN real part still counts towards
    // the vertical range.
    if (!std::isnan(p.x)) {
      xmin = std::min(xmin, p.x);
      xmax = std::max(xmax, p.x);
    }
    if (!std::isnan(p.y)) {
      ymin = std::min(ymin, p.y);
      ymax = std::max(ymax, p.y);
    }
  }
  // The bounds are still crossed when no usable coordinate was seen; the range then collapses to
  // zero instead of carrying infinities into the centre.
  if (xmin > xmax) xmin = xmax = 0.0;
  if (ymin > ymax) ymin = ymax = 0.0;
  const double hy = kHalfSpan * std::max({xmax - xmin, ymax - ymin, kTinySpan});
  const double hx = hy * kAspect;
  const double cx = (xmin + xmax) / 2;
  const double cy = (ymin + ymax) / 2;
  const auto [xlo, xhi] = opened(cx - hx, cx + hx);
  const auto [ylo, yhi] = opened(cy - hy, cy + hy);
  return {x_axis(xlo, xhi), y_axis(ylo, yhi)};
}

std::string complex_plane_figure(const std::vector<ComplexTrace>& traces, const std::vector<ComplexMark>& marks,
                                 bool unit_circle, std::string_view headline) {
  std::vector<PlanePoint> extent;
  for (const ComplexTrace& trace : traces) extent.insert(extent.end(), trace.points.begin(), trace.points.end());
  for (const ComplexMark& mark : marks) extent.push_back(mark.at);
  // The origin is part of the extent in every figure. With the unit circle, the two corners of its
  // bounding box are added too, so the whole circle fits in the frame.
  extent.push_back({0.0, 0.0});
  if (unit_circle) {
    extent.push_back({-1.0, -1.0});
    extent.push_back({1.0, 1.0});
  }
  const auto [x, y] = equal_scale_axes(extent);
  std::string body;
  plot_frame(body, x, y, "Real part", "Imaginary part", headline);
  // The rectangle repeats the plot frame's position and size. The circle and the traces are cut at
  // its edge; the marks are written after the group closes, so a dot or label near the edge stays
  // whole.
  body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
          "<g clip-path=\"url(#CLIPID)\">";
  if (unit_circle) {
    // The radius is the pixel distance from 0 to 1 on the real axis. One radius serves both
    // directions because the axes share a scale.
    body += "<circle class=\"velkp-c4\" stroke-dasharray=\"5 4\" cx=\"" + fixed_text(x.position(0)) + "\" cy=\"" +
            fixed_text(y.position(0)) + "\" r=\"" + fixed_text(std::fabs(x.position(1) - x.position(0))) + "\"/>";
  }
  for (std::size_t k = 0; k < traces.size(); ++k) {
    std::vector<ChartPoint> points;
    for (const PlanePoint& p : traces[k].points) points.push_back(chart_point(p.x, p.y));
    const std::string d = series_path(points, x, y);
    // A trace without a path is left out but keeps its index, so the classes of later traces do
    // not shift. A fifth trace would start again at the first class.
    if (d.empty()) continue;
    body += "<path class=\"" + std::string(kTraceClasses[k % kTraceClasses.size()]) + "\" d=\"" + d + "\"/>";
  }
  body += "</g>";
  for (std::size_t m = 0; m < marks.size(); ++m) {
    const double px = x.position(marks[m].at.x);
    const double py = y.position(marks[m].at.y);
    const std::string label = marks[m].name + " = " + complex_text(marks[m].at.x, marks[m].at.y);
    // Each label sits 16 pixels lower than the one before, relative to its own dot, so that marks
    // at the same point do not write over each other. The third label lands at -8 + 32 = 24 pixels
    // below its dot.
    body += "<circle class=\"velkp-m\" cx=\"" + fixed_text(px) + "\" cy=\"" + fixed_text(py) + "\" r=\"" +
            whole_text(kMarkRadius) + "\"/><text class=\"velkp-mt\" x=\"" + fixed_text(px + kLabelDx) + "\" y=\"" +
            fixed_text(py + kLabelDy + kLabelStep * static_cast<double>(m)) + "\">" + svg_escape(label) + "</text>";
  }
  return body;
}

// A plain finite number is read as a point on the real axis. An object needs both parts, each
// finite; a missing or unreadable part rejects the whole value rather than counting as zero.
std::optional<PlanePoint> complex_from_json(const Json& value) {
  if (const std::optional<double> x = finite_number(value)) return PlanePoint{*x, 0.0};
  if (!value.is_object()) return std::nullopt;
  const Json* re = value.find("re");
  const Json* im = value.find("im");
  if (!re || !im) return std::nullopt;
  const std::optional<double> a = finite_number(*re);
  const std::optional<double> b = finite_number(*im);
  if (!a || !b) return std::nullopt;
  return PlanePoint{*a, *b};
}

// The sign goes into the joining text and the magnitude follows it, giving "1 - 2i" rather than "1
// + -2i". A zero imaginary part, negative zero included, leaves just the real number.
std::string complex_text(double re, double im) {
  if (im == 0) return format_sig(re, kFigureDigits);
  return format_sig(re, kFigureDigits) + (im < 0 ? " - " : " + ") + format_sig(std::fabs(im), kFigureDigits) + "i";
}

}  // namespace velk
