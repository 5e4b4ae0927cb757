// Field diagrams and energy flows: directions by the signs of the values, the drawing's words
// matching its marks, variant re-solves, and the widths of the flows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using testing::contains;
using testing::count_of;
using testing::InputTexts;
using testing::solved_request;

// Solves small problems from written inputs, draws them, and looks for literal pieces of SVG and
// caption text. Most tests hand a list of cases to check, which solves, draws and searches each in
// turn; the others run their own loops because they also compare re-solve counts or titles. The
// pieces hold exact coordinates, so a moved layout fails here as well as a wrong direction. SVG's
// y grows downwards, so an arrow whose y falls points up the page.
struct Case {
  const char* key;
  InputTexts inputs;
  std::vector<const char*> in_svg;
  // Pieces that would show the opposite or a surplus mark, such as dots where the field should be
  // crosses. An empty list checks nothing.
  std::vector<const char*> not_in_svg;
  std::vector<const char*> in_caption;
};

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this function, so the
// later cases of the same call are skipped, while the calling test carries on.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Not const, since drawing counts its re-solves in the request's used field.
    velk::SolvedCapability request = solved_request(c.key, c.inputs);
    ASSERT_EQ(request.answer.outcome, "SOLVED") << c.key << ": " << request.answer.message;
    const std::vector<velk::Figure> figures = diagram_figures(request);
    // Each case must give exactly one figure; this also guards the figures[0] reads below.
    ASSERT_EQ(figures.size(), 1u) << c.key;
    for (const char* piece : c.in_svg) EXPECT_TRUE(contains(figures[0].svg, piece)) << c.key << ": " << piece;
    for (const char* piece : c.not_in_svg) EXPECT_FALSE(contains(figures[0].svg, piece)) << c.key << ": " << piece;
    for (const char* piece : c.in_caption) {
      EXPECT_TRUE(contains(figures[0].caption, piece)) << c.key << ": " << piece << "\n" << figures[0].caption;
    }
  }
}

TEST(ElectricDiagrams, ForcesAndFieldLinesFollowTheSigns) {
  // For q = -2 uC in 1000 N/C the force is -2 mN: the arrow runs left from x = 204 to 103 and its
  // label gives the size, 2 mN, while the caption keeps the sign. The second case has a force of
  // 60 mN, yet its arrow is also 101 units long, so length does not compare forces between
  // figures. The potential rings of 25, 50 and 100 units stand for 250 mm, 500 mm and 1 m, where
  // the potential halves with each doubling of distance.
  check({
      {"electric_force_in_field",
       {{"q", "-2 uC"}, {"Ef", "1000 N/C"}},
       {R"(<path class="velkp-c" d="M204.0,150.0 L103.0,150.0"/>)",
        R"(x="86.0" y="142.0" text-anchor="end">F = 2 mN</text>)", R"(y="155.0" text-anchor="middle">-</text>)"},
       {},
       {"F = q E = -2 mN."}},
      {"electric_force_in_field",
       {{"q", "2 uC"}, {"Ef", "30000 N/C"}},
       {R"(<path class="velkp-c" d="M236.0,150.0 L337.0,150.0"/>)"},
       {},
       {}},
      {"point_charge_field",
       {{"Q", "-2 uC"}, {"r", "0.3 m"}},
       {R"(<path class="velkp-c4" d="M350.0,220.0 L)"},
       {R"(<path class="velkp-c4" d="M218.0,220.0 L)"},
       {}},
      {"point_charge_potential",
       {{"Q", "3 nC"}, {"r", "0.5 m"}},
       {R"(rx="25.0" ry="25.0")", R"(rx="50.0" ry="50.0")", R"(rx="100.0" ry="100.0")",
        "<g transform=\"translate(0,224)\">"},
       {},
       {"Marked: 107.9 V at 250 mm, 53.93 V at 500 mm, 26.96 V at 1 m."}},
      {"uniform_field_potential",
       {{"Ef", "5000 V/m"}, {"d", "0.02 m"}},
       {R"(x="170.0" y="290.0" text-anchor="middle">25 V</text>)", R"(<rect class="velkp-b" x="70" y="50")"},
       {},
       {"V = E d = 100 V."}},
  });
}

// The counts are exact, not upper limits: adding or dropping a variant in one of these drawings
// changes its row. Zero means the figure is drawn from the answer alone.
TEST(ElectricDiagrams, VariantsSpendTheirResolves) {
  struct Row {
    const char* key;
    InputTexts inputs;
    std::size_t resolves;
  };
  const std::vector<Row> rows = {
      {"electric_force_in_field", {{"q", "2 uC"}, {"Ef", "30000 N/C"}}, 0},
      {"point_charge_field", {{"Q", "2 uC"}, {"r", "0.3 m"}}, 3},
      {"point_charge_potential", {{"Q", "3 nC"}, {"r", "0.5 m"}}, 37},
      {"uniform_field_potential", {{"Ef", "5000 V/m"}, {"d", "0.02 m"}}, 3},
      {"loop_center_field", {{"I", "2 A"}, {"r", "0.1 m"}}, 3},
      {"solenoid_field", {{"nt", "2000 m^-1"}, {"I", "1.5 A"}}, 0},
  };
  for (const Row& row : rows) {
    velk::SolvedCapability request = solved_request(row.key, row.inputs);
    EXPECT_EQ(diagram_figures(request).size(), 1u) << row.key;
    EXPECT_EQ(request.used, row.resolves) << row.key;
  }
}

TEST(MagneticDiagrams, TheWordsNameTheDirectionTheMarksShow) {
  // A negative input turns the direction, and the words then give the size without its sign: B =
  // -0.8 T reads "800 mT out of the page", and the force arrow runs down from y = 214 to 301
  // instead of up from 186 to 99. A negative current in the wire likewise points the force down,
  // and in the loop it reads as clockwise. Circles of class velkp-d4 are the dots of a field out
  // of the page; the first charge case has its field into the page, so it must have none.
  check({
      {"solenoid_field",
       {{"nt", "2000 m^-1"}, {"I", "1.5 A"}},
       {R"(<ellipse class="velkp-k" cx="110.0" cy="150.0" rx="7.0" ry="60.0"/>)",
        R"(<ellipse class="velkp-k" cx="396.0" cy="150.0" rx="7.0" ry="60.0"/>)",
        R"(<path class="velkp-c4" stroke-dasharray="5 4" d="M70.0,75.0 L)"},
       {R"(cx="418.0")"},
       {"Marked: the field inside the model returns, B = 3.77 mT."}},
      {"magnetic_force_charge",
       {{"q", "5 uC"}, {"v", "200 m/s"}, {"B", "0.8 T"}, {"theta", "30 deg"}},
       {R"(<path class="velkp-c" d="M200.0,186.0 L200.0,99.0"/>)", ">B = 800 mT into the page, θ = 30°</text>",
        R"(<path class="velkp-c4" d="M56.0,66.0 L64.0,74.0)"},
       {R"(<circle class="velkp-d4")"},
       {"magnetic field B = 800 mT into the page, at 30°"}},
      {"magnetic_force_charge",
       {{"q", "5 uC"}, {"v", "200 m/s"}, {"B", "-0.8 T"}, {"theta", "90 deg"}},
       {R"(<path class="velkp-c" d="M200.0,214.0 L200.0,301.0"/>)", ">B = 800 mT out of the page, θ = 90°</text>",
        R"(<circle class="velkp-d4")"},
       {},
       {"magnetic field B = 800 mT out of the page, at 90°"}},
      {"magnetic_force_wire",
       {{"I", "-6 A"}, {"L", "0.3 m"}, {"B", "0.5 T"}, {"theta", "90 deg"}},
       {R"(<path class="velkp-c" d="M260.0,200.0 L260.0,301.0"/>)", ">B = 500 mT into the page, θ = 90°</text>"},
       {},
       {"uniform field B = 500 mT into the page"}},
      {"motional_emf",
       {{"B", "-0.2 T"}, {"l", "0.5 m"}, {"v", "4 m/s"}},
       {R"(<circle class="velkp-d4")", "B = 200 mT out of the page: ε = B l v = "},
       {},
       {"uniform field B = 200 mT out of the page;"}},
      {"loop_center_field",
       {{"I", "-2 A"}, {"r", "0.1 m"}},
       {">I = 2 A clockwise: B at the centre into the page</text>",
        R"(<path class="velkp-k" d="M194.0,214.0 L206.0,226.0"/>)", R"(rx="40.0" ry="40.0")",
        R"(rx="160.0" ry="160.0")"},
       {},
       {"each carrying I = 2 A clockwise: the field at the centre points into the page."}},
      {"loop_center_field",
       {{"I", "2 A"}, {"r", "0.1 m"}},
       {">I = 2 A anticlockwise: B at the centre out of the page</text>"},
       {},
       {"points out of the page."}},
      {"angular_momentum_point_mass",
       {{"m", "0.2 kg"}, {"v", "-3 m/s"}, {"r", "0.8 m"}},
       {"kg·m²/s, into the page</text>", R"(<path class="velkp-k" d="M174.0,244.0 L186.0,256.0"/>)"},
       {},
       {"its angular momentum points into the page (right-hand rule, the cross at the centre)"}},
  });
}

TEST(MagneticDiagrams, ACyclotronPathCurvesTheWayTheForcePushes) {
  struct Row {
    InputTexts inputs;
    // The centre at x = 352.5 with a radius of 27.5 puts the circle's right edge at x = 380, so
    // the path bends to the left of that point.
    const char* first_circle;  // the slowest path's circle
    const char* mark;
    const char* heading;
  };
  const std::vector<Row> rows = {
      // The model takes charge and field as sizes: a field into the page, and q v × B points
      // left of an upward velocity (the paths once curved left under dots, out of the page).
      {{{"m", "1.67e-27 kg"}, {"q", "1.6e-19 C"}, {"v", "2e6 m/s"}, {"B", "0.4 T"}},
       R"(<ellipse class="velkp-c3" cx="352.5" cy="200.0" rx="27.5")",
       R"(<path class="velkp-c4" d="M36.0,106.0)",
       ">B = 400 mT into the page</text>"},
  };
  for (const Row& row : rows) {
    velk::SolvedCapability request = solved_request("cyclotron_radius", row.inputs);
    ASSERT_EQ(request.answer.outcome, "SOLVED") << request.answer.message;
    const std::vector<velk::Figure> figures = diagram_figures(request);
    ASSERT_EQ(figures.size(), 1u);
    // One solved request is charged three further solves for the paths in its single figure.
    EXPECT_EQ(request.used, 3u);
    EXPECT_TRUE(contains(figures[0].svg, row.first_circle)) << figures[0].svg;
    EXPECT_TRUE(contains(figures[0].svg, row.mark));
    EXPECT_TRUE(contains(figures[0].svg, row.heading));
  }
}

TEST(EnergyFlows, BandsAreDrawnToOneScale) {
  // The largest flow is 70 units wide and the others follow in proportion. In the engine 1000 J
  // spans x = 225 to 295; 600 J takes 42 units, starting 21 left of the axis at 260; 400 J takes
  // 28, its upper edge 14 above the tip at y = 188. In the refrigerator the 400 J rejected takes
  // the full width, and the work band starts at x = 470, where the engine's ends. The heat pump's
  // 0 J band still starts at x = 258, so a zero flow keeps a thin band.
  check({
      {"engine_energy_balance",
       {{"Qh", "1000 J"}, {"Qc", "600 J"}},
       {R"(<path class="velkp-s" d="M225.0,52.0 L225.0,150.0 L215.0,150.0 L260.0,168.0 L305.0,150.0 L295.0,150.0 L295.0,52.0 Z"/>)",
        R"(<path class="velkp-s3" d="M239.0,208.0)",
        R"(<path class="velkp-s2" d="M322,174.0 L440,174.0 L440,166.0 L470,188)",
        R"(x="400.0" y="160.0" text-anchor="middle">W = 400 J</text>)", ">efficiency W/Qh = 0.4</text>",
        ">hot reservoir</text>", ">engine</text>"},
       {},
       {"W = Qh - Qc = 400 J, and the efficiency W/Qh = 0.4 from its efficiency formula."}},
      {"cop_refrigerator",
       {{"Qc", "300 J"}, {"W", "100 J"}},
       {R"(<path class="velkp-s" d="M225.0,168.0 L225.0,70.0)", ">room (hot)</text>", ">cold space</text>",
        ">COP = Qc/W = 3</text>", R"(<path class="velkp-s2" d="M470,)"},
       {},
       {"it rejects Qh = Qc + W = 400 J (derived) to the room"}},
      {"cop_heat_pump",
       {{"Qh", "1000 J"}, {"W", "1000 J"}},
       {R"(<path class="velkp-s3" d="M258.0,326.0)", ">house (hot)</text>", ">outdoors (cold)</text>"},
       {},
       {"it draws Qc = Qh - W = 0 J (derived) from outdoors"}},
  });
}

TEST(EnergyFlows, TitlesNameTheDeviceAndAPumpCannotMakeHeat) {
  struct Row {
    const char* key;
    InputTexts inputs;
    const char* title;
  };
  const std::vector<Row> rows = {
      {"engine_energy_balance", {{"Qh", "1000 J"}, {"Qc", "600 J"}}, "Energy flow through an engine"},
      {"cop_refrigerator", {{"Qc", "300 J"}, {"W", "100 J"}}, "Energy flow through a refrigerator"},
      {"cop_heat_pump", {{"Qh", "4000 J"}, {"W", "1000 J"}}, "Energy flow through a heat pump"},
  };
  for (const Row& row : rows) {
    velk::SolvedCapability request = solved_request(row.key, row.inputs);
    const std::vector<velk::Figure> figures = diagram_figures(request);
    ASSERT_EQ(figures.size(), 1u) << row.key;
    EXPECT_EQ(figures[0].title, row.title);
    // The title must also stand inside the SVG itself, not only in the figure's title field.
    EXPECT_TRUE(contains(figures[0].svg, std::string(">") + row.title + "</title>"));
  }
  // With W = 1500 J against Qh = 1000 J, the heat drawn from outdoors would be -500 J. The formula
  // still solves, so the request is SOLVED, but no figure is drawn; W equal to Qh, as in the test
  // above, is still drawn.
  velk::SolvedCapability more_work = solved_request("cop_heat_pump", {{"Qh", "1000 J"}, {"W", "1500 J"}});
  ASSERT_EQ(more_work.answer.outcome, "SOLVED") << more_work.answer.message;
  EXPECT_TRUE(diagram_figures(more_work).empty());
}

}}  // namespace
}  // namespace corvel
