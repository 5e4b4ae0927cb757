// The plot area every chart shares: axes, tick values, grid, frame, axis titles and headline.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "velk/num.h"
#include "velk/text.h"
#include "velk/figkit.h"

namespace velk {
namespace {

// An upper bound for both kinds of axis, which also ends the tick loops.
constexpr std::size_t kMaxTicks = 12;
// A fraction of the tick step, so it works the same for very small and very large ranges.
constexpr double kTickTolerance = 1e-9;
constexpr std::int64_t kMaxDecadeTicks = 6;
constexpr std::size_t kXTitleChars = 62;
constexpr std::size_t kYTitleChars = 34;
// Fixed places of the layout, written as whole numbers.
constexpr std::string_view kXTickBaseline = "298";
constexpr std::string_view kYTickRight = "90";
constexpr std::string_view kXTitleBaseline = "326";
constexpr double kXTitleCentre = 300.0;
constexpr double kYTitleCentre = 161.0;
// Puts the baseline below the grid line, so that the label stands about level with it.
constexpr double kYTickDrop = 5.0;
// Tick labels are 14-unit monospace, 0.6 em a character; kept 4 units inside the 520-wide canvas.
constexpr double kTickCharWidth = 8.4;
constexpr double kTickGap = 6.0;
constexpr double kTickInset = 4.0;
constexpr double kCanvasWidth = 520.0;
constexpr double kTitleCharWidth = 8.6;  // 15-unit bold axis titles
// 59 characters take 507.4 units and fit the 512 between the insets; 60 would take 516.
constexpr std::size_t kXTitleFits = 59;   // characters of that width across the canvas

// A log10 end as a decade number: not a number counts as 0, the rest held to 32 bits.
std::int64_t decade(double log_value, bool up) {
  // Has to come first, because clamp would pass a NaN on to the integer cast.
  if (std::isnan(log_value)) return 0;
  const double whole = up ? std::ceil(log_value) : std::floor(log_value);
  constexpr double kLow = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr double kHigh = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  // log10(0) is minus infinity, and casting that to an integer is undefined, so the value is
  // clamped first.
  return static_cast<std::int64_t>(std::clamp(whole, kLow, kHigh));
}

// Aims at about five steps of 1, 2, 5 or 10 times a power of ten, with ticks on multiples of the
// step. From 0.3 to 9.3 the raw step is 1.8, which becomes 2, and the ticks are 2, 4, 6 and 8.
std::vector<double> linear_ticks(const PlotAxis& axis) {
  const double span = axis.high - axis.low;
  // An empty, reversed or non-finite range has no usable step, so it gets one tick at its low end.
  if (!(std::isfinite(span) && span > 0)) return {axis.low};
  const double raw = span / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double r = raw / magnitude;
  const double factor = r < 1.5 ? 1 : r < 3 ? 2 : r < 7 ? 5 : 10;
  const double step = factor * magnitude;
  if (!(std::isfinite(step) && step > 0)) return {axis.low};
  double tick = std::ceil(axis.low / step) * step;
  const double tolerance = kTickTolerance * step;
  // Repeated addition drifts: 0.1 added up three times lies just above 0.3. Without the tolerance
  // such a last tick would be lost.
  const double last = axis.high + tolerance;
  std::vector<double> ticks;
  while (tick <= last && ticks.size() < kMaxTicks) {
    // A sum that should be zero may leave a tiny remainder, which would otherwise show up in the
    // label.
    ticks.push_back(std::fabs(tick) < tolerance ? 0.0 : tick);
    const double next = tick + step;
    if (next == tick) break;  // the step is lost below the tick's precision
    tick = next;
  }
  if (ticks.empty()) ticks.push_back(axis.low);
  return ticks;
}

// Ticks stand on whole powers of ten inside the range, so both ends of the axis must be positive.
std::vector<double> log_ticks(const PlotAxis& axis) {
  const std::int64_t first = decade(std::log10(axis.low), true);
  const std::int64_t last = decade(std::log10(axis.high), false);
  // No power of ten lies inside, so the geometric middle is the one tick: 2 to 8 gives sqrt(4) * 2
  // = 4. Dividing first avoids the product high * low, which could overflow.
  if (last < first) return {std::sqrt(axis.high / axis.low) * axis.low};
  const std::int64_t count = std::max<std::int64_t>(last - first + 1, 1);
  // Rounded up, so at most 6 decades are marked: 10^0 to 10^8 are 9 decades, the stride is 2, and
  // 5 ticks remain.
  const std::int64_t stride = std::max<std::int64_t>((count + kMaxDecadeTicks - 1) / kMaxDecadeTicks, 1);
  std::vector<double> ticks;
  for (std::int64_t k = first; k <= last && ticks.size() < kMaxTicks; k += stride) {
    ticks.push_back(std::pow(10.0, static_cast<double>(k)));
  }
  return ticks;
}

// Every how many ticks an x label is written so that neighbouring labels keep a gap.
std::size_t label_stride(const std::vector<std::string>& labels, const std::vector<double>& centres) {
  // Takes the smallest stride at which all neighbours among the kept labels are far enough apart.
  // The count starts at the first label, so that one is always kept.
  for (std::size_t stride = 1; stride < labels.size(); ++stride) {
    bool apart = true;
    for (std::size_t i = stride; i < labels.size() && apart; i += stride) {
      // Two labels of 4 characters need 33.6 units for their halves plus the gap of 6, so their
      // centres must be 39.6 apart.
      const double half_widths = 0.5 * kTickCharWidth *
                                 static_cast<double>(code_point_count(labels[i]) + code_point_count(labels[i - stride]));
      apart = std::fabs(centres[i] - centres[i - stride]) >= half_widths + kTickGap;
    }
    if (apart) return stride;
  }
  // No stride fits, so only the first label is written. The result is at least 1 even without
  // labels, because the caller divides by it.
  return std::max<std::size_t>(labels.size(), 1);
}

void append_text_open(std::string& body, std::string_view css_class) {
  body += "<text class=\"";
  body += css_class;
  body += '"';
}

}  // namespace

// Values outside the range are not clamped and land outside the plot area. The ends must differ,
// and on a logarithmic axis they and v must be positive. On such an axis from 1 to 100, the value
// 10 lies halfway.
double PlotAxis::position(double v) const {
  double t = 0;
  if (logarithmic) {
    t = (std::log10(v) - std::log10(low)) / (std::log10(high) - std::log10(low));
  } else {
    t = (v - low) / (high - low);
  }
  return pixel_start + t * (pixel_end - pixel_start);
}

PlotAxis x_axis(double low, double high, bool logarithmic) {
  return PlotAxis{low, high, kPlotLeft, kPlotRight, logarithmic};
}

// Starts at the bottom edge because SVG's y grows downwards; larger values thus come out higher.
PlotAxis y_axis(double low, double high, bool logarithmic) {
  return PlotAxis{low, high, kPlotBottom, kPlotTop, logarithmic};
}

std::vector<double> axis_ticks(const PlotAxis& axis) {
  return axis.logarithmic ? log_ticks(axis) : linear_ticks(axis);
}

// Appends to the body, and later SVG elements paint over earlier ones, so call it before adding
// the curves. An axis that is not given leaves out its grid and labels, but the frame is always
// drawn.
void plot_frame(std::string& body, const std::optional<PlotAxis>& x, const std::optional<PlotAxis>& y,
                std::string_view x_title, std::string_view y_title, std::string_view headline) {
  if (x) {
    const std::vector<double> ticks = axis_ticks(*x);
    std::vector<std::string> labels;
    std::vector<double> centres;
    for (const double t : ticks) {
      labels.push_back(format_sig(t, 4));
      const double half = 0.5 * kTickCharWidth * static_cast<double>(code_point_count(labels.back()));
      // A label at either end of the axis is moved in so that it stays on the canvas.
      centres.push_back(std::clamp(x->position(t), kTickInset + half, kCanvasWidth - kTickInset - half));
    }
    // Needs every centre first, and uses the moved ones, since moving an end label brings it
    // closer to its neighbour.
    const std::size_t stride = label_stride(labels, centres);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      // The grid line stays at the true position even where its label was moved in.
      const std::string p = fixed_text(x->position(ticks[i]));
      body += "<line class=\"velkp-g\" x1=\"" + p + "\" y1=\"44\" x2=\"" + p + "\" y2=\"278\"/>";
      // Only labels are thinned out; every tick keeps its grid line.
      if (i % stride != 0) continue;
      append_text_open(body, "velkp-t");
      body += " x=\"" + fixed_text(centres[i]) + "\" y=\"";
      body += kXTickBaseline;
      body += "\" text-anchor=\"middle\">" + svg_escape(labels[i]) + "</text>";
    }
  }
  if (y) {
    for (const double t : axis_ticks(*y)) {
      const double p = y->position(t);
      body += "<line class=\"velkp-g\" x1=\"96\" y1=\"" + fixed_text(p) + "\" x2=\"504\" y2=\"" + fixed_text(p) + "\"/>";
      append_text_open(body, "velkp-t");
      body += " x=\"";
      body += kYTickRight;
      body += "\" y=\"" + fixed_text(p + kYTickDrop) + "\" text-anchor=\"end\">" + svg_escape(format_sig(t, 4)) +
              "</text>";
    }
  }
  body += "<rect class=\"velkp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
  if (!x_title.empty()) {
    // A long title moves left from its centre so that it keeps its end on the canvas.
    const std::string title = truncate_chars(x_title, std::min(kXTitleChars, kXTitleFits));
    const double half = 0.5 * kTitleCharWidth * static_cast<double>(code_point_count(title));
    // A title of 40 characters stays centred at 300, while one of 59 has a half width of 253.7 and
    // moves to 262.3. It never moves left of the canvas middle.
    const double centre = std::max(std::min(kXTitleCentre, kCanvasWidth - kTickInset - half), kCanvasWidth / 2);
    append_text_open(body, "velkp-l");
    body += " x=\"" + fixed_text(centre) + "\" y=\"";
    body += kXTitleBaseline;
    body += "\" text-anchor=\"middle\">" + svg_escape(title) + "</text>";
  }
  if (!y_title.empty()) {
    append_text_open(body, "velkp-l");
    // The text has no x or y of its own: it is placed by the translation and then turned to read
    // upwards.
    body += " transform=\"translate(16," + fixed_text(kYTitleCentre) + ") rotate(-90)\" text-anchor=\"middle\">" +
            svg_escape(truncate_chars(y_title, kYTitleChars)) + "</text>";
  }
  svg_headline(body, headline);
}

void svg_headline(std::string& body, std::string_view text) {
  // Leaves no empty text element behind when there is no headline.
  if (text.empty()) return;
  body += "<text class=\"velkp-mt\" x=\"96\" y=\"20\">" + svg_escape(text) + "</text>";
}

}  // namespace velk
