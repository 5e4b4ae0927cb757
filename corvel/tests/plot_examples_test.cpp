// The figures that named answers draw, pinned by their texts and shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvel/lib.h"
#include "figures_draw/plots.h"
#include "plot_test_support.h"
#include "velk/figures.h"
#include "velk/json.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST(WireFigures, FieldLinesAndCurvesComeFirst) {
  // The request is not const because drawing charges its solves to request.used, which the last
  // check reads.
  velk::SolvedCapability request = request_for("long_wire_field", {{"I", "5 A"}, {"r", "0.05 m"}});
  const std::vector<velk::Figure> figures = draw_figures(request);
  ASSERT_GE(figures.size(), 2u);
  const velk::Figure& diagram = figures[0];
  EXPECT_EQ(diagram.slug, "long-wire-field-diagram");
  EXPECT_EQ(diagram.kind, "diagram");
  EXPECT_EQ(diagram.title, "Magnetic field round a straight wire");
  EXPECT_TRUE(has(diagram.svg, "height=\"420\""));
  // The radii stand as 1 : 2.5 : 5. They are matched as SVG text, so a change in the number of
  // decimals fails here as well as a change of size.
  for (std::string_view ring : {"r=\"34.0\"", "r=\"85.0\"", "r=\"170.0\""}) EXPECT_TRUE(has(diagram.svg, ring)) << ring;
  EXPECT_TRUE(has(diagram.svg, "M212.0,220.0 L390.0,220.0"));
  // rfind with position 0 can match only at the start, so this pins how the caption begins and
  // leaves the rest of it free.
  EXPECT_EQ(diagram.caption.rfind("Field lines round a long straight wire carrying I = 5 A out of the page: circles, "
                                  "anticlockwise (right-hand rule).",
                                  0),
            0u);
  const velk::Figure& curve = figures[1];
  EXPECT_EQ(curve.slug, "long-wire-field-curve");
  EXPECT_EQ(curve.title, "Magnetic field against distance from the wire, for three currents");
  // The legends are the given current, its half and its double. The marked field follows from B =
  // μ0·I/(2πr): 2e-7 × 5 / 0.05 = 2e-5 T, which is 20 µT.
  for (std::string_view legend : {"I = 5 A", "I = 2.5 A", "I = 10 A", "B = 20 µT"}) {
    EXPECT_TRUE(has(curve.svg, legend)) << legend;
  }
  // Three rings, then 3 x 31 curve points.
  EXPECT_GE(request.used, 96u);
}

TEST(WireFigures, NegativeCurrentRunsClockwiseIntoThePage) {
  velk::SolvedCapability request = request_for("long_wire_field", {{"I", "-5 A"}, {"r", "0.05 m"}});
  const std::vector<velk::Figure> figures = draw_figures(request);
  ASSERT_FALSE(figures.empty());
  EXPECT_EQ(figures[0].slug, "long-wire-field-diagram");
  EXPECT_TRUE(has(figures[0].caption, "into the page"));
  EXPECT_TRUE(has(figures[0].caption, "clockwise"));
  // "anticlockwise" contains "clockwise", so the check above would pass for either sense; only
  // this one tells them apart.
  EXPECT_FALSE(has(figures[0].caption, "anticlockwise"));
}

TEST(PlotExamples, MomentumMapsOverMassAndSpeed) {
  velk::SolvedCapability request = request_for("momentum", {{"m", "2 kg"}, {"v", "3 m/s"}});
  const std::vector<velk::Figure> figures = plot_figures(request);
  // An ASSERT, since figures[0] below would be out of range if nothing were drawn. It also pins
  // that no second figure comes along.
  ASSERT_EQ(slugs(figures), std::vector<std::string>{"momentum-field"});
  // One charged solve for each cell: 21 × 15 = 315.
  EXPECT_EQ(request.used, 315u);
  EXPECT_TRUE(has(figures[0].caption, "each of the 21 × 15 cells"));
  // The given point has p = 2 × 3 = 6. The extremes are 0.25 and 2.25 times that, as when mass and
  // speed both run from half to one and a half times their given values: 1 × 1.5 = 1.5 and 3 × 4.5
  // = 13.5.
  EXPECT_TRUE(has(figures[0].svg, ">low 1.5</text>"));
  EXPECT_TRUE(has(figures[0].svg, ">high 13.5 kg·m/s</text>"));
  // The iso-lines are the multiples of 2 that lie between the low 1.5 and the high 13.5.
  EXPECT_TRUE(has(figures[0].caption, "iso-lines at p = 2, 4, 6, 8, 10, 12."));
}

TEST(PlotExamples, KineticEnergyDrawsTheFallThenTheMap) {
  velk::SolvedCapability request = request_for("kinetic_energy", {{"m", "3 kg"}, {"v", "4 m/s"}});
  const std::vector<velk::Figure> figures = plot_figures(request);
  ASSERT_EQ(slugs(figures), (std::vector<std::string>{"kinetic-energy-bars", "kinetic-energy-field"}));
  EXPECT_EQ(figures[0].title, "Energy conservation in a free fall");
  // ½ × 3 × 4² = 24 J, the energy of the given state. The bars must come before the map, because
  // the slugs are compared in order.
  EXPECT_TRUE(has(figures[0].svg, "24 J"));
  EXPECT_TRUE(has(figures[0].svg, "potential energy U"));
  EXPECT_TRUE(has(figures[0].svg, "kinetic energy K"));
  EXPECT_TRUE(has(figures[1].title, "over"));
}

TEST(PlotExamples, ForceForFourMasses) {
  velk::SolvedCapability request = request_for("newton_second", {{"m", "2 kg"}, {"a", "3 m/s^2"}});
  const std::vector<velk::Figure> figures = plot_figures(request);
  ASSERT_EQ(slugs(figures), std::vector<std::string>{"newton-second-bars"});
  // The masses are a quarter, half, one and two times the given 2 kg, each multiplied by a = 3
  // m/s². The bar of the given mass therefore repeats the answer, 6 N, and the four bars charge
  // four solves.
  EXPECT_TRUE(has(figures[0].caption, "Marked: 0.5 kg: 1.5 N, 1 kg: 3 N, 2 kg: 6 N, 4 kg: 12 N.")) << figures[0].caption;
  EXPECT_TRUE(has(figures[0].svg, "F = 6 N"));
  EXPECT_EQ(request.used, 4u);
}

TEST(PlotExamples, UniformAccelerationStateStacksTwoPanels) {
  velk::SolvedCapability request =
      request_for("uniform_acceleration_state", {{"u", "2 m/s"}, {"a", "3 m/s^2"}, {"t", "4 s"}});
  ASSERT_EQ(request.answer.outcome, "SOLVED") << request.answer.message;
  const std::vector<velk::Figure> figures = plot_figures(request);
  ASSERT_EQ(slugs(figures), std::vector<std::string>{"uniform-acceleration-state-graph"});
  EXPECT_TRUE(has(figures[0].svg, "height=\"680\""));
  // v = 2 + 3 × 4 = 14 m/s and s = 2 × 4 + ½ × 3 × 4² = 32 m, one headline for each of the two
  // stacked panels.
  EXPECT_TRUE(has(figures[0].svg, "v = 14 m/s"));
  EXPECT_TRUE(has(figures[0].svg, "s = 32 m"));
}

TEST(PlotExamples, PeakAndRmsShareOneBuilder) {
  struct Row {
    std::string_view key;
    std::string_view peak;
    std::string_view given;
    std::string_view title;
    std::string_view axis;
    std::string_view headline;
  };
  // Each headline is the peak divided by √2: 10 / 1.4142 = 7.071 and 2 / 1.4142 = 1.414. The rows
  // differ in texts and values only, so both keys go through the same checks.
  const Row rows[] = {
      {"rms_voltage", "V0", "10 V", "Peak and rms voltage of a sine wave", "voltage (V)", "Vrms = 7.071 V"},
      {"rms_current", "I0", "2 A", "Peak and rms current of a sine wave", "current (A)", "Irms = 1.414 A"},
  };
  for (const Row& row : rows) {
    velk::SolvedCapability request = request_for(row.key, {{std::string(row.peak), std::string(row.given)}});
    const std::vector<velk::Figure> figures = plot_figures(request);
    ASSERT_EQ(figures.size(), 1u) << row.key;
    EXPECT_EQ(figures[0].title, row.title);
    EXPECT_TRUE(has(figures[0].svg, row.axis)) << row.key;
    EXPECT_TRUE(has(figures[0].svg, row.headline)) << row.key;
    // The sine wave is drawn without charging a solve to the request.
    EXPECT_EQ(request.used, 0u);
  }
}

TEST(PlotExamples, VelocityLinesForThreeAccelerations) {
  velk::SolvedCapability request = request_for("velocity_time", {{"v0", "5 m/s"}, {"a", "2 m/s^2"}, {"t", "6 s"}});
  const std::vector<velk::Figure> figures = plot_figures(request);
  ASSERT_EQ(slugs(figures), std::vector<std::string>{"velocity-time-graph"});
  for (std::string_view legend : {"a = 0.5 m/s²", "a = 2 m/s²", "a = -1 m/s²"}) {
    EXPECT_TRUE(has(figures[0].svg, legend)) << legend;
  }
  // From v = 5 + a × 6: 5 + 3 = 8, 5 + 12 = 17 and 5 - 6 = -1. The negative slope carries its line
  // below zero within the plotted time.
  EXPECT_TRUE(has(figures[0].caption, "Marked at t = 6 s: a = 0.5 m/s²: v = 8 m/s; a = 2 m/s²: v = 17 m/s; "
                                      "a = -1 m/s²: v = -1 m/s."));
  // 39 charged solves come to 13 for each of the three lines.
  EXPECT_EQ(request.used, 39u);
}

TEST(PlotExamples, ShapeComparisonsHighlightTheirOwnBar) {
  velk::SolvedCapability rod = request_for("inertia_rod_end", {{"m", "2 kg"}, {"Lr", "1 m"}});
  std::vector<velk::Figure> figures = plot_figures(rod);
  ASSERT_EQ(slugs(figures), std::vector<std::string>{"inertia-rod-end-comparison"});
  // A rod turning about its end has I = mL²/3 = 2 × 1² / 3 = 0.6667 kg·m², so the capability's own
  // shape must show the value just solved.
  EXPECT_TRUE(has(figures[0].caption, "rod, end 0.6667 kg·m²"));

  velk::SolvedCapability rolling = example_request("rolling_incline_acceleration");
  figures = plot_figures(rolling);
  ASSERT_EQ(slugs(figures), std::vector<std::string>{"rolling-incline-acceleration-comparison"});
  EXPECT_TRUE(has(figures[0].caption, "Marked: as given (I = "));
  EXPECT_EQ(rolling.used, 6u);

  velk::SolvedCapability weight = request_for("weight", {{"m", "10 kg"}});
  figures = plot_figures(weight);
  ASSERT_EQ(slugs(figures), std::vector<std::string>{"weight-bars"});
  // The text stops after "given " on purpose of the match: the bar for the request itself must
  // come last in this list, but its number is not pinned.
  EXPECT_TRUE(has(figures[0].caption, "Marked: Moon 16.2 N, Mars 37.1 N, Earth 98 N, Jupiter 247.9 N, given "));
}

TEST(PlotExamples, KeplerDrawsBothAxesLogarithmic) {
  velk::SolvedCapability request = example_request("kepler_period_semi_major");
  const std::vector<velk::Figure> figures = plot_figures(request);
  ASSERT_EQ(slugs(figures), std::vector<std::string>{"kepler-period-semi-major-graph"});
  EXPECT_TRUE(has(figures[0].caption, "Periods: Mercury "));
  EXPECT_EQ(request.used, 8u);
  // Decade ticks on both axes: 1e+11 .. on x, and on y the periods' decades.
  EXPECT_TRUE(has(figures[0].svg, "1e+11"));
  EXPECT_TRUE(has(figures[0].svg, "1e+08"));
}

TEST(PlotExamples, ChargingCurvesForThreeEmfs) {
  velk::SolvedCapability request = example_request("rc_charging");
  const std::vector<velk::Figure> figures = plot_figures(request);
  ASSERT_EQ(slugs(figures), std::vector<std::string>{"rc-charging-curve-2"});
  EXPECT_TRUE(has(figures[0].caption, " on a logarithmic axis"));
  // 123 charged solves come to 41 for each of the three curves.
  EXPECT_EQ(request.used, 123u);
}

TEST(PlotExamples, GuardsDrawNothingAndSolveNothing) {
  struct Row {
    std::string_view key;
    std::vector<std::pair<std::string, std::string>> inputs;
  };
  // Each row sets one input to zero: the voltage, the mass or the time. The same capabilities do
  // draw a plot from their worked examples, so an empty result here comes from the values and not
  // from the key.
  const std::vector<Row> rows = {
      {"capacitance_definition", {{"C", "2 uF"}, {"V", "0 V"}}},
      {"latent_heat_vaporization", {{"m", "0 kg"}, {"Lv", "2260000 J/kg"}}},
      {"velocity_time", {{"v0", "5 m/s"}, {"a", "2 m/s^2"}, {"t", "0 s"}}},
  };
  for (const Row& row : rows) {
    velk::SolvedCapability request = request_for(row.key, row.inputs);
    EXPECT_TRUE(plot_figures(request).empty()) << row.key;
    // request_for sets used after its own solve, so zero means that plot_figures gave up before
    // charging anything.
    EXPECT_EQ(request.used, 0u) << row.key;
  }
}

TEST(PlotExamples, CapabilitiesWithoutAPlotGetNone) {
  for (std::string_view key : {"rest_energy", "de_broglie", "long_wire_field", "uniform_motion"}) {
    velk::SolvedCapability request = example_request(key);
    // Without this an unsolved example could also yield no figures, and the empty result would say
    // nothing about the key.
    ASSERT_EQ(request.answer.outcome, "SOLVED") << key;
    EXPECT_TRUE(plot_figures(request).empty()) << key;
    EXPECT_EQ(request.used, 0u) << key;
  }
  // Ids are matched whole and by case.
  for (std::string_view key : {"Momentum", "momentum ", "momentu"}) {
    velk::SolvedCapability request = request_for("momentum", {{"m", "2 kg"}, {"v", "3 m/s"}});
    // The key is swapped after solving, so inputs and answer remain those of a valid momentum
    // request and only the lookup of the id can make the result empty.
    request.key = std::string(key);
    EXPECT_TRUE(plot_figures(request).empty()) << key;
  }
}

TEST(PlotExamples, RestEnergyAndDeBroglieGetNoDomainFigure) {
  for (std::string_view key : {"rest_energy", "de_broglie"}) {
    velk::SolvedCapability request = example_request(key);
    // draw_figures also gives figures that plot_figures does not, such as those of the wire, so
    // this asks more than the test before it.
    EXPECT_TRUE(draw_figures(request).empty()) << key;
  }
}

// The slugs of the figures entry's answer that the domain hook drew (generic ones are
// "velkr-..." or "...-live-...").
std::vector<std::string> domain_slugs(std::string_view request) {
  std::vector<std::string> out;
  velk::Result<velk::Json> figures = velk::parse_json(velk::figures_for(model(), request));
  // A reply that does not parse or is no array gives an empty list. Every row below expects at
  // least one slug, so such a reply still fails the comparison.
  if (!figures || !figures.value().is_array()) return out;
  for (const velk::Json& figure : figures.value().as_array()) {
    const std::string slug = figure["slug"].as_string();
    // Generic figures are dropped by a prefix or by an infix anywhere in the slug; the rest keep
    // the order of the reply.
    if (slug.rfind("velkr-", 0) == 0 || slug.find("-live-") != std::string::npos) continue;
    out.push_back(slug);
  }
  return out;
}

TEST(FiguresEntry, TheHookDrawsTheDomainFiguresFirst) {
  struct Row {
    std::string_view request;
    std::vector<std::string> slugs;
  };
  const std::vector<Row> rows = {
      {R"({"key":"long_wire_field","inputs":{"I":"5 A","r":"0.05 m"}})",
       {"long-wire-field-diagram", "long-wire-field-curve"}},
      {R"({"key":"momentum","inputs":{"m":"2 kg","v":"3 m/s"}})", {"momentum-field"}},
      {R"({"key":"kinetic_energy","inputs":{"m":"3 kg","v":"4 m/s"}})", {"kinetic-energy-bars", "kinetic-energy-field"}},
  };
  // Comparing whole vectors pins the number of domain figures and their order, through the JSON
  // entry instead of a direct call to the hook.
  for (const Row& row : rows) EXPECT_EQ(domain_slugs(row.request), row.slugs) << row.request;
}

}}  // namespace
}  // namespace corvel
