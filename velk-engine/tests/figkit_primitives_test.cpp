/*
 * Checks the small drawing functions that append SVG elements to a canvas, along with two helpers
 * that shorten a label and thin out a list. Each drawing test starts from a fresh canvas, calls a
 * function and compares the text collected in the canvas body, usually in full. Coordinates are
 * written with one decimal, and the order of elements matters because later ones are painted over
 * earlier ones. Degenerate input is covered too: too few points, a zero-length part, empty labels
 * and values that are not finite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "velk/figkit.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

TEST(FigkitPrimitives, ElementForms) {
  // Fewer than two points make no line, so nothing is written. The dot's 2.25 becomes 2.2 because
  // ties go to the even digit. For a page direction the filled disc comes first so that it covers
  // what lies below, then the outline, then a dot or a cross whose arms reach 6 from the centre:
  // 10 - 6 = 4 and 10 + 6 = 16.
  const struct {
    void (*draw)(SvgCanvas&);
    const char* body;
  } rows[] = {
      {[](SvgCanvas& c) { svg_path_points(c, {{10, 20}, {30, 40}}); }, "<path class=\"velkp-k\" d=\"M10.0,20.0 L30.0,40.0\"/>"},
      {[](SvgCanvas& c) { svg_path_points(c, {{10, 20}}); }, ""},
      {[](SvgCanvas& c) { svg_path_points(c, {}); }, ""},
      {[](SvgCanvas& c) { svg_dot(c, 1, 2.25); }, "<circle class=\"velkp-kd\" cx=\"1.0\" cy=\"2.2\" r=\"3.2\"/>"},
      {[](SvgCanvas& c) { svg_dashed_line(c, 0, 1, 2, 3); },
       "<path class=\"velkp-c4\" stroke-dasharray=\"5 4\" d=\"M0.0,1.0 L2.0,3.0\"/>"},
      {[](SvgCanvas& c) { svg_ring_marker(c, 50); }, "<circle class=\"velkp-k\" cx=\"50.0\" cy=\"110.0\" r=\"4\"/>"},
      {[](SvgCanvas& c) { svg_page_direction(c, 10, 20, true); },
       "<circle class=\"velkp-ka\" cx=\"10.0\" cy=\"20.0\" r=\"11\"/><circle class=\"velkp-k\" cx=\"10.0\" cy=\"20.0\" "
       "r=\"11\"/><circle class=\"velkp-kd\" cx=\"10.0\" cy=\"20.0\" r=\"3.2\"/>"},
      {[](SvgCanvas& c) { svg_page_direction(c, 10, 20, false); },
       "<circle class=\"velkp-ka\" cx=\"10.0\" cy=\"20.0\" r=\"11\"/><circle class=\"velkp-k\" cx=\"10.0\" cy=\"20.0\" "
       "r=\"11\"/><path class=\"velkp-k\" d=\"M4.0,14.0 L16.0,26.0\"/><path class=\"velkp-k\" d=\"M4.0,26.0 L16.0,14.0\"/>"},
      {[](SvgCanvas& c) { svg_raw(c, "<g/>"); }, "<g/>"},
  };
  for (const auto& row : rows) {
    SvgCanvas canvas;
    row.draw(canvas);
    EXPECT_EQ(canvas.body, row.body);
  }
}

TEST(FigkitPrimitives, ResistorPeaks) {
  SvgCanvas canvas;
  svg_resistor(canvas, 100, 100, 300, 100);
  EXPECT_EQ(canvas.body,
            "<path class=\"velkp-k\" d=\"M100.0,100.0 L176.0,100.0\"/>"
            "<path class=\"velkp-k\" d=\"M224.0,100.0 L300.0,100.0\"/>"
            "<path class=\"velkp-k\" d=\"M176.0,100.0 L180.0,108.0 L188.0,92.0 L196.0,108.0 L204.0,92.0 L212.0,108.0 "
            "L220.0,92.0 L224.0,100.0\"/>");
  SvgCanvas degenerate;
  // Both ends coincide, so the line has no direction to normalise; a division by its zero length
  // would put NaN into the path. All three paths are still written, counted by their opening
  // brackets.
  svg_resistor(degenerate, 5, 5, 5, 5);
  EXPECT_EQ(degenerate.body.find("NaN"), std::string::npos);
  EXPECT_EQ(std::count(degenerate.body.begin(), degenerate.body.end(), '<'), 3);
}

TEST(FigkitPrimitives, CapacitorGlyph) {
  SvgCanvas canvas;
  // With its default placement the glyph is centred on x 150: two plates 30 wide and 10 apart,
  // each with a lead 20 long.
  svg_capacitor_glyph(canvas);
  EXPECT_EQ(canvas.body,
            "<path class=\"velkp-k\" d=\"M150.0,30.0 L150.0,50.0\"/><path class=\"velkp-k\" d=\"M150.0,60.0 L150.0,80.0\"/>"
            "<path class=\"velkp-k\" d=\"M135.0,50.0 L165.0,50.0\"/><path class=\"velkp-k\" d=\"M135.0,60.0 L165.0,60.0\"/>");
}

TEST(FigkitPrimitives, ValueTextStaysInside) {
  // Text is moved so that it stays 4 from the left and right edges: one ending at 520 goes back to
  // 516, while one ending at 515 is left alone. The centred ten-letter label at 10 shifts to 40 to
  // bring its estimated left edge inside. When a label is wider than the canvas, the left margin
  // wins. Vertically, y is held between 14 and the height less 4.
  const struct {
    double x, y;
    const char* anchor;
    const char* css;
    std::string label;
    double height;
    const char* x_text;
    const char* y_text;
  } rows[] = {
      {10, 50, "middle", "velkp-lt", "abcdefghij", 340, "40.0", "50.0"},
      {515, 50, "end", "velkp-vt", "abcde", 340, "515.0", "50.0"},
      {520, 50, "end", "velkp-vt", "abcde", 340, "516.0", "50.0"},
      {100, 3, "start", "velkp-lt", "a", 340, "100.0", "14.0"},
      {100, 500, "start", "velkp-lt", "a", 340, "100.0", "336.0"},
      {0, 50, "start", "velkp-lt", std::string(100, 'w'), 340, "4.0", "50.0"},
      {100, 50, "start", "velkp-lt", "a", 10, "100.0", "6.0"},  // too low a canvas: the bottom bound wins
  };
  for (const auto& row : rows) {
    SvgCanvas canvas{"", 520, row.height};
    svg_value_text(canvas, row.x, row.y, row.anchor, row.css, row.label);
    const std::string expected = std::string("<text class=\"") + row.css + "\" x=\"" + row.x_text + "\" y=\"" +
                                 row.y_text + "\" text-anchor=\"" + row.anchor + "\">";
    // Only the opening tag is compared; the label after it is not part of this check.
    EXPECT_TRUE(canvas.body.starts_with(expected)) << canvas.body;
  }
  SvgCanvas empty;
  svg_value_text(empty, 1, 1, "start", "velkp-lt", "");
  EXPECT_EQ(empty.body, "");
  SvgCanvas pair;
  // The name goes 3 above the given y and the value 13 below it, so 50 gives 47 and 63. The value
  // is escaped on the way.
  svg_value_label(pair, 100, 50, "start", "v", "4 < 5");
  EXPECT_EQ(pair.body,
            "<text class=\"velkp-lt\" x=\"100.0\" y=\"47.0\" text-anchor=\"start\">v</text>"
            "<text class=\"velkp-vt\" x=\"100.0\" y=\"63.0\" text-anchor=\"start\">4 &lt; 5</text>");
}

TEST(FigkitPrimitives, NonFiniteCoordinatesAreSpeltForTheFilter) {
  SvgCanvas canvas;
  // Drawing neither drops nor replaces bad coordinates. They are written as NaN, inf and -inf,
  // directly after the command letter for the first in a pair, and has_non_finite_text has to
  // recognise them in that form.
  svg_path_points(canvas, {{NAN, 1}, {HUGE_VAL, -HUGE_VAL}});
  EXPECT_EQ(canvas.body, "<path class=\"velkp-k\" d=\"MNaN,1.0 Linf,-inf\"/>");
  EXPECT_TRUE(has_non_finite_text(canvas.body));
}

TEST(FigkitPrimitives, EllipsizeAndResample) {
  // This keeps the end of the text, unlike truncate_chars, and uses two dots that count towards
  // the limit: 6 leaves room for the last four letters. Lengths are in characters, so the two-byte
  // letter is never split.
  EXPECT_EQ(ellipsize("abcdefghij", 6), "..ghij");
  EXPECT_EQ(ellipsize("abc", 6), "abc");
  EXPECT_EQ(ellipsize("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3), "..\xC3\xA9");
  std::vector<double> items;
  for (int i = 0; i <= 20; ++i) items.push_back(i);
  // Picks evenly spaced items and keeps both ends: 21 items cut to 5 give indexes 0, 5, 10, 15 and
  // 20.
  EXPECT_EQ(resample(items, 5), (std::vector<double>{0, 5, 10, 15, 20}));
  // A list already shorter than the target comes back unchanged; no items are made up to fill it.
  EXPECT_EQ(resample({1, 2}, 5), (std::vector<double>{1, 2}));
}

}}  // namespace
}  // namespace velk
