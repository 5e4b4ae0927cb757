// Captions that agree with their own figure: the SI-unit sentence of a figure that draws another
// case than the answer's, the quantity a diagram marks as returned, the unit of a sweep's marked
// value, and the parts of a swept curve that lie off the plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram_test_support.h"
#include "velk/figures.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using testing::contains;
using testing::InputTexts;
using testing::solved_request;

// The number that starts `text`, in metres when an SI prefix and "m" follow it ("-75 mm").
std::optional<double> metres(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return std::nullopt;
  std::string_view unit = std::string_view(copy).substr(static_cast<std::size_t>(end - copy.c_str()));
  if (unit.starts_with(' ')) unit.remove_prefix(1);
  unit = unit.substr(0, unit.find_first_of(" .,()"));
  const struct {
    std::string_view unit;
    double scale;
  } prefixes[] = {{"m", 1.0}, {"mm", 1e-3}, {"µm", 1e-6}, {"km", 1e3}};
  for (const auto& prefix : prefixes) {
    if (prefix.unit == unit) return value * prefix.scale;
  }
  return std::nullopt;
}

// The text after the first `start` in `text`, or nothing.
std::optional<std::string_view> after(std::string_view text, std::string_view start) {
  const std::size_t at = text.find(start);
  if (at == std::string_view::npos) return std::nullopt;
  return text.substr(at + start.size());
}

// The caption without its inputs tail.
std::string_view own_sentences(std::string_view caption) { return caption.substr(0, caption.find(" Your inputs: ")); }

TEST(FigureCaptions, EveryLensFigureGivesTheImageDistanceItDraws) {
  // Per row the SI-unit sentences of the "ray-diagram", "diverging" and "magnifier" figures: the
  // diverging and magnifying lenses image their object elsewhere than the answer's lens does.
  const struct {
    const char* d_o;
    const char* f;
    std::vector<const char*> sentences;
  } rows[] = {
      {"30 cm", "10 cm", {"d_i = 0.15 m.", "d_i = -0.075 m.", "d_i = -0.1 m."}},
      {"5 cm", "10 cm", {"d_i = -0.1 m.", "d_i = -0.03333 m.", "d_i = -0.1 m."}},
      {"30 cm", "-10 cm", {"d_i = -0.075 m.", "d_i = -0.075 m.", "d_i = -0.1 m."}},
      {"2 m", "50 cm", {"d_i = 0.6667 m.", "d_i = -0.4 m.", "d_i = -0.5 m."}},
  };
  for (const auto& row : rows) {
    velk::SolvedCapability request = solved_request("thin_lens", {{"d_o", row.d_o}, {"f", row.f}}, "d_i");
    ASSERT_EQ(request.answer.outcome, "SOLVED") << request.answer.message;
    const std::vector<velk::Figure> figures = diagram_figures(request);
    ASSERT_EQ(figures.size(), row.sentences.size()) << row.d_o << ", " << row.f;
    for (std::size_t i = 0; i < figures.size(); ++i) {
      const velk::Figure& figure = figures[i];
      const std::string where = figure.kind + " for d_o = " + row.d_o + ", f = " + row.f;
      EXPECT_TRUE(contains(figure.caption, std::string(" In SI units: ") + row.sentences[i])) << where << ": "
                                                                                             << figure.caption;
      // The sentence's value is the image distance the figure labels and draws.
      const std::optional<std::string_view> drawn = after(figure.svg, ">image at d_i = ");
      const std::optional<std::string_view> said = after(figure.caption, " In SI units: d_i = ");
      ASSERT_TRUE(drawn && said) << where;
      const std::optional<double> drawn_m = metres(*drawn);
      const std::optional<double> said_m = metres(*said);
      ASSERT_TRUE(drawn_m && said_m) << where;
      EXPECT_NEAR(*said_m, *drawn_m, 1e-3 * std::fabs(*drawn_m)) << where;
    }
  }
}

TEST(FigureCaptions, DiagramsMarkTheQuantityThatWasAskedFor) {
  // The caption names the asked quantity with its own relation and value; the drawing, its
  // labels and the headline are the same whichever was asked. Captions are compared without
  // their inputs tail.
  const struct {
    const char* key;
    InputTexts inputs;
    const char* target;
    const char* caption;
    std::vector<const char*> labels;
  } rows[] = {
      {"ohm", {{"R", "4 ohm"}, {"V", "12 V"}}, "I",
       "A resistor R = 4 Ω across a source of V = 12 V: Ohm's law gives the current through it. Marked: the "
       "current the model returns, I = V / R = 3 A.",
       {">I = 3 A</text>", ">4 Ω</text>", ">12 V</text>", ">V = I R = 12 V</text>"}},
      {"ohm", {{"I", "3 A"}, {"R", "4 ohm"}}, "V",
       "A resistor R = 4 Ω across a source, carrying a current I = 3 A: Ohm's law gives the voltage across it. "
       "Marked: the voltage the model returns, V = I R = 12 V.",
       {">I = 3 A</text>", ">4 Ω</text>", ">12 V</text>", ">V = I R = 12 V</text>"}},
      {"ohm", {{"I", "0.5 A"}, {"V", "12 V"}}, "R",
       "A resistor across a source of V = 12 V, carrying a current I = 500 mA: Ohm's law gives its resistance. "
       "Marked: the resistance the model returns, R = V / I = 24 Ω.",
       {">I = 500 mA</text>", ">24 Ω</text>", ">12 V</text>", ">V = I R = 12 V</text>"}},
      {"work", {{"F", "120 N"}, {"d", "20 m"}, {"theta", "30 °"}}, "W",
       "A force F = 120 N pulling at θ = 30° to the direction of a displacement d = 20 m: only its component along "
       "the motion, F cos θ, does work. Marked: the work the model returns, W = 2.078 kJ. In SI units: W = 2078 J.",
       {">θ = 30°</text>", ">W = F d cos θ = 2.078 kJ</text>"}},
      // An asked angle is drawn as the answer gives it, not as the 0° of an angle left out.
      {"work", {{"F", "120 N"}, {"d", "20 m"}, {"W", "1200 J"}}, "theta",
       "A force F = 120 N pulling at θ = 60° to the direction of a displacement d = 20 m: only its component along "
       "the motion, F cos θ, does work. Marked: the angle the model returns, θ = 60°. In SI units: theta = 1.047 "
       "rad.",
       {">θ = 60°</text>", ">F cos θ = 60 N</text>", ">W = F d cos θ = 1.2 kJ</text>"}},
      {"work", {{"F", "120 N"}, {"d", "20 m"}}, "W",
       "A force F = 120 N pulling at θ = 0° to the direction of a displacement d = 20 m: only its component along "
       "the motion, F cos θ, does work. Marked: the work the model returns, W = 2.4 kJ. In SI units: W = 2400 J.",
       {">θ = 0°</text>"}},
  };
  for (const auto& row : rows) {
    velk::SolvedCapability request = solved_request(row.key, row.inputs, row.target);
    ASSERT_EQ(request.answer.outcome, "SOLVED") << row.key << " for " << row.target << ": " << request.answer.message;
    const std::vector<velk::Figure> figures = diagram_figures(request);
    ASSERT_EQ(figures.size(), 1u) << row.key << " for " << row.target;
    EXPECT_EQ(own_sentences(figures[0].caption), row.caption) << row.key << " for " << row.target;
    for (const char* label : row.labels) {
      EXPECT_TRUE(contains(figures[0].svg, label)) << row.key << " for " << row.target << " lacks " << label;
    }
  }
}

// ---- sweeps ----------------------------------------------------------------------------------

struct Sweep {
  std::string caption;
  std::string svg;
};

std::vector<Sweep> sweeps_of(const std::string& request) {
  std::vector<Sweep> sweeps;
  const velk::Result<velk::Json> figures = velk::parse_json(velk::figures_for(model(), request));
  EXPECT_TRUE(figures.ok()) << request;
  if (!figures.ok()) return sweeps;
  for (const velk::Json& figure : figures->as_array()) {
    if (!contains(figure["slug"].string_or(), "-live-") || figure["kind"].string_or() != "curve") continue;
    sweeps.push_back({figure["caption"].string_or(), figure["svg"].string_or()});
  }
  return sweeps;
}

// The pixel heights of the curves' points, read from the path data inside the plot's clip group.
std::vector<double> curve_heights(std::string_view svg) {
  std::vector<double> heights;
  const std::size_t group = svg.find("<g clip-path=");
  if (group == std::string_view::npos) return heights;
  const std::string_view clipped = svg.substr(group, svg.find("</g>", group) - group);
  for (std::size_t at = clipped.find(" d=\""); at != std::string_view::npos; at = clipped.find(" d=\"", at + 4)) {
    const std::string_view d = clipped.substr(at + 4, clipped.find('"', at + 4) - at - 4);
    for (std::size_t comma = d.find(','); comma != std::string_view::npos; comma = d.find(',', comma + 1)) {
      heights.push_back(std::strtod(std::string(d.substr(comma + 1, 16)).c_str(), nullptr));
    }
  }
  return heights;
}

TEST(FigureCaptions, EverySweepSaysWhatItsCurveLeavesOffThePlot) {
  // A point drawn above or below the plot area (y 44 to 278) is said in its caption, and a
  // caption says so only when its curve does leave the plot.
  std::size_t sweeps = 0;
  std::size_t off = 0;
  for (const velk::JsonMember& cap : testing::model_description()["caps"].as_object()) {
    const std::string& key = cap.key;
    for (const Sweep& sweep : sweeps_of(testing::worked_example_request(key))) {
      ++sweeps;
      const std::vector<double> heights = curve_heights(sweep.svg);
      const bool leaves = std::any_of(heights.begin(), heights.end(), [](double y) { return y < 44 || y > 278; });
      off += leaves;
      EXPECT_EQ(contains(sweep.caption, " Off the plot: "), leaves) << key << ": " << sweep.caption;
    }
  }
  EXPECT_GT(sweeps, 100u);
  EXPECT_GT(off, 0u) << "the thin lens's sweep over the object distance crosses the focal point";
}

TEST(FigureCaptions, SweepsMarkTheirValueWithItsUnit) {
  const struct {
    const char* key;
    const char* caption_start;
    const char* marked;
  } rows[] = {
      {"thin_lens", "Image distance as f runs", " Marked: your f = 10 cm gives d_i = 0.15 m."},
      {"thin_lens", "Image distance as d_o runs", " Marked: your d_o = 30 cm gives d_i = 0.15 m."},
      {"ohm", "Current through the resistor as V runs", " Marked: your V = 12 V gives I = 3 A."},
      {"ohm", "Current through the resistor as R runs", " Marked: your R = 4 ohm gives I = 3 A."},
      {"acceleration_frictionless_incline", "Acceleration down the incline as theta runs",
       " Marked: your theta = 30 ° gives a = 4.903 m/s^2."},
  };
  for (const auto& row : rows) {
    const std::vector<Sweep> sweeps = sweeps_of(testing::worked_example_request(row.key));
    const auto sweep = std::find_if(sweeps.begin(), sweeps.end(),
                                    [&](const Sweep& s) { return s.caption.starts_with(row.caption_start); });
    ASSERT_NE(sweep, sweeps.end()) << row.key << ": " << row.caption_start;
    EXPECT_TRUE(own_sentences(sweep->caption).ends_with(row.marked)) << sweep->caption;
  }
}

TEST(FigureCaptions, TheLensSweepThroughTheFocusSaysWhereTheVirtualImagesLie) {
  // d_o from 7.5 to 52.5 cm around f = 10 cm: the virtual images of the objects inside the focal
  // length lie below the plot, and the two branches are drawn apart.
  const std::vector<Sweep> sweeps = sweeps_of(testing::worked_example_request("thin_lens"));
  const auto sweep = std::find_if(sweeps.begin(), sweeps.end(), [](const Sweep& s) {
    return s.caption.starts_with("Image distance as d_o runs from 7.5 to 52.5 cm");
  });
  ASSERT_NE(sweep, sweeps.end());
  EXPECT_TRUE(contains(sweep->caption,
                       " Off the plot: d_i from -1.02 to -0.3 m (below it) at d_o from 7.5 to 9.107 cm and d_i = 1.5 m "
                       "(above it) at d_o = 10.71 cm. Marked:"))
      << sweep->caption;
  const std::size_t path = sweep->svg.find("<path class=\"velkp-c\" d=\"");
  ASSERT_NE(path, std::string::npos);
  const std::string d = sweep->svg.substr(path, sweep->svg.find('"', path + 26) - path);
  EXPECT_EQ(std::count(d.begin(), d.end(), 'M'), 2) << "broken once, at the pole: " << d;
}

}}  // namespace
}  // namespace corvel
