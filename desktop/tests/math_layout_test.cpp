// Formula layout on the window fonts: glyph heights, row spacing, and the sizes and places of
// the stacked and fenced constructions, all read off the boxes without drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "json_support.h"
#include "math/constructions.h"
#include "math/layout.h"
#include "shared_atlas_fixture.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// The size behind the expected lengths, which are written as shares of it, the way the layout
// scales.
constexpr float kS = 21.0f;
constexpr float kTolerance = 1e-3f;
// The fields are the size, the base size and whether this is display style. The base stays at kS
// in kScript, because the lower limit for shrinking parts is taken from the base and not from the
// current size.
const MathStyle kDisplay{kS, kS, true};
const MathStyle kText{kS, kS, false};
const MathStyle kScript{0.71f * kS, kS, false};

// Gives the tests the shared font atlas and a short way from a tree written as text to its box.
class MathLayoutTest : public SharedAtlasTest {
 protected:
  // The two colours differ so that a test can tell formula glyphs, in the first, from prose of a t
  // node, in the second.
  MathContext context() const { return {atlas_, {255, 255, 255, 255}, {10, 20, 30, 255}}; }
  // Goes straight to the layout and not through measure_formula, so an empty row or a negative
  // width comes back as a box to inspect instead of a fault.
  MathBox lay(std::string_view tree, const MathStyle& style = kDisplay) const {
    return layout_formula(context(), json(tree), style);
  }
  float width(std::string_view tree, const MathStyle& style = kDisplay) const { return lay(tree, style).width; }
  // Expected widths are measured with the same glyph layout and atlas instead of being written as
  // numbers, so the tests pin the spacing around glyphs and not the fonts' own advances.
  float glyph_width(std::string_view text, std::string_view family, float size) const {
    return layout_glyphs(atlas_, text, family, size, {255, 255, 255, 255}).width;
  }
  // The items' widths laid out alone, for what a row adds between them.
  float items_width(std::string_view row, const MathStyle& style) const {
    float sum = 0;
    const velk::Json tree = json(row);
    for (const velk::Json& item : tree[1].as_array()) sum += layout_formula(context(), item, style).width;
    return sum;
  }
};

template <class Item>
std::vector<const Item*> items_of(const MathBox& box) {
  std::vector<const Item*> found;
  for (const MathItem& item : box.items) {
    if (const Item* typed = std::get_if<Item>(&item)) found.push_back(typed);
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// Glyph runs

TEST_F(MathLayoutTest, GlyphRunsHaveNominalHeightsByLetterClass) {
  // Heights come from classes of letters and not from the font's outlines. The ascent is 0.54 for
  // low letters and 0.74 for tall ones, the descent 0.02, or 0.22 when something hangs below. The
  // tallest and deepest letters decide, so "xy" takes its 0.22 from the y.
  struct Case {
    const char* tree;
    float ascent;  // shares of the size
    float descent;
    // True for an i node of exactly one character, counted as a letter and not in bytes: ω
    // qualifies, while "xy", an empty text and a letter in a k node do not.
    bool single;
  };
  const Case cases[] = {
      {R"~(["i", "x"])~", 0.54f, 0.02f, true},   {R"~(["i", "xy"])~", 0.54f, 0.22f, false},
      {R"~(["i", "ω"])~", 0.54f, 0.02f, true},   {R"~(["n", "2"])~", 0.74f, 0.02f, false},
      {R"~(["i", "b"])~", 0.74f, 0.02f, true},   {R"~(["i", "Ω"])~", 0.74f, 0.02f, true},
      {R"~(["r", "("])~", 0.74f, 0.22f, false},  {R"~(["p", ","])~", 0.54f, 0.22f, false},
      {R"~(["i", "ρ"])~", 0.54f, 0.22f, true},   {R"~(["i", ""])~", 0.54f, 0.02f, false},
      {R"~(["k", "F"])~", 0.74f, 0.02f, false},  {R"~(["o", "="])~", 0.54f, 0.02f, false},
  };
  for (const Case& c : cases) {
    const MathBox box = lay(c.tree);
    EXPECT_NEAR(box.ascent, c.ascent * kS, kTolerance) << c.tree;
    EXPECT_NEAR(box.descent, c.descent * kS, kTolerance) << c.tree;
    EXPECT_EQ(box.single_letter, c.single) << c.tree;
    // An empty text still gives one glyph run, so code that takes the first run finds one.
    ASSERT_EQ(items_of<GlyphRun>(box).size(), 1u) << c.tree;
  }
}

TEST_F(MathLayoutTest, GlyphRunsSitOnTheBaseline) {
  const MathBox empty = lay(R"~(["i", ""])~");
  EXPECT_EQ(empty.width, 0);
  // An empty text has no line to read a baseline from, so the run is placed by a fixed share of
  // the size instead.
  EXPECT_NEAR(items_of<GlyphRun>(empty)[0]->at.y, -0.93f * kS, kTolerance);

  const MathBox x = lay(R"~(["i", "x"])~");
  // The reference stays valid after the temporary vector is gone, because the run itself lives in
  // x.
  const GlyphRun& run = *items_of<GlyphRun>(x)[0];
  ASSERT_TRUE(run.text->first_baseline.has_value());
  // A run's position is its top edge, y grows downwards and the baseline lies at 0, so the run is
  // raised by the distance from its top to its first baseline.
  EXPECT_FLOAT_EQ(run.at.y, -*run.text->first_baseline);
  EXPECT_GT(x.width, 0.3f * kS);
}

TEST_F(MathLayoutTest, TextNodesTakeTheirFamilySizeAndColour) {
  // Prose is set a little smaller than the formula, at 0.94 of the size, and its trailing space
  // belongs to the width.
  const MathBox prose = lay(R"~(["t", "at "])~");
  const GlyphRun& run = *items_of<GlyphRun>(prose)[0];
  ASSERT_FALSE(run.text->pieces.empty());
  EXPECT_EQ(run.text->pieces[0].style.family, FontFamily::Proportional);
  EXPECT_NEAR(run.text->pieces[0].style.size, 0.94f * kS, kTolerance);
  EXPECT_EQ(run.text->pieces[0].style.colour, imgui_colour(Rgba{10, 20, 30, 255}));
  EXPECT_GT(prose.width, width(R"~(["t", "at"])~"));  // the space before what follows counts

  const struct {
    const char* tree;
    FontFamily family;
  } families[] = {{R"~(["i", "x"])~", FontFamily::MathItalic}, {R"~(["k", "x"])~", FontFamily::MathBold},
                  {R"~(["n", "1"])~", FontFamily::Math},       {R"~(["r", "sin"])~", FontFamily::Math}};
  for (const auto& f : families) {
    const MathBox box = lay(f.tree);
    const GlyphRun& glyphs = *items_of<GlyphRun>(box)[0];
    EXPECT_EQ(glyphs.text->pieces[0].style.family, f.family) << f.tree;
    // The context's first colour, opaque white, in packed form.
    EXPECT_EQ(glyphs.text->pieces[0].style.colour, 0xFFFFFFFFu) << f.tree;
  }
}

TEST_F(MathLayoutTest, SpacesAreEmptyBoxesOfEmTimesTheSize) {
  // A space may be negative and then has a negative width. It adds nothing to draw.
  EXPECT_NEAR(width(R"~(["s", 1.0])~"), kS, kTolerance);
  EXPECT_NEAR(width(R"~(["s", -0.5])~"), -0.5f * kS, kTolerance);
  EXPECT_TRUE(lay(R"~(["s", 1.0])~").items.empty());
  // An empty row has no height at all, unlike an empty text, which keeps that of a low letter.
  const MathBox row = lay(R"~(["g", []])~");
  EXPECT_EQ(row.width, 0);
  EXPECT_EQ(row.ascent, 0);
  EXPECT_EQ(row.descent, 0);
}

// ---------------------------------------------------------------------------------------------
// Rows

TEST_F(MathLayoutTest, RowsSpaceOperatorsPunctuationAndFunctionWords) {
  // The share is found by subtracting the items' own widths from the row's, so it holds only the
  // spacing that the row puts between them.
  struct Case {
    const char* row;
    MathStyle style;
    float added;  // what the row adds to its items' widths, as a share of the size
  };
  // A sign between two operands gets 0.22 on each side, a relation 0.28. A minus at the start,
  // after "=" or after "(" belongs to what follows and gets nothing, so "x = −y" adds only the
  // 0.56 of the equals sign; after ")" it is an operator again. At script size the gaps shrink to
  // 0.6: 0.44 becomes 0.264. That follows the size and not the style, since kText keeps 0.44. A
  // function word gets 0.2 towards each neighbour, but nothing before "(".
  const Case cases[] = {
      {R"~(["g", [["i", "a"], ["o", "−"], ["i", "b"]]])~", kDisplay, 0.44f},
      {R"~(["g", [["i", "a"], ["o", "−"], ["i", "b"]]])~", kScript, 0.264f},
      {R"~(["g", [["i", "a"], ["o", "+"], ["i", "b"]]])~", kText, 0.44f},  // full size, text style
      {R"~(["g", [["o", "−"], ["i", "x"]]])~", kDisplay, 0.0f},
      {R"~(["g", [["i", "x"], ["o", "="], ["o", "−"], ["i", "y"]]])~", kDisplay, 0.56f},
      {R"~(["g", [["r", "("], ["o", "−"], ["i", "x"]]])~", kDisplay, 0.0f},
      {R"~(["g", [["r", ")"], ["o", "−"], ["i", "x"]]])~", kDisplay, 0.44f},
      {R"~(["g", [["i", "a"], ["o", "≥"], ["i", "b"]]])~", kDisplay, 0.56f},
      {R"~(["g", [["i", "a"], ["o", "≥"], ["i", "b"]]])~", kScript, 0.336f},
      {R"~(["g", [["i", "a"], ["o", "−−"], ["i", "b"]]])~", kDisplay, 0.56f},
      {R"~(["g", [["i", "a"], ["p", ","], ["i", "b"]]])~", kDisplay, 0.17f},
      {R"~(["g", [["r", "sin"], ["i", "θ"]]])~", kDisplay, 0.2f},
      {R"~(["g", [["n", "2"], ["r", "sin"], ["i", "θ"]]])~", kDisplay, 0.4f},
      {R"~(["g", [["n", "2"], ["r", "sin"], ["r", "("]]])~", kDisplay, 0.2f},
      {R"~(["g", [["r", "rms"]]])~", kDisplay, 0.0f},
      {R"~(["g", [["r", "x2"], ["i", "y"]]])~", kDisplay, 0.0f},
      {R"~(["g", [["i", "x"], ["s", 1.0], ["i", "y"]]])~", kDisplay, 0.0f},
  };
  for (const Case& c : cases) {
    // The items are laid out in the row's own style, or their widths would not cancel out at
    // script size.
    const float added = width(c.row, c.style) - items_width(c.row, c.style);
    EXPECT_NEAR(added, c.added * c.style.size, kTolerance) << c.row << " at " << c.style.size;
  }
}

TEST_F(MathLayoutTest, ANegativeSpacePullsTheNextNodeBack) {
  const MathBox row = lay(R"~(["g", [["i", "a"], ["s", -0.5], ["i", "b"]]])~");
  const auto runs = items_of<GlyphRun>(row);
  ASSERT_EQ(runs.size(), 2u);
  // The second letter starts half an em before the first one ends, so a negative space moves the
  // pen back and is not cut at zero.
  EXPECT_NEAR(runs[1]->at.x, width(R"~(["i", "a"])~") - 0.5f * kS, kTolerance);
}

// ---------------------------------------------------------------------------------------------
// Fractions and roots

TEST_F(MathLayoutTest, FractionsCentreThePartsAroundTheRule) {
  const char* tree = R"~(["f", ["g", [["n", "1"]]], ["g", [["n", "2"], ["i", "π"], ["i", "f"]]]])~";
  // The width is that of the wider part plus 0.12 of the size on each side.
  const MathBox box = lay(tree);
  const float wide = width(R"~(["g", [["n", "2"], ["i", "π"], ["i", "f"]]])~");
  EXPECT_NEAR(box.width, wide + 0.24f * kS, kTolerance);
  const auto rules = items_of<FilledRect>(box);
  ASSERT_EQ(rules.size(), 1u);
  // The rule is 0.055 of the size thick and centred on the axis, 0.3 above the baseline; the y
  // values are negative because up is negative. It stops 0.06 short of the box at both ends.
  const float t = 0.055f * kS;
  EXPECT_NEAR(rules[0]->min.y, -0.3f * kS - t / 2, kTolerance);
  EXPECT_NEAR(rules[0]->max.y, -0.3f * kS + t / 2, kTolerance);
  EXPECT_NEAR(rules[0]->min.x, 0.06f * kS, kTolerance);
  EXPECT_NEAR(rules[0]->max.x, box.width - 0.06f * kS, kTolerance);
  const auto runs = items_of<GlyphRun>(box);
  EXPECT_NEAR(runs[0]->at.x, (box.width - width(R"~(["n", "1"])~")) / 2, kTolerance);  // the narrower part centred

  // An integer 0 as the third argument drops the rule and nothing else: the parts keep their
  // heights. The number 0.0 and false do not count as that 0 and leave the rule in place.
  const MathBox bare = lay(R"~(["f", ["g", [["n", "1"]]], ["g", [["n", "2"], ["i", "π"], ["i", "f"]]], 0])~");
  EXPECT_TRUE(items_of<FilledRect>(bare).empty());
  ASSERT_EQ(items_of<GlyphRun>(bare).size(), runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_FLOAT_EQ(items_of<GlyphRun>(bare)[i]->at.y, runs[i]->at.y);
  EXPECT_EQ(items_of<FilledRect>(lay(R"~(["f", ["n", "1"], ["n", "2"], 0.0])~")).size(), 1u);
  EXPECT_EQ(items_of<FilledRect>(lay(R"~(["f", ["n", "1"], ["n", "2"], false])~")).size(), 1u);
}

TEST_F(MathLayoutTest, FractionPartsShrinkOutsideDisplayStyleDownToHalfTheBase) {
  struct Case {
    MathStyle style;
    float part_size;
  };
  // Display style keeps the parts at full size and text style takes 0.71 of it. The third case
  // would shrink 10.5 to about 7.5, but half the base of 21 is 10.5, so it stays. The fourth is in
  // display style and keeps its 12.
  const Case cases[] = {{kDisplay, kS}, {kText, 0.71f * kS}, {{10.5f, kS, false}, 10.5f}, {{12.0f, kS, true}, 12.0f}};
  for (const Case& c : cases) {
    const MathBox box = lay(R"~(["f", ["n", "1"], ["n", "2"]])~", c.style);
    // Both digits are taken as equally wide. The space at the sides follows the size of the
    // fraction, not that of its shrunken parts.
    const float expected = glyph_width("2", "math", c.part_size) + 0.24f * c.style.size;
    EXPECT_NEAR(box.width, expected, kTolerance) << c.style.size;
    EXPECT_NEAR(items_of<GlyphRun>(box)[0]->text->pieces[0].style.size, c.part_size, kTolerance);
  }
}

TEST_F(MathLayoutTest, RootsDrawTheirSignAndMakeRoomForAnIndex) {
  // The sign takes 0.62 of the size and the content its width plus 0.16, of which 0.05 lies before
  // it.
  const MathBox plain = lay(R"~(["q", ["i", "x"]])~");
  const float x_width = width(R"~(["i", "x"])~");
  EXPECT_NEAR(plain.width, 0.62f * kS + x_width + 0.16f * kS, kTolerance);
  const auto signs = items_of<Polyline>(plain);
  ASSERT_EQ(signs.size(), 1u);
  ASSERT_EQ(signs[0]->points.size(), 5u);
  EXPECT_EQ(signs[0]->points[0].x, 0);
  // The bar lies 0.16 above the content's ascent of 0.54, so at 0.7 of the size. The sign is one
  // line of five points, and the last two are the ends of the bar.
  const float top = 0.54f * kS + 0.16f * kS;
  EXPECT_NEAR(signs[0]->points[3].y, -top, kTolerance);
  EXPECT_NEAR(signs[0]->points[4].x, 0.62f * kS + x_width + 0.1f * kS, kTolerance);
  EXPECT_NEAR(plain.ascent, top + 0.06f * kS, kTolerance);
  EXPECT_NEAR(plain.descent, 0.06f * kS, kTolerance);
  EXPECT_NEAR(items_of<GlyphRun>(plain)[0]->at.x, 0.62f * kS + 0.05f * kS, kTolerance);

  // The index is set two script levels down and moves the sign only when it is wider than its notch.
  const float index_size = 0.71f * 0.71f * kS;
  // The notch is 0.35 of the sign's width of 0.62, about 0.22 of the size. Only what the index
  // needs beyond that pushes the sign to the right, and never by less than 0.
  const float inset = std::max(glyph_width("3", "math", index_size) - 0.35f * 0.62f * kS, 0.0f);
  const MathBox indexed = lay(R"~(["q", ["i", "x"], ["n", "3"]])~");
  EXPECT_NEAR(items_of<Polyline>(indexed)[0]->points[0].x, inset, kTolerance);
  EXPECT_NEAR(indexed.width, plain.width + inset, kTolerance);
  const MathBox narrow = lay(R"~(["q", ["i", "x"], ["r", "."]])~");
  // A full stop fits into the notch, so the sign starts at 0 as it does without an index.
  EXPECT_EQ(items_of<Polyline>(narrow)[0]->points[0].x, 0);

  // After a letter the sign keeps a tenth of the size apart; after an operator nothing is added.
  const float root_width = plain.width;
  EXPECT_NEAR(width(R"~(["g", [["i", "π"], ["q", ["i", "x"]]]])~"), width(R"~(["i", "π"])~") + 0.1f * kS + root_width,
              kTolerance);
  EXPECT_NEAR(width(R"~(["g", [["r", "("], ["q", ["i", "x"]]]])~"), width(R"~(["r", "("])~") + root_width, kTolerance);
}

// ---------------------------------------------------------------------------------------------
// Scripts and big operators

TEST_F(MathLayoutTest, SuperscriptsAllowForAnItalicLetter) {
  const float x_width = width(R"~(["i", "x"])~");
  const MathBox single = lay(R"~(["^", ["i", "x"], ["n", "2"]])~");
  // A single italic letter leans towards its superscript, so the gap is 0.06 of the size instead
  // of 0.02.
  EXPECT_NEAR(items_of<GlyphRun>(single)[1]->at.x, x_width + 0.06f * kS, kTolerance);
  // The result no longer counts as a single letter, so what is set on it later does not get the
  // wider gap.
  EXPECT_FALSE(single.single_letter);
  // Wrapping the letter in a row loses the single-letter mark, and the gap falls back to 0.02. The
  // superscript is set at 0.71 of the size and followed by 0.04.
  const MathBox row = lay(R"~(["^", ["g", [["i", "x"]]], ["n", "2"]])~");
  EXPECT_NEAR(items_of<GlyphRun>(row)[1]->at.x, x_width + 0.02f * kS, kTolerance);
  EXPECT_NEAR(row.width, x_width + 0.02f * kS + glyph_width("2", "math", 0.71f * kS) + 0.04f * kS, kTolerance);
}

TEST_F(MathLayoutTest, PrimesFollowTheBaseAtNearlyFullSize) {
  const float f_width = width(R"~(["i", "f"])~");
  const float prime_width = glyph_width("′", "math", 0.92f * kS);
  const MathBox primed = lay(R"~(["^", ["i", "f"], ["r", "′"]])~");
  const auto runs = items_of<GlyphRun>(primed);
  ASSERT_EQ(runs.size(), 2u);
  // A prime is no ordinary superscript: it is set at 0.92 of the size instead of 0.71, stands 0.17
  // after the letter, and gets no space behind it.
  EXPECT_NEAR(runs[1]->at.x, f_width + 0.17f * kS, kTolerance);
  EXPECT_NEAR(runs[1]->text->pieces[0].style.size, 0.92f * kS, kTolerance);
  EXPECT_NEAR(primed.width, f_width + 0.17f * kS + prime_width, kTolerance);

  // A prime at the head of a longer superscript is set on the base first, and the rest then
  // becomes the superscript of that primed base.
  const MathBox twice = lay(R"~(["^", ["i", "f"], ["g", [["r", "″"], ["n", "2"]]]])~");
  const auto twice_runs = items_of<GlyphRun>(twice);
  ASSERT_EQ(twice_runs.size(), 3u);
  const float primed_width = f_width + 0.17f * kS + glyph_width("″", "math", 0.92f * kS);
  EXPECT_NEAR(twice_runs[2]->at.x, primed_width + 0.02f * kS, kTolerance);  // the primed base is no single letter
}

TEST_F(MathLayoutTest, BothScriptsKeepApart) {
  const MathBox box = lay(R"~(["^_", ["i", "v"], ["g", [["n", "0"]]], ["g", [["n", "2"]]]])~");
  const auto runs = items_of<GlyphRun>(box);
  ASSERT_EQ(runs.size(), 3u);
  const float z = 0.71f * kS;
  // Both shifts are measured from where the same glyph sits when set alone at script size, which
  // takes the font's own baseline offset out of them.
  const float alone = items_of<GlyphRun>(lay(R"~(["n", "2"])~", kScript))[0]->at.y;  // a script glyph on the baseline
  const float up = alone - runs[1]->at.y;
  const float down = runs[2]->at.y - alone;
  // The upper digit reaches down to its shift less its descent of 0.02 z, the lower one up to 0.74
  // z less its shift; the gap is the distance between the two.
  const float gap = (up - 0.02f * z) - (0.74f * z - down);
  // With the upper script raised by 0.42 of the size, a gap of 0.12 needs the lower one to sit at
  // least 0.24 down: 0.42 − 0.014 − 0.525 + 0.24 is about 0.12.
  EXPECT_GE(gap, 0.12f * kS - kTolerance);
  EXPECT_NEAR(up, 0.42f * kS, kTolerance);
}

TEST_F(MathLayoutTest, BigOperatorsSetTheirLimitsByStyle) {
  // The operator itself has no limits here. The subscript around it is taken as its lower limit,
  // under the sign in display style and beside it in text style.
  const char* sum = R"~(["_", ["L", "∑", null, null], ["i", "i"]])~";
  const MathBox stacked = lay(sum, kDisplay);
  const auto stacked_runs = items_of<GlyphRun>(stacked);
  ASSERT_EQ(stacked_runs.size(), 2u);
  EXPECT_GT(stacked_runs[1]->at.y, 0);  // the limit's top is below the baseline
  // The sign grows to 1.45 of the size in display style, but only to 1.1 in text style.
  EXPECT_NEAR(stacked_runs[0]->text->pieces[0].style.size, 1.45f * kS, kTolerance);
  const MathBox side = lay(sum, kText);
  const auto side_runs = items_of<GlyphRun>(side);
  const float sign_width = glyph_width("∑", "math", 1.1f * kS);
  EXPECT_NEAR(side_runs[1]->at.x, sign_width, kTolerance);

  // A word such as lim is not enlarged. The width has no room for the x, so the limit is set
  // beneath the word even outside display style.
  const MathBox word = lay(R"~(["L", "lim", ["i", "x"], null])~", kScript);
  EXPECT_NEAR(items_of<GlyphRun>(word)[0]->text->pieces[0].style.size, kScript.size, kTolerance);
  EXPECT_NEAR(word.width, glyph_width("lim", "math", kScript.size) + 0.1f * kScript.size, kTolerance);

  // An integral keeps its limits beside the sign even in display style. The lower one is moved
  // back by 0.18 of the size, as the foot of the sign lies further left than its head.
  const MathBox integral = lay(R"~(["L", "∫", ["i", "a"], ["i", "b"]])~", kDisplay);
  const auto parts = items_of<GlyphRun>(integral);
  ASSERT_EQ(parts.size(), 3u);
  const float integral_width = glyph_width("∫", "math", 1.75f * kS);
  EXPECT_NEAR(parts[1]->at.x, integral_width, kTolerance);               // upper limit
  EXPECT_NEAR(parts[2]->at.x, integral_width - 0.18f * kS, kTolerance);  // lower limit, tucked
  // The sign is centred on the axis: half its height is 0.5 × 1.19 × 1.75, about 1.04 of the size.
  // The tolerance is wide here, 0.2 of the size, because the box also includes the upper limit.
  EXPECT_NEAR(integral.ascent - 0.3f * kS, 0.5f * (0.93f + 0.26f) * 1.75f * kS, 0.2f * kS);
}

// ---------------------------------------------------------------------------------------------
// Accents, fences and matrices

TEST_F(MathLayoutTest, AccentsSitOverTheBase) {
  const float x_width = width(R"~(["i", "x"])~");
  const MathBox hat = lay(R"~(["a", "hat", ["i", "x"]])~");
  const auto strokes = items_of<Polyline>(hat);
  ASSERT_EQ(strokes.size(), 1u);
  // The tip of the hat is moved right by 0.08 of the size to follow the slant of a single italic
  // letter. The upright digit below gets its hat exactly in the middle.
  EXPECT_NEAR(strokes[0]->points[1].x, 0.5f * x_width + 0.08f * kS, kTolerance);
  // The accent adds 0.32 of the size above the base's own 0.54.
  EXPECT_NEAR(hat.ascent, 0.54f * kS + 0.32f * kS, kTolerance);
  EXPECT_FALSE(hat.single_letter);
  const MathBox upright = lay(R"~(["a", "hat", ["n", "2"]])~");
  EXPECT_NEAR(items_of<Polyline>(upright)[0]->points[1].x, 0.5f * width(R"~(["n", "2"])~"), kTolerance);

  // Half the length of the bar is held between 0.18 and 2 times the size: a narrow i gets a bar
  // longer than its share, and a space of 6 em gets one of 4 em.
  const MathBox narrow = lay(R"~(["a", "bar", ["i", "i"]])~");
  const FilledRect& bar = *items_of<FilledRect>(narrow)[0];
  EXPECT_NEAR(bar.max.x - bar.min.x, 2 * 0.18f * kS, kTolerance);
  const MathBox wide = lay(R"~(["a", "bar", ["s", 6.0]])~");
  const FilledRect& long_bar = *items_of<FilledRect>(wide)[0];
  EXPECT_NEAR(long_bar.max.x - long_bar.min.x, 2 * 2.0f * kS, kTolerance);

  // The number of shapes of each kind tells the accents apart without comparing coordinates. The
  // last row has an empty name and still draws one line.
  struct Case {
    const char* name;
    std::size_t polylines, dots, rings, rects;
  };
  const Case kinds[] = {{"hat", 1, 0, 0, 0}, {"bar", 0, 0, 0, 1},  {"vec", 2, 0, 0, 0},   {"dot", 0, 1, 0, 0},
                        {"ddot", 0, 2, 0, 0}, {"ring", 0, 0, 1, 0}, {"tilde", 1, 0, 0, 0}, {"", 1, 0, 0, 0}};
  for (const Case& c : kinds) {
    // The name is put into the JSON text unescaped, which works because the names hold neither
    // quotes nor backslashes.
    const MathBox box = lay(std::string("[\"a\", \"") + c.name + "\", [\"i\", \"x\"]]");
    EXPECT_EQ(items_of<Polyline>(box).size(), c.polylines) << c.name;
    EXPECT_EQ(items_of<Dot>(box).size(), c.dots) << c.name;
    EXPECT_EQ(items_of<Ring>(box).size(), c.rings) << c.name;
    EXPECT_EQ(items_of<FilledRect>(box).size(), c.rects) << c.name;
  }
  EXPECT_EQ(items_of<Polyline>(lay(R"~(["a", "tilde", ["i", "x"]])~"))[0]->points.size(), 13u);
}

TEST_F(MathLayoutTest, ShortContentGetsGlyphBracketsAndTallContentDrawnOnes) {
  const MathBox one = lay(R"~(["d", "(", ")", ["n", "1"]])~");
  // The runs come in reading order: the left bracket, the content, the right bracket. Each bracket
  // keeps 0.04 of the size from the content.
  const auto runs = items_of<GlyphRun>(one);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(items_of<Polyline>(one).empty());
  const float paren = glyph_width("(", "math", kS);
  EXPECT_NEAR(runs[1]->at.x, paren + 0.04f * kS, kTolerance);
  EXPECT_NEAR(one.width, paren + glyph_width(")", "math", kS) + width(R"~(["n", "1"])~") + 0.08f * kS, kTolerance);

  // A fraction is too tall for the brackets of the font, so they are drawn as lines. Each is then
  // 0.45 of the size wide, with 0.1 between it and the content.
  const char* fraction = R"~(["f", ["g", [["i", "a"]]], ["g", [["i", "b"]]]])~";
  const MathBox content = lay(fraction);
  const MathBox tall = lay(R"~(["d", "(", ")", )~" + std::string(fraction) + "]");
  const auto brackets = items_of<Polyline>(tall);
  ASSERT_EQ(brackets.size(), 2u);
  EXPECT_EQ(brackets[0]->points.size(), 17u);
  // A drawn bracket covers at least the height of a tall letter, 0.74 up and 0.22 down, and
  // reaches 0.08 beyond the content at both ends.
  EXPECT_NEAR(tall.ascent, std::max(content.ascent, 0.74f * kS) + 0.08f * kS, kTolerance);
  EXPECT_NEAR(tall.descent, std::max(content.descent, 0.22f * kS) + 0.08f * kS, kTolerance);
  EXPECT_NEAR(tall.width, 2 * 0.45f * kS + 2 * 0.1f * kS + content.width, kTolerance);

  // An empty delimiter draws nothing but takes 0.05 of the size, and the usual gap of 0.04
  // follows. The first run is therefore the content.
  const MathBox open = lay(R"~(["d", "", "|", ["i", "x"]])~");
  EXPECT_NEAR(items_of<GlyphRun>(open)[0]->at.x, 0.05f * kS + 0.04f * kS, kTolerance);
  // There is no drawn form for a slash, so it stays a glyph even beside tall content: two slashes
  // and the two letters make four runs.
  const MathBox slash = lay(R"~(["d", "/", "/", )~" + std::string(fraction) + "]");
  EXPECT_TRUE(items_of<Polyline>(slash).empty());
  EXPECT_EQ(items_of<GlyphRun>(slash).size(), 4u);
}

TEST_F(MathLayoutTest, DrawnDelimitersFollowTheirShapes) {
  // Calls the drawing directly with an ascent of 20 and a descent of 10, so the ends of the lines
  // can be compared with exact numbers.
  struct Case {
    const char* text;
    std::size_t lines;
    std::size_t points;
  };
  const Case cases[] = {{"(", 1, 17}, {")", 1, 17}, {"[", 1, 4}, {"]", 1, 4}, {"⌈", 1, 3}, {"⌋", 1, 3},
                        {"|", 1, 2},  {"‖", 2, 2},  {"⟨", 1, 3}, {"{", 1, 49}, {"}", 1, 49}};
  for (const Case& c : cases) {
    const MathBox box = draw_delimiter(atlas_, {255, 255, 255, 255}, c.text, 20, 10, kS);
    const auto lines = items_of<Polyline>(box);
    ASSERT_EQ(lines.size(), c.lines) << c.text;
    EXPECT_EQ(lines[0]->points.size(), c.points) << c.text;
    EXPECT_NEAR(box.width, 0.45f * kS, kTolerance) << c.text;
    EXPECT_EQ(box.ascent, 20) << c.text;
    EXPECT_EQ(box.descent, 10) << c.text;
    // A shape's line starts at the top and ends at the bottom, filling the whole height asked for,
    // whichever way it bends.
    EXPECT_EQ(lines[0]->points.front().y, -20) << c.text;
    EXPECT_EQ(lines[0]->points.back().y, 10) << c.text;
    EXPECT_NEAR(lines[0]->width, 0.075f * kS, kTolerance) << c.text;
  }
  // The brace points left in its middle and curls back to 0.82 at its ends.
  const MathBox brace_box = draw_delimiter(atlas_, {}, "{", 20, 20, kS);
  // The brace has 49 points, so index 24 is its middle and index 12 is halfway down the upper
  // half.
  const auto brace = items_of<Polyline>(brace_box)[0];
  const float w = 0.45f * kS;
  EXPECT_NEAR(brace->points[24].x, 0.08f * w, kTolerance);
  EXPECT_NEAR(brace->points[0].x, 0.82f * w, kTolerance);
  EXPECT_NEAR(brace->points[12].x, 0.45f * w, kTolerance);
  // Seventeen points for an arc of width 1, bulging to the right: x goes from 0.3 at the ends to
  // 0.75 at index 8, the middle.
  const auto round = circle_points(-10, 10, 1, true);
  EXPECT_NEAR(round[8].x, 0.75f, kTolerance);
  EXPECT_NEAR(round[0].x, 0.3f, kTolerance);
}

TEST_F(MathLayoutTest, MatricesCentreOnTheAxisBetweenStretchedDelimiters) {
  // A matrix without rows still has a height, so its brackets have something to span, and it keeps
  // a padding of 0.18 of the size inside each of them.
  const MathBox empty = lay(R"~(["m", [], "(", ")"])~");
  EXPECT_NEAR(empty.ascent, 0.36f * kS, kTolerance);
  EXPECT_NEAR(empty.descent, 0.06f * kS, kTolerance);
  EXPECT_NEAR(empty.width, 2 * 0.45f * kS + 0.36f * kS, kTolerance);
  const auto brackets = items_of<Polyline>(empty);
  ASSERT_EQ(brackets.size(), 2u);
  // The arc of a round bracket starts at 0.3 of its width, so that share is taken off before
  // comparing where the right bracket begins.
  EXPECT_NEAR(brackets[1]->points.front().x - 0.3f * 0.45f * kS, 0.45f * kS + 0.36f * kS, kTolerance);

  const float a = width(R"~(["i", "a"])~");
  const float b = width(R"~(["i", "x"])~");
  const float c = width(R"~(["i", "c"])~");
  // The second row has one cell fewer, and its c still shares the first column with a, which is as
  // wide as the wider of the two. Without delimiters there is no padding either, and without an
  // alignment text the cells are centred, with 0.8 of the size between the columns.
  const MathBox plain = lay(R"~(["m", [[["i", "a"], ["i", "x"]], [["i", "c"]]], "", ""])~");
  EXPECT_NEAR(plain.width, std::max(a, c) + 0.8f * kS + b, kTolerance);
  const auto cells = items_of<GlyphRun>(plain);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_NEAR(cells[2]->at.x, (std::max(a, c) - c) / 2, kTolerance);  // c in the first column
  EXPECT_TRUE(items_of<Polyline>(plain).empty());
  // Two rows of at least 0.7 s and 0.2 s with 0.28 s between, centred 0.3 s up.
  const float total = 2 * 0.9f * kS + 0.28f * kS;
  // The total is 2 × 0.9 + 0.28 = 2.08 of the size. Half of it, 1.04, around an axis 0.3 up gives
  // an ascent of 1.34 and a descent of 0.74.
  EXPECT_NEAR(plain.ascent, 0.3f * kS + total / 2, kTolerance);
  EXPECT_NEAR(plain.descent, total / 2 - 0.3f * kS, kTolerance);

  // The alignment text is shorter than the row and starts again, so the third column is
  // right-aligned like the first. The gap is a full size from an r column to an l column, and
  // nothing from an l column to the next r column.
  const MathBox aligned = lay(R"~(["m", [[["n", "1"], ["n", "22"], ["n", "333"]], [["n", "4444"], ["n", "5"], ["n", "6"]]], "[", "]", "rl"])~");
  // The cells come row by row: 1, 22, 333 and then 4444, 5, 6.
  const auto numbers = items_of<GlyphRun>(aligned);
  ASSERT_EQ(numbers.size(), 6u);
  // The content starts after the left bracket of 0.45 and the padding of 0.18.
  const float left = 0.45f * kS + 0.18f * kS;
  const float first = width(R"~(["n", "4444"])~");
  const float second = width(R"~(["n", "22"])~");
  EXPECT_NEAR(numbers[0]->at.x, left + first - width(R"~(["n", "1"])~"), kTolerance);  // right-aligned
  EXPECT_NEAR(numbers[1]->at.x, left + first + kS, kTolerance);                        // left-aligned after s
  EXPECT_NEAR(numbers[4]->at.x, left + first + kS, kTolerance);
  EXPECT_NEAR(numbers[5]->at.x, left + first + kS + second + width(R"~(["n", "333"])~") - width(R"~(["n", "6"])~"),
              kTolerance);  // right-aligned directly after the second column
}

// ---------------------------------------------------------------------------------------------
// Boxes and measuring

TEST_F(MathLayoutTest, ShiftingAChildGrowsTheParentAndMovesItsItems) {
  MathBox parent = empty_box(5);
  MathBox child;
  child.ascent = 3;
  child.descent = 1;
  child.items.push_back(FilledRect{{0, -3}, {2, 1}});
  child.items.push_back(Polyline{{{0, 0}, {1, 1}}, 1});
  // Moves the child 10 to the right and 4 up, then hands its items to the parent.
  shift_box(parent, std::move(child), 10, -4);
  // The width is not adjusted, although the moved child reaches beyond 5: whoever places a child
  // has to set the width.
  EXPECT_EQ(parent.width, 5);
  // Raising the child by 4 turns its ascent of 3 into 7. Its descent becomes 1 − 4 = −3, which is
  // below the parent's 0 and leaves that unchanged.
  EXPECT_EQ(parent.ascent, 7);
  EXPECT_EQ(parent.descent, 0);
  const FilledRect& rect = std::get<FilledRect>(parent.items[0]);
  EXPECT_EQ(rect.min, (MathPoint{10, -7}));
  EXPECT_EQ(rect.max, (MathPoint{12, -3}));
  EXPECT_EQ(std::get<Polyline>(parent.items[1]).points[1], (MathPoint{11, -3}));
  // The number wins over NaN from either side. std::max would give NaN here, because its
  // comparison with NaN is false and it then returns its first argument.
  EXPECT_EQ(max_of(NAN, 2), 2);
  EXPECT_EQ(min_of(3, NAN), 3);
}

// Measuring checks the tree first, so the faults of the check come back word for word, and then
// refuses a box with nothing to show. That message gives the width and then ascent and descent: a
// space of −1 em at size 21 reads as −21 x 0+0.
TEST_F(MathLayoutTest, MeasuringChecksLaysOutAndRefusesEmptyBoxes) {
  struct Case {
    const char* tree;
    const char* fault;
  };
  const Case faults[] = {
      {R"~(["g", []])~", "empty or not finite: 0 x 0+0"},
      {R"~(["s", -1.0])~", "empty or not finite: -21 x 0+0"},
      {R"~(["x", 1])~", "unknown node x with 1 arguments"},
      {R"~(["i", 5])~", "i: text"},
  };
  for (const Case& c : faults) {
    const auto measured = measure_formula(atlas_, json(c.tree), kS);
    ASSERT_FALSE(measured.ok()) << c.tree;
    EXPECT_EQ(measured.error(), c.fault) << c.tree;
  }
  const auto x = measure_formula(atlas_, json(R"~(["i", "x"])~"), kS);
  ASSERT_TRUE(x.ok());
  EXPECT_FLOAT_EQ(x->ascent, 0.54f * kS);
  EXPECT_FLOAT_EQ(x->descent, 0.02f * kS);
  // The measured size agrees with the box the layout gives in display style.
  EXPECT_FLOAT_EQ(x->width, width(R"~(["i", "x"])~"));
  // Numbers are written in their short form, so the float 0.1 does not show the digits of its
  // binary rounding, and values that are not finite get a name.
  EXPECT_EQ(math_number_text(0), "0");
  EXPECT_EQ(math_number_text(12.5f), "12.5");
  EXPECT_EQ(math_number_text(0.1f), "0.1");
  EXPECT_EQ(math_number_text(NAN), "NaN");
  EXPECT_EQ(math_number_text(INFINITY), "inf");
}

}}  // namespace
}  // namespace telmor
