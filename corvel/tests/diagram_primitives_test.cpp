// The diagrams' drawing primitives write fixed SVG texts: exact elements for known inputs, and
// the counts of strokes, points and marks that their loops produce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures_draw/draw_primitives.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

// Calls the drawing primitives on an empty canvas and compares the SVG text they append to its
// body, whole where the form is short and by counts or fragments where a loop writes many strokes.
// Because the primitives append, a test makes a new canvas or clears the body before it compares
// whole text. Coordinates are written with one decimal and y grows downward, so an arrow that
// points up ends at a smaller y. The wave and loop helpers return points instead of text and are
// checked as numbers.
std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  // The search resumes after the whole match, so overlapping matches count once. The piece must
  // not be empty, as its length is the step forward.
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

SvgCanvas canvas() { return SvgCanvas{{}, 520.0, 300.0}; }

TEST(DiagramPrimitives, ArrowsWriteShaftAndHeadInTheStrokesFamily) {
  struct Row {
    double x1, y1, x2, y2;
    const char* stroke;
    const char* svg;
  };
  // The head takes the last 9 units and is 10 wide: for 0 to 20 the shaft ends at 11 and the base
  // corners lie at ±5. Arrows 0.5 and 1 long write nothing at all.
  const std::vector<Row> rows = {
      {0, 0, 20, 0, "velkp-c",
       R"(<path class="velkp-c" d="M0.0,0.0 L11.0,0.0"/><path class="velkp-d" d="M20.0,0.0 L11.0,5.0 L11.0,-5.0 Z"/>)"},
      {0, 0, 0, -20, "velkp-c3",
       R"(<path class="velkp-c3" d="M0.0,0.0 L0.0,-11.0"/><path class="velkp-d3" d="M0.0,-20.0 L5.0,-11.0 L-5.0,-11.0 Z"/>)"},
      {100, 100, 100, 100.5, "velkp-c", ""},
      {0, 0, 1, 0, "velkp-c2", ""},
  };
  for (const Row& row : rows) {
    SvgCanvas c = canvas();
    draw_arrow(c, row.x1, row.y1, row.x2, row.y2, row.stroke);
    EXPECT_EQ(c.body, row.svg) << row.stroke << " to " << row.x2 << "," << row.y2;
  }
  // These two strokes have no head class of their own, and both get velkp-kd.
  for (const char* other : {"velkp-k", "velkp-lt"}) {
    SvgCanvas c = canvas();
    draw_arrow(c, 0, 0, 50, 0, other);
    EXPECT_NE(c.body.find(R"(<path class="velkp-kd" d="M50.0,0.0)"), std::string::npos) << other;
  }
}

TEST(DiagramPrimitives, ArrowLabelsSitBesideTheTip) {
  // Vertical arrows put the label 10 to the right of the tip, 4 above it going up and 14 below it
  // going down. Horizontal ones put it 8 past the tip and 8 up, anchored at its end when the arrow
  // points left so that the text runs away from the shaft.
  struct Row {
    double x2, y2;
    const char* text;  // the label element written after the arrow
  };
  // Tails at (200, 150); the canvas is 520 x 300.
  const std::vector<Row> rows = {
      {200, 100, R"(<text class="velkp-vt" x="210.0" y="96.0" text-anchor="start">F</text>)"},
      {200, 200, R"(<text class="velkp-vt" x="210.0" y="214.0" text-anchor="start">F</text>)"},
      {120, 150, R"(<text class="velkp-vt" x="112.0" y="142.0" text-anchor="end">F</text>)"},
      {280, 150, R"(<text class="velkp-vt" x="288.0" y="142.0" text-anchor="start">F</text>)"},
  };
  for (const Row& row : rows) {
    SvgCanvas c = canvas();
    draw_labelled_arrow(c, 200, 150, row.x2, row.y2, "velkp-c", "F");
    EXPECT_NE(c.body.find(row.text), std::string::npos) << c.body;
  }
  // A zero-length arrow loses its path but keeps its label, so a force of 0 N is still named.
  SvgCanvas short_one = canvas();
  draw_labelled_arrow(short_one, 200, 150, 200, 150, "velkp-c", "N = 0 N");
  EXPECT_EQ(short_one.body.find("<path"), std::string::npos);
  EXPECT_NE(short_one.body.find(">N = 0 N</text>"), std::string::npos);
  SvgCanvas empty = canvas();
  draw_labelled_arrow(empty, 0, 0, 50, 0, "velkp-c2", "");
  EXPECT_EQ(count_of(empty.body, "<text"), 0u);
}

TEST(DiagramPrimitives, BodiesAndPathsHaveTheirFixedForms) {
  SvgCanvas c = canvas();
  draw_dot(c, 10, 20, 7);
  EXPECT_EQ(
      c.body,
      R"(<circle class="velkp-ka" cx="10.0" cy="20.0" r="7.0"/><circle class="velkp-k" cx="10.0" cy="20.0" r="7.0"/>)");
  c.body.clear();
  draw_block(c, 1, 2, 3, 4);
  EXPECT_EQ(c.body, R"(<rect class="velkp-ka" x="1.0" y="2.0" width="3.0" height="4.0"/>)"
                    R"(<rect class="velkp-k" x="1.0" y="2.0" width="3.0" height="4.0"/>)");
  c.body.clear();
  draw_ellipse(c, 200, 220, 40, 40, "velkp-c3");
  EXPECT_EQ(c.body, R"(<ellipse class="velkp-c3" cx="200.0" cy="220.0" rx="40.0" ry="40.0"/>)");
  c.body.clear();
  draw_polyline(c, {{10, 20}, {30, 20}}, "velkp-c");
  draw_polyline(c, {{10, 20}, {30, 20}}, "velkp-c4", true);
  // A single point makes no line, so this call adds nothing, and neither does the polygon of two
  // points below.
  draw_polyline(c, {{10, 20}}, "velkp-c");
  EXPECT_EQ(c.body, R"(<path class="velkp-c" d="M10.0,20.0 L30.0,20.0"/>)"
                    R"(<path class="velkp-c4" stroke-dasharray="5 4" d="M10.0,20.0 L30.0,20.0"/>)");
  c.body.clear();
  draw_polygon(c, {{10, 20}, {30, 20}, {20, 5}}, "velkp-s");
  draw_polygon(c, {{10, 20}, {30, 20}}, "velkp-s");
  EXPECT_EQ(c.body, R"(<path class="velkp-s" d="M10.0,20.0 L30.0,20.0 L20.0,5.0 Z"/>)");
}

TEST(DiagramPrimitives, HatchingDrawsOneStrokeEveryNineUnits) {
  SvgCanvas c = canvas();
  draw_hatching(c, 30, 490, 200);
  EXPECT_EQ(c.body.rfind(R"(<path class="velkp-k" d="M30.0,200.0 L490.0,200.0"/>)", 0), 0u);
  const std::size_t strokes = c.body.find("stroke-width=\"1\" d=\"");
  ASSERT_NE(strokes, std::string::npos);
  // Cutting the body here leaves out the baseline's own M. Strokes start at 34 and step by 9 up to
  // 490, so the last is 34 + 50 x 9 = 484, the 51st.
  const std::string path = c.body.substr(strokes);
  EXPECT_EQ(count_of(path, "M"), 51u);
  EXPECT_NE(path.find("d=\"M34.0,200.0 L27.0,208.0 M43.0,200.0"), std::string::npos);
  EXPECT_NE(path.find("M484.0,200.0 L477.0,208.0\"/>"), std::string::npos);

  // The first stroke would start at 104, past the end at 103, so the path is written with empty
  // data.
  SvgCanvas narrow = canvas();
  draw_hatching(narrow, 100, 103, 50);
  EXPECT_EQ(narrow.body, R"(<path class="velkp-k" d="M100.0,50.0 L103.0,50.0"/>)"
                         R"(<path class="velkp-c4" stroke-width="1" d=""/>)");
}

TEST(DiagramPrimitives, SpringsHaveTwoPointsPerHalfCoilAndShortLeads) {
  struct Row {
    int coils;
    double length;
    std::size_t points;
    const char* lead_end;  // the second point of the path
  };
  // The counts fit 2 x coils + 4 with at least 2 coils: 7 gives 18, and 1 gives 8 just as 2 does.
  // The lead does not grow in proportion, being 8 for a length of 100 but 14 for 400.
  const std::vector<Row> rows = {
      {1, 100, 8, "M0.0,0.0 L8.0,0.0 "},
      {2, 100, 8, "M0.0,0.0 L8.0,0.0 "},
      {7, 400, 18, "M0.0,0.0 L14.0,0.0 "},
  };
  for (const Row& row : rows) {
    SvgCanvas c = canvas();
    spring_zigzag(c, 0, 0, row.length, 0, row.coils, 10);
    EXPECT_EQ(count_of(c.body, " L") + 1, row.points) << row.coils;
    EXPECT_NE(c.body.find(row.lead_end), std::string::npos) << c.body;
  }
}

TEST(DiagramPrimitives, FieldMarksCoverTheRectangleOnAFortyUnitGrid) {
  SvgCanvas into = canvas();
  // The grid includes an edge it lands on: x = 40, 80, 120 and y = 40, 80, since 120 would pass
  // 100, which makes 3 x 2 = 6 marks.
  draw_field_marks(into, 40, 40, 120, 100, true);
  EXPECT_EQ(count_of(into.body, "<path class=\"velkp-c4\""), 6u);
  EXPECT_EQ(into.body.rfind(R"(<path class="velkp-c4" d="M36.0,36.0 L44.0,44.0 M36.0,44.0 L44.0,36.0"/>)", 0), 0u);
  SvgCanvas out = canvas();
  draw_field_marks(out, 40, 40, 120, 100, false);
  EXPECT_EQ(count_of(out.body, "<circle class=\"velkp-d4\""), 6u);
  EXPECT_NE(out.body.find(R"(<circle class="velkp-d4" cx="120.0" cy="80.0" r="2.2"/>)"), std::string::npos);
  SvgCanvas empty = canvas();
  draw_field_marks(empty, 120, 40, 40, 100, true);
  EXPECT_EQ(empty.body, "");
}

TEST(DiagramPrimitives, ArcsHaveTwentyFivePoints) {
  SvgCanvas c = canvas();
  angle_arc_points(c, 100, 100, 30, 0, 1.5707963267948966, "velkp-c4");
  // The first point is written with M, so 25 points show as 24 L commands. Angles turn
  // counter-clockwise on screen, so 90° ends above the centre at (100, 70).
  EXPECT_EQ(count_of(c.body, " L"), 24u);
  EXPECT_EQ(c.body.rfind(R"(<path class="velkp-c4" d="M130.0,100.0 )", 0), 0u);
  EXPECT_NE(c.body.find(" L100.0,70.0\"/>"), std::string::npos);
}

TEST(DiagramPrimitives, WaveAndReturnLoopPoints) {
  const std::vector<SvgPoint> wave = wave_points(2.0, 80.0, 0.0, 0, 200);
  ASSERT_EQ(wave.size(), 201u);
  EXPECT_DOUBLE_EQ(wave.front().x, 60.0);
  EXPECT_DOUBLE_EQ(wave.back().x, 460.0);
  EXPECT_NEAR(wave[20].y, 100.0, 1e-9);  // a quarter wavelength in: the crest
  // Index 15 is the middle of 31 points, where one loop reaches y = 275 and the other y = 25,
  // equally far from 150.
  const std::vector<SvgPoint> below = return_loop_points(false, 0, 30);
  const std::vector<SvgPoint> above = return_loop_points(true, 0, 30);
  ASSERT_EQ(below.size(), 31u);
  EXPECT_NEAR(below.front().x, 70.0, 1e-9);
  EXPECT_NEAR(below.front().y, 225.0, 1e-9);
  EXPECT_NEAR(below[15].y, 275.0, 1e-9);
  EXPECT_NEAR(above[15].y, 25.0, 1e-9);
  EXPECT_NEAR(above.back().x, 450.0, 1e-9);
}

}}  // namespace
}  // namespace corvel
