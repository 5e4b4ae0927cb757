// The standard plot of an output over two inputs: a grid of re-solves from half to one and a
// half times each given value, shaded cells, iso-lines at the output's ticks and the given point.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "corvel/figs_common.h"
#include "velk/num.h"
#include "velk/text.h"

namespace corvel {
namespace {

// Solves an output over a grid of two inputs, shades the cells and draws iso-lines with labels on
// top. The solves left in the budget decide the grid first, then the axis positions are laid out
// and each cell is solved while the lowest and highest values are tracked. That range gives the
// levels, which are traced square by square through the solved cells. Label placement depends on
// order: the box of the marked value is reserved first, and each level label written adds its own
// box to the same list.
struct GridSize {
  std::size_t more_than;  // solves left
  std::size_t nx;
  std::size_t ny;
};

// The largest grid whose every cell fits in the solves left.
constexpr GridSize kGridSizes[] = {{314, 21, 15}, {164, 15, 11}, {98, 11, 9}};

constexpr double kHeight = 340.0;
constexpr double kLevelHair = 1e-9;
constexpr double kLabelLift = 3.0;
// These bounds keep a label's centre and baseline inside the plot, whose x runs from 96 to 504 and
// y from 44 to 278.
constexpr double kLabelLeft = 110.0;
constexpr double kLabelRight = 490.0;
constexpr double kLabelTop = 56.0;
constexpr double kLabelBottom = 275.0;
constexpr double kValueCharWidth = 7.9;
constexpr double kValueGap = 12.0;
constexpr double kValueTop = 58.0;
// Wider than the 7.9 used to choose the side of the marked value, so level labels keep some
// distance from it.
constexpr double kValueBoxCharWidth = 9.0;
constexpr double kValueAscent = 11.0;  // of the 15-unit marked value
constexpr double kValueDescent = 4.0;
constexpr double kLevelCharWidth = 6.8;  // 11-unit monospace level labels, with a little room
constexpr double kLevelAscent = 8.5;
constexpr double kLevelDescent = 3.0;

struct Segment {
  double x1, y1, x2, y2;
};

// The thresholds are one less than the cell count: 21 x 15 is 315 and needs more than 314. With
// 200 solves left the 15 x 11 grid is taken, with 98 or fewer none. A spent budget counts as 0,
// since the unsigned subtraction would wrap.
std::optional<GridSize> grid_size(const velk::SolvedCapability& request) {
  const std::size_t left = request.used < request.budget ? request.budget - request.used : 0;
  for (const GridSize& size : kGridSizes) {
    if (left > size.more_than) return size;
  }
  return std::nullopt;
}

// The smaller end comes first for negative values too: 2 gives 1 to 3 and -2 gives -3 to -1. The
// grid sizes are odd, so the given value falls on the middle position. n must be at least 2 for
// the division.
std::vector<double> positions(double given, std::size_t n) {
  const double low = std::min(0.5 * given, 1.5 * given);
  const double high = std::max(0.5 * given, 1.5 * given);
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = low + (static_cast<double>(i) / static_cast<double>(n - 1)) * (high - low);
  return out;
}

// The segments where the level crosses the squares of four solved cells.
std::vector<Segment> level_segments(const std::vector<double>& xs, const std::vector<double>& ys,
                                    const velk::HeatGrid& grid, double level) {
  std::vector<Segment> segments;
  const auto px = [&](double x) { return plot_x(xs, xs.size(), x); };
  const auto py = [&](double y) { return plot_y(ys, ys.size(), y); };
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      // The corners go round the square, so corner k and corner k + 1 share an edge.
      const std::size_t ci[4] = {i, i + 1, i + 1, i};
      const std::size_t cj[4] = {j, j, j + 1, j + 1};
      bool complete = true;
      for (int k = 0; k < 4; ++k) complete = complete && grid[ci[k]][cj[k]].has_value();
      // A square with an unsolved corner is skipped, which leaves a gap in the line there.
      if (!complete) continue;
      std::vector<std::pair<double, double>> crossings;
      for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        const double a = *grid[ci[k]][cj[k]];
        const double b = *grid[ci[n]][cj[n]];
        // Only a strict change of sign counts, so an edge with a corner exactly on the level gives
        // no crossing. It also means a and b differ, and the division below is sound.
        if (!((a - level) * (b - level) < 0)) continue;
        // Linear interpolation along the edge: with a = 2, b = 6 and level 3, t is 0.25. It is
        // done in input values and converted to canvas positions afterwards.
        const double t = (level - a) / (b - a);
        const double x = xs[ci[k]] + t * (xs[ci[n]] - xs[ci[k]]);
        const double y = ys[cj[k]] + t * (ys[cj[n]] - ys[cj[k]]);
        crossings.emplace_back(px(x), py(y));
      }
      // Going round a square with no corner on the level gives an even number of crossings. Four
      // occur when opposite corners lie on the same side; they are paired in the order met, first
      // with second and third with fourth.
      if (crossings.size() == 2 || crossings.size() == 4) {
        for (std::size_t k = 0; k < crossings.size(); k += 2) {
          segments.push_back({crossings[k].first, crossings[k].second, crossings[k + 1].first, crossings[k + 1].second});
        }
      }
    }
  }
  return segments;
}

// An estimated text box on the canvas.
struct Box {
  double left, top, right, bottom;
  // Canvas y grows downwards, so top is the smaller number. Boxes that share only an edge are
  // clear of each other.
  bool clear_of(const Box& other) const {
    return right <= other.left || other.right <= left || bottom <= other.top || other.bottom <= top;
  }
};

// y is the text's baseline. Four characters give a box 27.2 wide, from 8.5 above the baseline to 3
// below it.
Box centred_label_box(double x, double y, std::size_t chars) {
  const double half = 0.5 * kLevelCharWidth * static_cast<double>(chars);
  return {x - half, y - kLevelAscent, x + half, y + kLevelDescent};
}

// The iso-line and its level, written at the middle segment or, when a text already written
// sits there, at the nearest segment that is clear; without a label when none is.
void iso_line(std::string& body, const std::vector<Segment>& segments, double level, std::vector<Box>& taken) {
  if (segments.empty()) return;
  std::string d;
  for (const Segment& s : segments) {
    if (!d.empty()) d += ' ';
    // Each segment is its own move and line within one path, so the segments need not be in order
    // or joined.
    d += "M" + velk::fixed_text(s.x1) + "," + velk::fixed_text(s.y1) + " L" + velk::fixed_text(s.x2) + "," +
         velk::fixed_text(s.y2);
  }
  body += "<path class=\"velkp-c4\" stroke-width=\"1.2\" d=\"" + d + "\"/>";
  const std::string label = velk::format_sig(level, velk::kFigureDigits);
  const std::size_t chars = velk::code_point_count(label);
  const std::size_t middle = segments.size() / 2;
  // With 4 segments the order is 2, 3, 1, then a skipped step past the end, then 0. That last one
  // is reached at step 4, which is why the loop includes segments.size().
  for (std::size_t step = 0; step <= segments.size(); ++step) {
    // middle, middle + 1, middle - 1, middle + 2, ...
    const std::size_t offset = (step + 1) / 2;
    // Odd steps go up and may pass the end; even steps go down, where the unsigned subtraction
    // would wrap below 0.
    if (step % 2 == 1 ? middle + offset >= segments.size() : offset > middle) continue;
    const Segment& at = segments[step % 2 == 1 ? middle + offset : middle - offset];
    // Clamping comes before the test, so the box checked is the one where the label is written.
    const double x = std::clamp((at.x1 + at.x2) / 2, kLabelLeft, kLabelRight);
    const double y = std::clamp((at.y1 + at.y2) / 2 - kLabelLift, kLabelTop, kLabelBottom);
    const Box box = centred_label_box(x, y, chars);
    if (!std::all_of(taken.begin(), taken.end(), [&](const Box& other) { return box.clear_of(other); })) continue;
    taken.push_back(box);
    body += "<text class=\"velkp-t\" font-size=\"11\" x=\"" + velk::fixed_text(x) + "\" y=\"" +
            velk::fixed_text(y) + "\" text-anchor=\"middle\">" + escape_svg_text(label) + "</text>";
    return;
  }
}

}  // namespace

std::optional<velk::Figure> heat_map(velk::SolvedCapability& request, std::string_view x_symbol,
                                     std::string_view y_symbol, std::string_view output) {
  const std::optional<double> x0 = known_value(request, x_symbol);
  const std::optional<double> y0 = known_value(request, y_symbol);
  std::optional<double> v0 = known_value(request, output);
  if (!v0) v0 = velk::answer_result_value(request.answer, output);
  // A zero input is refused because half and one and a half times zero coincide, leaving an axis
  // without extent.
  if (!x0 || !y0 || !v0 || *x0 == 0 || *y0 == 0) return std::nullopt;
  const std::optional<GridSize> size = grid_size(request);
  if (!size) return std::nullopt;
  const std::vector<double> xs = positions(*x0, size->nx);
  const std::vector<double> ys = positions(*y0, size->ny);

  // Indexed by x first, then y; a cell stays empty when its solve fails or lacks the output.
  velk::HeatGrid grid(xs.size(), std::vector<std::optional<double>>(ys.size()));
  std::size_t solved = 0;
  double vmin = 0;
  double vmax = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    for (std::size_t j = 0; j < ys.size(); ++j) {
      std::optional<velk::AnswerRecord> answer =
          velk::solve_with_overrides(request, {{std::string(x_symbol), xs[i]}, {std::string(y_symbol), ys[j]}});
      if (!answer) continue;
      std::optional<double> v = velk::answer_result_value(*answer, output);
      if (!v) continue;
      grid[i][j] = v;
      // The first solved cell sets both ends of the range, so the initial zeros never enter it.
      vmin = solved == 0 ? *v : std::min(vmin, *v);
      vmax = solved == 0 ? *v : std::max(vmax, *v);
      ++solved;
    }
  }
  // Integer half of the cells: a 21 x 15 grid is drawn from 157 solved cells up.
  if (solved < xs.size() * ys.size() / 2) return std::nullopt;

  std::string body = velk::heat_map_chart(xs, ys, grid, *x0, *y0, axis_title(request, x_symbol),
                                          axis_title(request, y_symbol), symbol_value_text(request, output, *v0),
                                          pretty_unit(symbol_unit(request, output)));
  if (body.empty()) return std::nullopt;
  const std::string out_unit = symbol_unit(request, output);
  const std::string value_text = quantity_text(*v0, out_unit);
  const double w = kValueCharWidth * static_cast<double>(velk::code_point_count(value_text));
  const double px = plot_x(xs, xs.size(), *x0);
  const double py = plot_y(ys, ys.size(), *y0);
  // The value goes 12 to the right of the point if it fits before the plot's right edge, else it
  // ends 12 to the left. The given x is mid-axis at 300, so ten characters run from 312 to 391.
  const double tx = px + kValueGap + w < velk::kPlotRight ? px + kValueGap : px - kValueGap - w;
  const double ty = std::max(py - 8, kValueTop);
  // The marked value first: the level labels give way to it and to one another.
  const double box_w = kValueBoxCharWidth * static_cast<double>(velk::code_point_count(value_text));
  std::vector<Box> taken = {{tx, ty - kValueAscent, tx + box_w, ty + kValueDescent}};
  const std::vector<double> levels = nice_ticks(vmin, vmax);
  for (double level : levels) {
    // The traced level is raised by a billionth of the range so that a cell equal to the tick,
    // common with round values, does not fall on it and break the line. The label still shows the
    // unshifted level.
    iso_line(body, level_segments(xs, ys, grid, level + kLevelHair * (vmax - vmin)), level, taken);
  }
  // Written after the iso-lines, so SVG paints it over them, though its box was reserved before
  // them.
  body += "<text class=\"velkp-mt\" x=\"" + velk::fixed_text(tx) + "\" y=\"" + velk::fixed_text(ty) + "\">" +
          escape_svg_text(value_text) + "</text>";
  // Runs once the level labels and the marked value are in the body, so that it covers both.
  body = fit_texts_to_canvas(body);

  const std::string x_unit = symbol_unit(request, x_symbol);
  const std::string y_unit = symbol_unit(request, y_symbol);
  const std::string out_meaning = symbol_meaning(request, output);
  const std::string x_meaning = symbol_meaning(request, x_symbol);
  const std::string y_meaning = symbol_meaning(request, y_symbol);
  const std::string title = capability_name(request) + ": " + out_meaning + " over " + x_meaning + " and " + y_meaning;
  const std::string caption =
      std::string(output) + " (" + out_meaning + ") over " + std::string(x_symbol) + " (" + x_meaning + ") from " +
      quantity_text(xs.front(), x_unit) + " to " + quantity_text(xs.back(), x_unit) + " and " + std::string(y_symbol) +
      " (" + y_meaning + ") from " + quantity_text(ys.front(), y_unit) + " to " + quantity_text(ys.back(), y_unit) +
      ": each of the " + std::to_string(xs.size()) + " × " + std::to_string(ys.size()) +
      " cells is one solve of the model, shaded by its value (low " + quantity_text(vmin, out_unit) + " to high " +
      quantity_text(vmax, out_unit) + "); iso-lines at " + std::string(output) + " = " + joined(tick_label(levels), ", ") +
      ". Marked: the given point, " + symbol_value_text(request, x_symbol, *x0) + ", " +
      symbol_value_text(request, y_symbol, *y0) + ", " + symbol_value_text(request, output, *v0) + ".";
  return velk::build_figure(request, "field", title, caption, body, kHeight);
}

}  // namespace corvel
