// Text layout in an off-screen toolkit context with the window fonts at two pixels per point,
// so that a mix-up of points and pixels shows.
#include "ui/text_layout.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "window_fonts_fixture.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Checks how text runs become rows of placed pieces, and how those pieces become painted glyph
// corners, against numbers taken straight from the toolkit's fonts. Most tests lay text out, join
// the pieces of each row back into a string, and compare the row texts, widths and baselines with
// widths measured apart from the layout code. The painting tests go on to read vertices back from
// a draw list. One font context serves the whole fixture suite, while the last test builds its own
// without the window fonts.
constexpr float kScale = 2.0f;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

class TextLayoutTest : public WindowFontsTest {
 protected:
  static void SetUpTestSuite() { start_context(kScale); }
  void SetUp() override {
    // The base step comes first because it makes the suite's context current, and GetIO below
    // reads the current context. NewFrame then needs the display size and a positive time step, as
    // there is no window to supply them.
    WindowFontsTest::SetUp();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1000, 800);
    io.DeltaTime = 1.0f / 60.0f;
  }

  // The vertices that painting the layout at (x, y) adds to a draw list.
  static std::vector<ImDrawVert> painted(const TextLayout& layout, float x, float y) {
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    // The foreground list may already hold vertices, so only those from this index on belong to
    // the layout. They are copied out because the list is reused by the next frame.
    const int first = list.VtxBuffer.Size;
    paint_text_layout(list, layout, x, y);
    std::vector<ImDrawVert> vertices(list.VtxBuffer.begin() + first, list.VtxBuffer.end());
    ImGui::EndFrame();
    return vertices;
  }
};

// Gives the expected widths from the font itself, in points at the draw size. FLT_MAX and 0 turn
// off both the width limit and wrapping, and the explicit end pointer is needed because a
// string_view need not end in a NUL.
float width(std::string_view text, TextStyle style = {}) {
  const FontChoice choice = font_for(style.family, style.size);
  return choice.font->CalcTextSizeA(choice.draw_size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

std::vector<std::string> row_texts(const TextLayout& layout) {
  std::vector<std::string> rows;
  for (const TextRow& row : layout.rows) {
    std::string text;
    // Joining the pieces hides where one run ends and the next begins, so tests compare only the
    // visible text. A row without pieces gives "".
    for (std::size_t p = row.first_piece; p < row.first_piece + row.piece_count; ++p) text += layout.pieces[p].text;
    rows.push_back(text);
  }
  return rows;
}

using Rows = std::vector<std::string>;

TEST_F(TextLayoutTest, MeasuresTheAdvancesAtTheDrawSize) {
  const TextStyle style{FontFamily::Proportional, 14.5f};
  const FontChoice choice = font_for(style.family, style.size);
  // Pins the draw size to 14.5 points, not the 29 pixels it covers at this scale, before any width
  // is compared.
  ASSERT_FLOAT_EQ(choice.draw_size, 14.5f);
  const std::string_view text = "Kinetic energy ½mv² ≤ E";
  const float expected = width(text, style);
  EXPECT_GT(expected, 0);
  EXPECT_FLOAT_EQ(measure_text_width(text, style), expected);
  const TextLayout layout = layout_plain(text, style);
  EXPECT_FLOAT_EQ(layout.width, expected);
  ASSERT_EQ(layout.rows.size(), 1u);
  EXPECT_FLOAT_EQ(layout.height, layout.rows[0].ascent + layout.rows[0].descent);
  // Without kerning, pieces measured apart add up to the whole.
  const TextRun runs[] = {{"Kinetic en", style}, {"ergy ½mv² ≤ E", style}};
  EXPECT_FLOAT_EQ(layout_runs(runs).width, expected);
  EXPECT_FLOAT_EQ(measure_text_width("", style), 0.0f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksWordsWiderThanTheRow) {
  // In the third case "beta" would have to lose its last letter to stay beside "alpha", so it
  // moves down whole. A word wider than the row starts on a fresh row and is then cut: ten m's in
  // room for four give 4, 4 and 2.
  const struct {
    std::string_view text;
    std::string_view fits;  // the row width is this text's width plus `slack`
    float slack;
    Rows rows;
  } cases[] = {
      {"alpha beta gamma", "alpha beta", 0.5f, {"alpha beta", "gamma"}},
      {"alpha beta gamma", "alpha beta", 0.0f, {"alpha beta", "gamma"}},  // an exact fit stays
      {"alpha beta gamma", "alpha bet", 0.0f, {"alpha", "beta", "gamma"}},
      {"alpha   beta", "alpha", 0.1f, {"alpha", "beta"}},  // spaces at a break vanish
      {"alpha\nbeta", "alpha beta", 100.0f, {"alpha", "beta"}},
      {"a\n\nb", "a", 100.0f, {"a", "", "b"}},
      {"mmmmmmmmmm", "mmmm", 0.1f, {"mmmm", "mmmm", "mm"}},
      {"mm mmmmmmmmmm", "mmmm", 0.1f, {"mm", "mmmm", "mmmm", "mm"}},
      {"θωλ≤≥", "θω", 0.1f, {"θω", "λ≤", "≥"}},  // breaks between characters, not bytes
      {"abc", "", 0.01f, {"a", "b", "c"}},      // at least one character a row
      {"", "", 10.0f, {""}},
  };
  for (const auto& c : cases) {
    TextLayoutOptions options;
    // The slack keeps float rounding from deciding a case; where it is 0 the exact fit is the
    // point. For "abc" the row is 0 + 0.01 points wide, narrower than any of its letters.
    options.max_width = width(c.fits) + c.slack;
    const TextLayout layout = layout_plain(c.text, {}, options);
    EXPECT_EQ(row_texts(layout), c.rows) << c.text << " in the width of \"" << c.fits << "\"";
    float top = 0;
    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
      const TextRow& row = layout.rows[r];
      // The width is that of the visible text alone: the first row of "alpha   beta" measures as
      // "alpha", without the three spaces.
      EXPECT_FLOAT_EQ(row.width, width(c.rows[r])) << c.text << " row " << r;
      EXPECT_FLOAT_EQ(row.top, top) << c.text << " row " << r;
      EXPECT_GT(row.ascent + row.descent, 0) << c.text << " row " << r;  // empty rows keep their height
      // Rows stack without a gap, so each top is the sum of the heights above it, and the last sum
      // is the layout's height.
      top += row.ascent + row.descent;
    }
    EXPECT_FLOAT_EQ(layout.height, top) << c.text;
    EXPECT_FALSE(layout.elided);
  }
}

TEST_F(TextLayoutTest, AWordAcrossRunsIsNotBrokenAtTheRunBoundary) {
  TextStyle raised{};
  raised.size = 10.0f;
  raised.shift = 5.0f;
  const TextRun runs[] = {{"go v", {}}, {"2", raised}, {" up", {}}};
  TextLayoutOptions options;
  // A break at the run boundary would leave "go v" on the first row, since that much fits. The
  // raised "2" has no space before it, so "v" has to go down with it.
  options.max_width = width("go v") + 0.1f;  // "v" fits, "v²" does not
  const Rows rows = row_texts(layout_runs(runs, options));
  // Whether " up" still fits beside "v2" depends on the font, so neither the row count nor the
  // rest of the second row is fixed.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "go");
  EXPECT_EQ(rows[1].substr(0, 2), "v2");
}

TEST_F(TextLayoutTest, CutsOneRowWithAnEllipsis) {
  const float ellipsis = width(kEllipsis);
  // The 0.01 added to the cut widths absorbs rounding in the sums. At 0.5 points not even the
  // ellipsis fits, yet it is still shown alone; an empty text needs no cut and so gets none.
  const struct {
    std::string_view text;
    float max_width;
    std::string expected;
    bool elided;
  } cases[] = {
      {"Kinetic energy", 10000.0f, "Kinetic energy", false},
      {"Kinetic energy", width("Kinetic energy"), "Kinetic energy", false},
      {"Kinetic energy", width("Kinetic") + ellipsis + 0.01f, "Kinetic…", true},
      {"Kinetic energy", width("Kinetic ") + ellipsis + 0.01f, "Kinetic…", true},  // no space before "…"
      {"Kinetic energy", width("Kinetic e") + ellipsis + 0.01f, "Kinetic e…", true},
      {"θωλμπ", width("θω") + ellipsis + 0.01f, "θω…", true},
      {"Kinetic energy", 0.5f, "…", true},
      {"two\nlines", 10000.0f, "two lines", false},  // one row: a line end shows as a space
      {"", 0.5f, "", false},
  };
  for (const auto& c : cases) {
    TextLayoutOptions options;
    options.max_width = c.max_width;
    options.overflow = TextOverflow::Ellipsis;
    const TextLayout layout = layout_plain(c.text, {}, options);
    ASSERT_EQ(layout.rows.size(), 1u) << c.text;
    EXPECT_EQ(row_texts(layout)[0], c.expected) << c.text << " in " << c.max_width;
    EXPECT_EQ(layout.elided, c.elided) << c.text << " in " << c.max_width;
    // A lone ellipsis may be wider than the limit, so the bound is checked only where the ellipsis
    // itself fits.
    if (c.max_width >= ellipsis) {
      EXPECT_LE(layout.width, c.max_width) << c.text;
    }
  }
}

TEST_F(TextLayoutTest, TheEllipsisTakesTheStyleOfTheRunItCuts) {
  const TextStyle bold{FontFamily::Bold, 14.5f};
  const TextRun runs[] = {{"Speed ", {}}, {"of the falling body", bold}};
  TextLayoutOptions options;
  // Room for exactly "Speed of…" with the cut inside the bold run, so the ellipsis is measured in
  // bold as well.
  options.max_width = width("Speed ") + width("of", bold) + width(kEllipsis, bold) + 0.01f;
  options.overflow = TextOverflow::Ellipsis;
  const TextLayout layout = layout_runs(runs, options);
  ASSERT_EQ(layout.pieces.size(), 3u);
  EXPECT_EQ(layout.pieces[1].text, "of");
  // The ellipsis is a piece of its own, placed right after "of", and not text appended to that
  // piece.
  EXPECT_EQ(layout.pieces[2].text, kEllipsis);
  EXPECT_EQ(layout.pieces[2].style.family, FontFamily::Bold);
  EXPECT_FLOAT_EQ(layout.pieces[2].x, width("Speed ") + width("of", bold));
}

TEST_F(TextLayoutTest, RunsOfTwoSizesShareTheBaseline) {
  const TextRun runs[] = {{"Hx", {FontFamily::Proportional, 13.0f}}, {"Hx", {FontFamily::Bold, 22.0f}}};
  const TextLayout layout = layout_runs(runs);
  ASSERT_EQ(layout.pieces.size(), 2u);
  const PlacedText& small = layout.pieces[0];
  const PlacedText& large = layout.pieces[1];
  EXPECT_FLOAT_EQ(small.baseline, large.baseline);
  EXPECT_FLOAT_EQ(large.x, small.width);
  const ImFont* large_font = large.font;
  // The toolkit gives Ascent at the font's own FontSize, so it is scaled to the draw size: a font
  // of size 44 drawn at 22 has its ascent halved.
  const float large_ascent = large_font->Ascent * large.draw_size / large_font->FontSize;
  EXPECT_FLOAT_EQ(layout.rows[0].ascent, large_ascent);  // the taller run sets the row
  EXPECT_FLOAT_EQ(*layout.first_baseline, large_ascent);

  // Painted, the feet of both "H" land on the baseline.
  const float x = 10.3f, y = 20.6f;
  const std::vector<ImDrawVert> vertices = painted(layout, x, y);
  ASSERT_EQ(vertices.size(), 16u);  // four glyph quads
  const float baseline = std::round(y + small.baseline);
  // Each quad has four corners, and the glyphs run H, x, H, x. Quads 0 and 2 are the two H's, and
  // corner 2 is the bottom right, so vertices 2 and 10 are read.
  for (std::size_t quad : {0u, 2u}) {
    const float foot = vertices[quad * 4 + 2].pos.y;
    EXPECT_NEAR(foot, baseline, 1.0f) << "quad " << quad;
  }
  const float top_small = vertices[0].pos.y, top_large = vertices[8].pos.y;
  // Y grows downwards, so a positive difference means the large H starts higher. The 4 points
  // asked for are less than the 9 points between the two sizes.
  EXPECT_GT(top_small - top_large, 8.0f * 0.5f);  // the larger H is taller, not lower
  EXPECT_NEAR(vertices[8].pos.x, x + large.x, 3.0f);
}

TEST_F(TextLayoutTest, RaisedAndLoweredRunsMoveTheirBaselineAndWidenTheRow) {
  const TextStyle base{};
  TextStyle raised{FontFamily::Math, 10.0f};
  raised.shift = 5.0f;
  TextStyle lowered = raised;
  lowered.shift = -4.0f;
  const TextRun plain_runs[] = {{"v", base}};
  const TextRun runs[] = {{"v", base}, {"2", raised}, {"i", lowered}};
  const TextLayout plain = layout_plain("v", base);
  const TextLayout layout = layout_runs(runs);
  ASSERT_EQ(layout.pieces.size(), 3u);
  const float row_baseline = layout.rows[0].baseline;
  EXPECT_FLOAT_EQ(layout.pieces[0].baseline, row_baseline);
  // A positive shift raises the text, and as y grows downwards it is subtracted: 5 moves the
  // baseline up by 5, and -4 moves it down by 4.
  EXPECT_FLOAT_EQ(layout.pieces[1].baseline, row_baseline - 5.0f);
  EXPECT_FLOAT_EQ(layout.pieces[2].baseline, row_baseline + 4.0f);
  EXPECT_FLOAT_EQ(layout.pieces[2].x, width("v") + width("2", raised));
  // The raised run reaches above the plain text, the lowered one below it.
  const PlacedText& two = layout.pieces[1];
  const float two_ascent = two.font->Ascent * two.draw_size / two.font->FontSize;
  // The row's ascent is the largest of ascent plus shift over its pieces, so a small raised run
  // can outgrow the base text.
  EXPECT_FLOAT_EQ(layout.rows[0].ascent, std::max(plain.rows[0].ascent, two_ascent + 5.0f));
  EXPECT_GT(layout.rows[0].descent, plain.rows[0].descent);
  EXPECT_EQ(layout_runs(plain_runs).rows[0].ascent, plain.rows[0].ascent);

  // A raised first run gives the first glyph's baseline.
  const TextRun raised_first[] = {{"2", raised}, {"x", base}};
  const TextLayout first = layout_runs(raised_first);
  // The first baseline follows the first piece, not the row, so it sits 5 points above the row's
  // baseline here.
  EXPECT_FLOAT_EQ(*first.first_baseline, first.rows[0].baseline - 5.0f);
  // An empty text still has a row but no glyph, hence no first baseline.
  EXPECT_EQ(layout_plain("", base).first_baseline, std::nullopt);
}

TEST_F(TextLayoutTest, ObliqueRunsLeanTheirGlyphsRight) {
  for (bool oblique : {false, true}) {
    TextStyle style{};
    style.oblique = oblique;
    const TextLayout layout = layout_plain("l", style);
    const std::vector<ImDrawVert> vertices = painted(layout, 50, 50);
    ASSERT_EQ(vertices.size(), 4u);
    // Quad corners: top-left, top-right, bottom-right, bottom-left.
    const ImVec2 top = vertices[0].pos, bottom = vertices[3].pos;
    const float height = bottom.y - top.y;
    ASSERT_GT(height, 5.0f);
    const float expected = oblique ? height * kObliqueSlant : 0.0f;
    EXPECT_NEAR(top.x - bottom.x, expected, 0.01f) << oblique;
    EXPECT_NEAR(vertices[1].pos.x - vertices[2].pos.x, expected, 0.01f) << oblique;
    // Nothing moves at the baseline itself: the foot stays where the upright glyph has it.
    const float baseline = std::round((50 + layout.rows[0].baseline) * kScale) / kScale;
    // Takes back the lean at the foot's own distance from the baseline. A foot 0.5 below it has
    // moved left by half the slant, and subtracting the negative product restores the upright x.
    EXPECT_NEAR(bottom.x - (baseline - bottom.y) * (oblique ? kObliqueSlant : 0.0f),
                painted(layout_plain("l", {}), 50, 50)[3].pos.x, 0.01f);
  }
}

TEST(TextLayoutWithoutFonts, LaysOutNothingAndDoesNotFail) {
  ImGuiContext* context = ImGui::CreateContext();
  // Only the toolkit's default font is present and install_window_fonts is not called, so the
  // styles find no window font and the layout must come back empty.
  ImGui::GetIO().Fonts->AddFontDefault();
  ImGui::GetIO().Fonts->Build();
  const TextLayout layout = layout_plain("text", {});
  EXPECT_TRUE(layout.pieces.empty());
  EXPECT_FLOAT_EQ(layout.width, 0.0f);
  EXPECT_EQ(layout.first_baseline, std::nullopt);
  EXPECT_FLOAT_EQ(measure_text_width("text", {}), 0.0f);
  // CreateContext leaves an already current context in place, so one left over here would stay
  // current when a later suite creates its own.
  ImGui::DestroyContext(context);
}

}}  // namespace
}  // namespace telmor
