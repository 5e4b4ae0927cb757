/*
 * Exercises the helpers that figures are built from: axis titles and names, number and unit texts,
 * ticks and plot coordinates, label fitting, and the builders of curves, bars and heat maps. The
 * text tests read a request that holds just a model and a key, while the others start from a
 * solved one and edit its answer, inputs or solve count before the call. Builders that solve extra
 * points draw on that count, where used rises towards budget, so a test that checks it has to set
 * or know its starting value.
 */
#include "corvel/figs_common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "corvel/lib.h"
#include "plot_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The real model with one relation's symbol descriptions rewritten, for the title rules.
const velk::Model& described_model() {
  // Built once and kept for the whole run, because every request from described() holds a pointer
  // to it. The edits go to a copy, so the model other tests use keeps its own descriptions.
  static const velk::Model m = [] {
    velk::Model copy = model();
    for (velk::Relation& relation : copy.pack.relations) {
      if (relation.key != "electric_force_in_field") continue;
      for (velk::SymbolSpec& symbol : relation.symbols) {
        // With "F, " and " (N)" taking 7 of the 34 characters, 27 are left for the description.
        // "force on the charge in the" has 26 and fits, but adding " field" makes 32.
        if (symbol.name == "F") symbol.desc = "force on the charge in the field";
        if (symbol.name == "Ef") symbol.desc = "";
        // One word of 43 characters, so there is no word boundary to cut at within the room left.
        if (symbol.name == "q") symbol.desc = "electrostaticallyinteractingchargeofthebody";
      }
    }
    return copy;
  }();
  return m;
}

// Sets the model and key alone and runs no solve, so the answer and inputs stay empty. It suits
// helpers that look up names, meanings and units, not those that need values.
velk::SolvedCapability described(std::string_view key) {
  velk::SolvedCapability request;
  request.model = &described_model();
  request.key = std::string(key);
  return request;
}

TEST(FigsCommon, AxisTitlesKeepTo34CharactersAtAWord) {
  struct Row {
    std::string_view key;
    std::string_view symbol;
    std::string_view expected;
  };
  const Row rows[] = {
      // 39 characters: cut to "force on the charge in the", then "the" and "in" go.
      {"electric_force_in_field", "F", "F, force on the charge (N)"},
      // An empty description falls back to the kind in words.
      {"electric_force_in_field", "Ef", "Ef, electric field (N/C)"},
      // A first word longer than the room leaves the symbol and unit.
      {"electric_force_in_field", "q", "q (C)"},
      {"momentum", "p", "p, momentum (kg·m/s)"},
      // A dimensionless kind has no unit part.
      {"damping_ratio", "zeta", "zeta, damping ratio"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(axis_title(described(row.key), row.symbol), row.expected) << row.key << " " << row.symbol;
  }
}

TEST(FigsCommon, NamesAndMeaningsFallBack) {
  EXPECT_EQ(capability_name(described("momentum")), "Linear momentum");
  // With no name to show, the key itself is used with its underscores turned into spaces.
  EXPECT_EQ(capability_name(described("wave_speed_x")), "wave speed x");
  EXPECT_EQ(symbol_meaning(described("momentum"), "nope"), "nope");
  EXPECT_EQ(symbol_meaning(described("wave_speed_x"), "v"), "v");
  // The unit comes back in its plain typed form; turning it into "kg·m/s" is left to pretty_unit.
  EXPECT_EQ(symbol_unit(described("momentum"), "p"), "kg*m/s");
  EXPECT_EQ(symbol_unit(described("damping_ratio"), "zeta"), "");
  // An unknown symbol gives the same empty text as a dimensionless one, so a caller cannot tell
  // the two apart by the unit.
  EXPECT_EQ(symbol_unit(described("momentum"), "nope"), "");
}

TEST(FigsCommon, KnownValuesComeFromTheAnswerOrAProcedureInput) {
  velk::SolvedCapability request = request_for("momentum", {{"m", "2 kg"}, {"v", "3 m/s"}});
  EXPECT_EQ(known_value(request, "m"), 2.0);
  // Put at the front so that a search from the start meets the NaN first. The typed input of 3 m/s
  // must not stand in for it: the result is no value at all.
  request.answer.si.insert(request.answer.si.begin(), velk::SiValue{"v", kNaN});
  EXPECT_EQ(known_value(request, "v"), std::nullopt);

  velk::SolvedCapability state = request_for("uniform_acceleration_state", {{"u", "2 m/s"}, {"a", "3 m/s^2"}, {"t", "4 s"}});
  // With the answer's values gone, the inputs are the one source left.
  state.answer.si.clear();
  // Index 2 is t, by the order of the list above. The bare integer 3 replaces the text "4 s", so
  // this case reads a number for t and a text with a unit for u; v was never given and stays
  // unknown.
  state.inputs[2].second = velk::InputValue{std::int64_t{3}};
  EXPECT_EQ(known_value(state, "t"), 3.0);
  EXPECT_EQ(known_value(state, "u"), 2.0);
  EXPECT_EQ(known_value(state, "v"), std::nullopt);
}

TEST(FigsCommon, UnitAndQuantityTexts) {
  struct Row {
    std::string_view unit;
    std::string_view pretty;
  };
  // The exponent in "m^-4" stays as typed, sign included, rather than being half converted.
  const Row units[] = {{"kg*m^2", "kg·m²"}, {"s^-1", "s⁻¹"}, {"m^-4", "m^-4"}, {"m/s^2", "m/s²"}, {"m^3", "m³"}};
  for (const Row& row : units) EXPECT_EQ(pretty_unit(row.unit), row.pretty);

  EXPECT_EQ(quantity_text(3, "1"), velk::format_quantity(3, ""));
  EXPECT_EQ(quantity_text(0.002, "m^3"), "0.002 m³");
  EXPECT_EQ(quantity_text(2.5e-5, "m/s^2"), "2.5e-05 m/s²");
  // A plain unit takes an SI prefix, 0.02 A becoming 20 mA, whereas the compound and powered units
  // above keep their number as it is.
  EXPECT_EQ(quantity_text(0.02, "A"), "20 mA");
  EXPECT_EQ(tick_label(std::vector<double>{2, 0.5, 12345.6}), (std::vector<std::string>{"2", "0.5", "1.235e+04"}));
  // Never the C library's spelling: a broken number is one the figure filter catches.
  EXPECT_TRUE(velk::has_non_finite_text(quantity_text(kNaN, "m/s^2")));
}

TEST(FigsCommon, NiceTicksLieStrictlyInsideTheRange) {
  struct Row {
    double low;
    double high;
    std::vector<double> ticks;
  };
  // The ends of the range get no tick, so 0 to 10 in steps of 2 starts at 2 and stops at 8. An
  // empty, reversed, infinite or NaN range gives no ticks.
  const std::vector<Row> rows = {
      {0, 10, {2, 4, 6, 8}},
      {-1, 1, {-0.5, 0, 0.5}},
      {1.5, 13.5, {2, 4, 6, 8, 10, 12}},
      {5, 5, {}},
      {3, 1, {}},
      {0, kInf, {}},
      {kNaN, 1, {}},
  };
  for (const Row& row : rows) {
    const std::vector<double> ticks = nice_ticks(row.low, row.high);
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(ticks.size(), row.ticks.size()) << row.low << " " << row.high;
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], row.ticks[i], 1e-12);
  }
  // Compared exactly, because a rounding residue such as 1e-17 would pass the tolerance above and
  // still spoil the tick's label.
  EXPECT_EQ(nice_ticks(-1, 1)[1], 0.0);
  // A range far from zero whose step is lost in rounding ends instead of looping.
  EXPECT_LE(nice_ticks(1e20, 1e20 + 1e5).size(), 12u);
}

TEST(FigsCommon, PlotCoordinatesSpanThePlotArea) {
  const std::vector<double> samples = {2, 3, 4, 5};
  EXPECT_EQ(plot_x(samples, 4, 2), 96.0);
  EXPECT_EQ(plot_x(samples, 4, 5), 504.0);
  // SVG heights grow downwards, so the smallest sample lands on the larger coordinate, 278, and
  // the largest on 44.
  EXPECT_EQ(plot_y(samples, 4, 2), 278.0);
  EXPECT_EQ(plot_y(samples, 4, 5), 44.0);
  // With a count of 3 just the samples 2, 3 and 4 set the span, so 4 now lies on the right edge.
  EXPECT_EQ(plot_x(samples, 3, 4), 504.0);
}

TEST(FigsCommon, FitTextsMovesOverlongCentredLabelsInside) {
  struct Row {
    std::string_view in;
    std::string_view out;
  };
  // The rotated row needs the R"s( delimiter, because its text contains )" and would end a plain
  // raw string early. In the last row 490.5 + 0.5 * 7.6 * 8 = 520.9 passes 516, and the unclosed
  // tag at the end must come through unchanged.
  const Row rows[] = {
      // 480 + 0.5 * 7.6 * 12 = 525.6 > 516.
      {R"(<text class="t" x="480" y="9" text-anchor="middle">twelve chars</text>)",
       R"(<text class="t" x="516" y="9" text-anchor="end">twelve chars</text>)"},
      // 480 + 34.2 = 514.2 stays.
      {R"(<text x="480" y="9" text-anchor="middle">nine char</text>)",
       R"(<text x="480" y="9" text-anchor="middle">nine char</text>)"},
      {R"s(<text x="500" y="9" text-anchor="middle" transform="rotate(-90)">a long rotated label</text>)s",
       R"s(<text x="500" y="9" text-anchor="middle" transform="rotate(-90)">a long rotated label</text>)s"},
      {R"(<text x="500" y="9">a long start-anchored label</text>)", R"(<text x="500" y="9">a long start-anchored label</text>)"},
      {R"(<rect x="1"/><path d="M0,0"/>)", R"(<rect x="1"/><path d="M0,0"/>)"},
      {R"(<g><text x="490.5" text-anchor="middle">abcdefgh</text><text x="7">a</text></g><text x="9")",
       R"(<g><text x="516" text-anchor="end">abcdefgh</text><text x="7">a</text></g><text x="9")"},
  };
  for (const Row& row : rows) EXPECT_EQ(fit_texts_to_canvas(row.in), row.out);
}

TEST(FigsCommon, SolvePointsSolvesAnyCapabilityOnTheBudget) {
  velk::SolvedCapability request = request_for("momentum", {{"m", "2 kg"}, {"v", "3 m/s"}});
  // The request was solved for momentum, yet the point is solved for another capability: W = 2 *
  // 10 = 20. The solve is charged to this request.
  EXPECT_EQ(solve_points(request, "weight", {{"m", 2.0}, {"g", 10.0}}, "W"), 20.0);
  EXPECT_EQ(request.used, 1u);
  // A non-finite point is refused before any solve.
  EXPECT_EQ(solve_points(request, "weight", {{"m", kNaN}, {"g", 10.0}}, "W"), std::nullopt);
  EXPECT_EQ(request.used, 1u);
  // An output the solve does not give.
  EXPECT_EQ(solve_points(request, "weight", {{"m", 2.0}, {"g", 10.0}}, "p"), std::nullopt);
  // The solve ran before its output was looked up, so it counts although nothing came back.
  EXPECT_EQ(request.used, 2u);
  request.used = request.budget;
  EXPECT_EQ(solve_points(request, "weight", {{"m", 2.0}, {"g", 10.0}}, "W"), std::nullopt);
  // A spent budget refuses the point and leaves the count where it was.
  EXPECT_EQ(request.used, request.budget);
}

TEST(FigsCommon, FigureTailsDropWhatCannotBeDrawn) {
  velk::SolvedCapability request = request_for("momentum", {{"m", "2 kg"}, {"v", "3 m/s"}});
  std::vector<std::pair<double, double>> long_series;
  for (int i = 0; i < 41; ++i) long_series.emplace_back(i, i * i);
  // A curve needs two points, so "one" and "none" are dropped and "kept" alone is drawn. When no
  // series is left, as in the second call, there is no figure.
  std::optional<velk::Figure> figure =
      series_figure(request, "graph", "T", "C", {{"kept", long_series}, {"one", {{1, 1}}}, {"none", {}}}, "x", "y",
                    "h", velk::MarkedPoint{}, "", false);
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->slug, "momentum-graph");
  EXPECT_EQ(occurrences(figure->svg, "<path class=\"velkp-c"), 1u);
  EXPECT_FALSE(series_figure(request, "graph", "T", "C", {{"one", {{1, 1}}}, {"none", {}}}, "x", "y", "h",
                             velk::MarkedPoint{}, "", false));

  EXPECT_TRUE(bars_figure(request, "bars", "T", "C", {"a", "b"}, {1, 2}, {1}, "v", "h"));
  // A single bar has nothing to be compared with and gives no figure, and neither does a set
  // holding an infinite value.
  EXPECT_FALSE(bars_figure(request, "bars", "T", "C", {"a"}, {1}, {0}, "v", "h"));
  EXPECT_FALSE(bars_figure(request, "bars", "T", "C", {"a", "b"}, {2, kInf}, {0}, "v", "h"));
}

TEST(FigsCommon, HeatMapGridFollowsTheSolvesLeft) {
  struct Row {
    std::size_t left;
    std::string_view cells;  // empty: no map
  };
  // A grid is used only if every cell can be solved: 21 * 15 = 315, 15 * 11 = 165 and 11 * 9 = 99.
  // One solve fewer moves to the next smaller grid, and below 99 there is no map.
  const Row rows[] = {{400, "21 × 15"}, {315, "21 × 15"}, {314, "15 × 11"}, {165, "15 × 11"},
                      {164, "11 × 9"},  {99, "11 × 9"},   {98, ""}};
  for (const Row& row : rows) {
    // Made anew for each row, since drawing a map uses up solves.
    velk::SolvedCapability request = request_for("momentum", {{"m", "2 kg"}, {"v", "3 m/s"}});
    request.used = request.budget - row.left;
    const std::optional<velk::Figure> figure = heat_map(request, "m", "v", "p");
    if (row.cells.empty()) {
      EXPECT_FALSE(figure) << row.left;
      // Giving up must cost no solves.
      EXPECT_EQ(request.used, request.budget - row.left);
      continue;
    }
    ASSERT_TRUE(figure) << row.left;
    EXPECT_NE(figure->caption.find(std::string("each of the ") + std::string(row.cells) + " cells"), std::string::npos)
        << row.left;
  }
  // A negative value spans from 1.5 to 0.5 times it.
  velk::SolvedCapability negative = request_for("momentum", {{"m", "2 kg"}, {"v", "-2 m/s"}});
  // For v = -2 the ends are 1.5 * -2 = -3 and 0.5 * -2 = -1, which keeps the lower end first.
  const std::optional<velk::Figure> figure = heat_map(negative, "m", "v", "p");
  ASSERT_TRUE(figure);
  EXPECT_NE(figure->caption.find("from -3 m/s to -1 m/s"), std::string::npos) << figure->caption;
}

TEST(FigsCommon, CurveFamilyNeedsTheFamilyValue) {
  velk::SolvedCapability request = example_request("rc_charging");
  // remove_if only moves the kept values forward; erase then cuts the leftover tail, so no emf
  // entry remains in the answer.
  request.answer.si.erase(std::remove_if(request.answer.si.begin(), request.answer.si.end(),
                                         [](const velk::SiValue& v) { return v.symbol == "emf"; }),
                          request.answer.si.end());
  EXPECT_FALSE(curve_family(request, "t", "V", "emf"));
  // With 50 solves left the first curve gets all 41 points, the second 9, the third none.
  velk::SolvedCapability tight = example_request("rc_charging");
  tight.used = tight.budget - 50;
  const std::optional<velk::Figure> figure = curve_family(tight, "t", "V", "emf");
  ASSERT_TRUE(figure);
  // Nine points still make a curve, while the empty third series is dropped, which leaves two
  // paths.
  EXPECT_EQ(occurrences(figure->svg, "<path class=\"velkp-c"), 2u);
  EXPECT_NE(figure->caption.find("41 points per curve"), std::string::npos);
}

}}  // namespace
}  // namespace corvel
