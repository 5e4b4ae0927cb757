// Data in the plane at one scale. Points mode: a two-column matrix input as dots (coloured by
// a label per point), further point groups as squares, two-number input vectors as stars and
// a dashed line w.x + b = 0. Vectors mode: up to five vectors, one at least from the answer,
// drawn from the origin.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ask/words.h"
#include "figures/declared.h"
#include "velk/num.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/text.h"

namespace velk {
namespace {

// Fewer than three rows are not taken as a point set, and neither are more than 400.
constexpr std::size_t kPlaneMinPoints = 3;
constexpr std::size_t kMaxPoints = 400;
constexpr std::size_t kMaxGroupPoints = 20;
constexpr std::size_t kMaxSquares = 40;
constexpr std::size_t kMaxVectors = 5;
// Equal to the number of dot classes. Beyond four labels the classes repeat, and a legend could no
// longer tell them apart.
constexpr std::size_t kMaxLegend = 4;
constexpr double kTiny = 1e-300;
constexpr double kLabelGap = 7.0;
constexpr double kLabelCharWidth = 7.6;
constexpr double kLabelRightEdge = 516.0;
constexpr double kLabelTop = 16.0;
constexpr std::array<std::string_view, 4> kDotClasses{"velkp-d", "velkp-d2", "velkp-d3", "velkp-d4"};
// Each pair is the class of the line followed by the class of the dot at its tip.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kAnswerVectorClasses{
    {{"velkp-c", "velkp-d"}, {"velkp-c2", "velkp-d2"}, {"velkp-c3", "velkp-d3"}}};

// The flag chooses the drawing style and also tells unit_of whether to look the name up among the
// answers or the inputs.
struct PlaneVector {
  std::string name;
  PlanePoint at;
  bool from_answer = false;
};

struct PointGroup {
  std::string name;
  std::vector<PlanePoint> points;
};

struct Scan {
  std::optional<PointGroup> point_set;
  std::vector<PlaneVector> vectors;
};

std::string coordinate_text(double x) { return format_sig(x, kFigureDigits); }
std::string pair_text(const PlanePoint& p) { return "(" + coordinate_text(p.x) + ", " + coordinate_text(p.y) + ")"; }

// Reads two entries from each row without checking, so callers must have established the width
// first.
std::vector<PlanePoint> first_two_columns(const CoercedMatrix& rows) {
  std::vector<PlanePoint> points;
  for (const auto& row : rows) points.push_back({row[0], row[1]});
  return points;
}

// Coordinates drawn in the plane must be finite numbers.
bool usable(const CoercedInput& coerced) {
  if (coerced.is_matrix()) return all_finite(coerced.matrix_value());
  if (coerced.is_vector()) return all_finite(coerced.vector_value());
  // Other kinds of input carry no coordinates and pass; callers test the kind themselves.
  return true;
}

bool two_columns(const CoercedMatrix& rows) { return !rows.empty() && rows.front().size() == 2; }

// Collects what the two modes need in one pass over the inputs. The first matrix that fits becomes
// the point set, a later two-column one can still appear as squares, and every finite two-number
// vector is kept.
Scan scan_inputs(const FigureContext& context) {
  Scan scan;
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec) continue;
    const CoercedInput coerced = coerce_declared(*spec, value);
    if (!usable(coerced)) continue;
    if (coerced.is_matrix()) {
      const CoercedMatrix& rows = coerced.matrix_value();
      if (!scan.point_set && rows.size() >= kPlaneMinPoints && rows.size() <= kMaxPoints && two_columns(rows)) {
        scan.point_set = PointGroup{name, first_two_columns(rows)};
      }
    } else if (coerced.is_vector() && coerced.vector_value().size() == 2) {
      scan.vectors.push_back({name, {coerced.vector_value()[0], coerced.vector_value()[1]}, false});
    }
  }
  return scan;
}

// An edges input means that the data describe a graph. network_figure reads two-column matrices as
// node coordinates, so plane_figure steps back.
bool has_edges_input(const FigureContext& context) {
  return std::any_of(context.given_inputs.begin(), context.given_inputs.end(), [&](const NamedInput& input) {
    const FigureInputSpec* spec = declared_for(context, input.first);
    return spec && spec->type == "edges";
  });
}

std::vector<PlanePoint> canvas_points(const std::vector<PlanePoint>& points, const PlotAxis& x, const PlotAxis& y) {
  std::vector<PlanePoint> out;
  for (const PlanePoint& p : points) out.push_back({x.position(p.x), y.position(p.y)});
  return out;
}

// ---- points mode ------------------------------------------------------------------------------

struct Colours {
  std::string name;
  std::vector<std::string> labels;
};

// Finds one label per point, looking in the answer before the inputs so that a computed grouping
// wins over a given one. Only the length n ties the labels to the points, and the first list that
// fits is taken.
std::optional<Colours> colours(const FigureContext& context, std::size_t n) {
  for (const AnswerEntry& entry : context.named_values) {
    if (!entry.value.is_array() || entry.value.size() != n) continue;
    const JsonArray& items = entry.value.as_array();
    if (!std::all_of(items.begin(), items.end(), [](const Json& j) { return j.is_number() || j.is_string(); })) continue;
    Colours found{entry.name, {}};
    // Numbers become text so that numeric and string labels are compared in the same way; [0, 1,
    // 1] gives two distinct labels.
    for (const Json& item : items) found.labels.push_back(item.is_string() ? item.as_string() : coordinate_text(finite_number(item).value_or(0.0)));
    return found;
  }
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec) continue;
    const CoercedInput coerced = coerce_declared(*spec, value);
    if (!coerced.is_vector() || coerced.vector_value().size() != n || !usable(coerced)) continue;
    Colours found{name, {}};
    for (const double v : coerced.vector_value()) found.labels.push_back(coordinate_text(v));
    return found;
  }
  return std::nullopt;
}

// Gathers further two-column tables, such as computed centres, to draw over the dots. Answers may
// have up to 40 rows through number_rows, inputs up to 20.
std::vector<PointGroup> square_groups(const FigureContext& context, const std::string& point_set) {
  std::vector<PointGroup> groups;
  for (const AnswerEntry& entry : context.named_values) {
    const std::optional<std::vector<std::vector<double>>> rows = number_rows(entry.value);
    if (rows && rows->front().size() == 2) groups.push_back({entry.name, first_two_columns(*rows)});
  }
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    // The point set is already drawn as dots, so it is kept out by name.
    if (!spec || name == point_set) continue;
    const CoercedInput coerced = coerce_declared(*spec, value);
    if (!coerced.is_matrix() || !usable(coerced)) continue;
    const CoercedMatrix& rows = coerced.matrix_value();
    if (rows.size() >= 1 && rows.size() <= kMaxGroupPoints && two_columns(rows)) groups.push_back({name, first_two_columns(rows)});
  }
  return groups;
}

struct Line {
  PlanePoint w;
  double b = 0.0;
};

// Needs both a scanned two-number vector named "w" and an input named "b" that parses as a number.
// If either is absent there is no line.
std::optional<Line> separating_line(const FigureContext& context, const std::vector<PlaneVector>& vectors) {
  const auto w = std::find_if(vectors.begin(), vectors.end(), [](const PlaneVector& v) { return v.name == "w"; });
  if (w == vectors.end()) return std::nullopt;
  const auto b = std::find_if(context.given_inputs.begin(), context.given_inputs.end(),
                              [](const NamedInput& input) { return input.first == "b"; });
  if (b == context.given_inputs.end()) return std::nullopt;
  const std::optional<std::string> text = input_value_text(b->second);
  const std::optional<FigureNumber> number = text ? parse_figure_number(*text) : std::nullopt;
  if (!number) return std::nullopt;
  return Line{w->at, number->value};
}

std::string line_markup(const Line& line, const PlotAxis& x, const PlotAxis& y) {
  PlanePoint a;
  PlanePoint z;
  // Solves w.x + b = 0 for y at both ends of the x axis. With w = (1, 2), b = -4 and x from 0 to
  // 10 the ends are (0, 2) and (10, -3). They may lie outside the y range, and the clip path in
  // points_mode cuts them there.
  if (std::fabs(line.w.y) > kTiny) {
    a = {x.low, -(line.w.x * x.low + line.b) / line.w.y};
    z = {x.high, -(line.w.x * x.high + line.b) / line.w.y};
  } else if (std::fabs(line.w.x) > kTiny) {
    // With no y part the line is vertical and runs the full height of the y axis: w = (2, 0) and b
    // = -6 put it at x = 3. Dividing by w.y would fail here.
    a = {-line.b / line.w.x, y.low};
    z = {-line.b / line.w.x, y.high};
  } else {
    return {};
  }
  return "<line class=\"velkp-c4\" stroke-dasharray=\"6 4\" x1=\"" + fixed_text(x.position(a.x)) + "\" y1=\"" +
         fixed_text(y.position(a.y)) + "\" x2=\"" + fixed_text(x.position(z.x)) + "\" y2=\"" + fixed_text(y.position(z.y)) +
         "\"/>";
}

// Expects canvas coordinates. The path jumps across to a non-neighbouring tip each time, which
// makes five strokes cross into a star.
std::string star(const PlanePoint& c) {
  const auto at = [&](double dx, double dy) { return fixed_text(c.x + dx) + "," + fixed_text(c.y + dy); };
  return "<path class=\"velkp-m\" d=\"M" + at(0, -9) + " L" + at(8, 6) + " L" + at(-8, -3) + " L" + at(8, -3) + " L" +
         at(-8, 6) + " Z\"/>";
}

FigureDrawing points_mode(const FigureContext& context, const PointGroup& set, const std::vector<PlaneVector>& vectors) {
  const std::optional<Colours> colour = colours(context, set.points.size());
  const std::vector<PointGroup> squares = square_groups(context, set.name);
  const std::optional<Line> line = separating_line(context, vectors);
  std::vector<PlaneVector> stars;
  for (const PlaneVector& v : vectors) {
    // "w" gives the direction of the line and is no data point, so it gets no star and does not
    // stretch the axes.
    if (v.name != "w") stars.push_back(v);
  }
  // The axes must cover the dots, squares and stars together, since all are placed with the same
  // pair. The line is left out because it is computed from the finished axes.
  std::vector<PlanePoint> extent = set.points;
  for (const PointGroup& group : squares) extent.insert(extent.end(), group.points.begin(), group.points.end());
  for (const PlaneVector& v : stars) extent.push_back(v.at);
  const auto [x, y] = equal_scale_axes(extent);

  std::string body;
  plot_frame(body, x, y, "First column", "Second column", context.answer_note);
  // The group opened here stays open until the closing tag after the stars, so everything between
  // is cut to x 96 to 504 and y 44 to 278. The legend is added after that and is not clipped.
  body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
          "<g clip-path=\"url(#CLIPID)\">";
  if (line) body += line_markup(*line, x, y);
  std::vector<std::string> distinct;
  const std::vector<PlanePoint> dots = canvas_points(set.points, x, y);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    // Without labels every dot keeps the first class.
    std::size_t k = 0;
    if (colour) {
      const std::string& label = colour->labels[i];
      auto found = std::find(distinct.begin(), distinct.end(), label);
      // Labels are numbered by first appearance, and that number picks the class. A fifth label
      // has index 4, and 4 % 4 = 0 reuses the first class. The iterator is reassigned because the
      // insertion may move the storage.
      if (found == distinct.end()) found = distinct.insert(distinct.end(), label);
      k = static_cast<std::size_t>(found - distinct.begin()) % kDotClasses.size();
    }
    body += "<circle class=\"" + std::string(kDotClasses[k]) + "\" cx=\"" + fixed_text(dots[i].x) + "\" cy=\"" +
            fixed_text(dots[i].y) + "\" r=\"5\"/>";
  }
  for (const PointGroup& group : squares) {
    const std::vector<PlanePoint> at = canvas_points(group.points, x, y);
    for (std::size_t i = 0; i < at.size() && i < kMaxSquares; ++i) {
      body += "<rect class=\"velkp-k\" x=\"" + fixed_text(at[i].x - 6) + "\" y=\"" + fixed_text(at[i].y - 6) +
              "\" width=\"12\" height=\"12\"/>";
    }
  }
  for (const PlaneVector& v : stars) body += star({x.position(v.at.x), y.position(v.at.y)});
  body += "</g>";
  // Having at most four labels also keeps the index into the four classes within range.
  if (colour && distinct.size() <= kMaxLegend) {
    std::vector<LegendEntry> legend;
    for (std::size_t k = 0; k < distinct.size(); ++k) legend.push_back({colour->name + " " + distinct[k], std::string(kDotClasses[k])});
    legend_row(body, legend);
  }
  FigureDrawing drawing;
  drawing.body = std::move(body);
  drawing.title = "The points of " + set.name + " in the plane";
  std::string& caption = drawing.caption;
  caption = "The " + std::to_string(set.points.size()) + " rows of " + set.name + " as points (first column across, second up)";
  if (colour) caption += ", coloured by " + colour->name;
  caption += ".";
  for (const PointGroup& group : squares) caption += " Squares: " + group.name + " (" + std::to_string(group.points.size()) + " points).";
  for (const PlaneVector& v : stars) caption += " Star: " + v.name + " = " + pair_text(v.at) + ".";
  if (line) caption += " Line: where w.x + b = 0.";
  return drawing;
}

// ---- vectors mode -----------------------------------------------------------------------------

std::string unit_of(const FigureContext& context, const PlaneVector& v) {
  if (v.from_answer) {
    for (const AnswerEntry& entry : context.named_values) {
      if (entry.name == v.name) return entry.unit;
    }
    return {};
  }
  const FigureInputSpec* spec = declared_for(context, v.name);
  return spec ? spec->unit : std::string();
}

std::string vector_markup(const PlaneVector& v, std::size_t i, const PlotAxis& x, const PlotAxis& y) {
  // Answer styles rotate by position in the whole list, where inputs come first. After one input,
  // the first answer has index 1 and takes the second pair.
  const auto [stroke, dot] = v.from_answer ? kAnswerVectorClasses[i % kAnswerVectorClasses.size()]
                                           : std::pair<std::string_view, std::string_view>{"velkp-c4", "velkp-d4"};
  const double ox = x.position(0);
  const double oy = y.position(0);
  const double px = x.position(v.at.x);
  const double py = y.position(v.at.y);
  const std::string label = v.name + " " + pair_text(v.at);
  const double width = kLabelCharWidth * static_cast<double>(code_point_count(label));
  // The label goes right of the tip if its estimated width still ends by 516. Fourteen characters
  // need 106.4, so a tip at 400 ends at 513.4 and fits, while one at 410 would reach 523.4 and is
  // placed to the left.
  const bool start = (px + kLabelGap) + width <= kLabelRightEdge;
  // The lower bound width + 4 keeps a label anchored at its end from running off the left side.
  const double lx = start ? px + kLabelGap : std::max(px - kLabelGap, width + 4);
  const double ly = std::max(py - kLabelGap, kLabelTop);
  return "<line class=\"" + std::string(stroke) + "\" x1=\"" + fixed_text(ox) + "\" y1=\"" + fixed_text(oy) + "\" x2=\"" +
         fixed_text(px) + "\" y2=\"" + fixed_text(py) + "\"/><circle class=\"" + std::string(dot) + "\" cx=\"" +
         fixed_text(px) + "\" cy=\"" + fixed_text(py) + "\" r=\"4.5\"/><text class=\"velkp-bt\" x=\"" + fixed_text(lx) +
         "\" y=\"" + fixed_text(ly) + "\" text-anchor=\"" + (start ? "start" : "end") + "\">" + svg_escape(label) + "</text>";
}

// Takes the vectors by value because it appends the answers to them and then filters the list. The
// filters run in a fixed order: unit first, then zero vectors, then the count.
MaybeDrawing vectors_mode(const FigureContext& context, std::vector<PlaneVector> vectors) {
  std::optional<std::string> reference;
  for (const AnswerEntry& entry : context.named_values) {
    if (!entry.value.is_array() || entry.value.size() != 2) continue;
    const std::optional<std::vector<double>> numbers = finite_numbers(entry.value.as_array());
    if (!numbers) continue;
    vectors.push_back({entry.name, {(*numbers)[0], (*numbers)[1]}, true});
    // The first two-number answer sets the unit for the whole drawing. It stays unset when there
    // is none, and then no figure is made.
    if (!reference) reference = unit_of(context, vectors.back());
  }
  if (!reference) return std::nullopt;
  // Lengths in different units cannot share one scale, so vectors with another unit are dropped.
  std::erase_if(vectors, [&](const PlaneVector& v) { return unit_of(context, v) != *reference; });
  std::vector<std::string> zero;
  // The predicate also records the names for the caption. It runs once per element, so each zero
  // vector is noted once. Running after the unit filter keeps vectors of other units out of that
  // note.
  std::erase_if(vectors, [&](const PlaneVector& v) {
    if (v.at.x != 0 || v.at.y != 0) return false;
    zero.push_back(v.name);
    return true;
  });
  // Tested after the filters, since they may have removed vectors that were there at the start.
  if (vectors.size() < 2 || std::none_of(vectors.begin(), vectors.end(), [](const PlaneVector& v) { return v.from_answer; })) {
    return std::nullopt;
  }
  if (vectors.size() > kMaxVectors) vectors.resize(kMaxVectors);
  // The origin belongs to the extent because every vector starts there, even when all tips lie far
  // from it.
  std::vector<PlanePoint> extent{{0.0, 0.0}};
  for (const PlaneVector& v : vectors) extent.push_back(v.at);
  const auto [x, y] = equal_scale_axes(extent);
  FigureDrawing drawing;
  plot_frame(drawing.body, x, y, "First entry", "Second entry", context.answer_note);
  std::string listed;
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    drawing.body += vector_markup(vectors[i], i, x, y);
    listed += (listed.empty() ? "" : ", ") + vectors[i].name + " = " + pair_text(vectors[i].at);
  }
  drawing.title = "The vectors in the plane";
  drawing.caption = "Each vector drawn from the origin: " + listed + " (answers drawn bold).";
  if (!zero.empty()) {
    drawing.caption += " Zero (not drawn): " + join(zero, ", ") + ".";
  }
  return drawing;
}

}  // namespace

// Tries the points first and falls back to the vectors only when no input serves as a point set.
MaybeDrawing plane_figure(const FigureContext& context) {
  Scan scan;
  // Without inputs or declarations the scan stays empty, yet vectors_mode can still draw two
  // vectors that both come from the answer.
  if (!context.given_inputs.empty() && !context.declared_inputs.empty()) scan = scan_inputs(context);
  if (has_edges_input(context)) return std::nullopt;
  if (scan.point_set) return points_mode(context, *scan.point_set, scan.vectors);
  return vectors_mode(context, std::move(scan.vectors));
}

}  // namespace velk
