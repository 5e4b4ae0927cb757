// The window's fonts in an off-screen toolkit context: the families' order, where each glyph
// comes from, the atlas lookup and rebuilds at another pixel scale.
#include "fonts/fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <imgui.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "front/data.h"
#include "window_fonts_fixture.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using Names = std::vector<std::string_view>;

// The interface's symbols, and U+F000, which of the bold family's fonts only DejaVu Sans has.
constexpr std::string_view kInterfaceText =
    "☰ ☾ ☀ ✕ ▾ … − × · ° ² ³ √ ∑ ∫ ∞ ≤ ≥ ≠ ≈ → ← ↑ ↓ ± θ ω λ μ π Ω \xEF\x80\x80";

// The scalars of well-formed UTF-8.
std::vector<char32_t> decoded(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the number of continuation bytes, and the mask on the next line
    // keeps its payload bits: 0x1F, 0x0F or 0x07. For θ (CE B8) extra is 1, 0xCE & 0x1F is 0x0E,
    // and (0x0E << 6) | 0x38 is 0x3B8.
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    // Nothing compares i + k with the size, so the text has to end on a whole character.
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points.push_back(c);
    i += extra + 1;
  }
  return points;
}

// One context with the window fonts at one pixel per point, shared by the tests.
class FontAtlasTest : public WindowFontsTest {
 protected:
  // GoogleTest runs this once before the suite's first test, so the tests share one atlas and must
  // not rebuild it. kInterfaceText is handed over because later tests look up characters from it,
  // U+F000 among them.
  static void SetUpTestSuite() {
    const std::string_view texts[] = {kInterfaceText};
    start_context(1.0f, texts);
  }
};

TEST(FontDefinitions, FamiliesListTheirFontsInFallbackOrder) {
  const struct {
    FontFamily family;
    std::string_view name;
    Names fonts;
  } rows[] = {
      {FontFamily::Proportional, "proportional", {"ui", "sans"}},
      {FontFamily::Monospace, "monospace", {"ui-mono", "mono", "sans"}},
      {FontFamily::Bold, "bold", {"ui-bold", "bold", "sans", "ui", "sans"}},
      {FontFamily::Math, "math", {"serif", "ui", "sans"}},
      {FontFamily::MathItalic, "math-it", {"serif-it", "serif", "ui", "sans"}},
      {FontFamily::MathBold, "math-bf", {"serif-bf", "serif", "ui", "sans"}},
  };
  const FontDefinitions& definitions = font_definitions();
  // The loop indexes families by row, so a different count has to stop the test here. Position
  // counts too: families[i] must be the family of row i.
  ASSERT_EQ(definitions.families.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const FontFamilyDefinition& family = definitions.families[i];
    EXPECT_EQ(family.family, rows[i].family) << rows[i].name;
    EXPECT_EQ(family.name, rows[i].name);
    // The whole list is compared in order, so the repeated "sans" of the bold row is part of the
    // expectation.
    EXPECT_EQ(family.fonts, rows[i].fonts) << rows[i].name;
    EXPECT_EQ(family_named(rows[i].name), rows[i].family);
    EXPECT_EQ(family_name(rows[i].family), rows[i].name);
  }
  // "prose" is a second name for the proportional family: family_named accepts it, while
  // family_name gives back "proportional". The two names after it yield nullopt instead of falling
  // back to a default family.
  EXPECT_EQ(family_named("prose"), FontFamily::Proportional);
  EXPECT_EQ(family_named("italic"), std::nullopt);
  EXPECT_EQ(family_named(""), std::nullopt);
}

TEST(FontDefinitions, NineTrueTypeFilesAreCompiledIn) {
  const Names names = {"ui", "ui-bold", "ui-mono", "sans", "bold", "mono", "serif", "serif-it", "serif-bf"};
  const FontDefinitions& definitions = font_definitions();
  ASSERT_EQ(definitions.files.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const FontFile& file = definitions.files[i];
    EXPECT_EQ(file.name, names[i]);
    // Compares addresses: the lookup must return the entry inside definitions, not a copy.
    EXPECT_EQ(find_font_file(definitions, names[i]), &file);
    // Stops the test on a short file, because the comparison below reads four bytes without
    // checking the size.
    ASSERT_GT(file.bytes.size(), 100000u) << file.name;
    // A TrueType file starts with version 1.0 as a big-endian 16.16 number, 00 01 00 00. An
    // OpenType file with CFF outlines starts with "OTTO" and would fail here.
    const unsigned char version[4] = {0, 1, 0, 0};
    EXPECT_TRUE(std::equal(version, version + 4, file.bytes.begin())) << file.name;
  }
  EXPECT_EQ(find_font_file(definitions, "serif-bi"), nullptr);
  // Every family names only files that exist.
  for (const FontFamilyDefinition& family : definitions.families) {
    for (std::string_view name : family.fonts) EXPECT_NE(find_font_file(definitions, name), nullptr) << name;
  }
}

TEST(FontCodePoints, HoldTheBlocksTheModelAndTheGivenTexts) {
  // Ω and ≠ are also in kInterfaceText, so the texts overlap and the check for duplicates has
  // something to catch.
  const std::string_view texts[] = {kInterfaceText, "Ω≠ ✓", "\xE2\x9C\x88"};  // ✈ is in no block
  for (std::size_t f = 0; f < kFontFamilyCount; ++f) {
    const auto family = static_cast<FontFamily>(f);
    const std::vector<char32_t> points = window_code_points(family, texts);
    // The binary search in has() and adjacent_find both rely on sorted input, so an unsorted list
    // ends the test. The two checks together demand strictly ascending code points.
    ASSERT_TRUE(std::is_sorted(points.begin(), points.end()));
    EXPECT_EQ(std::adjacent_find(points.begin(), points.end()), points.end());
    auto has = [&](char32_t c) { return std::binary_search(points.begin(), points.end(), c); };
    for (char32_t c : decoded(kInterfaceText)) EXPECT_TRUE(has(c)) << family_name(family) << std::hex << unsigned(c);
    for (char32_t c : decoded(model_description_document())) {
      // Control characters such as line breaks are not drawn, and the list must leave U+000A out,
      // as checked further down.
      if (c >= 0x20) {
        EXPECT_TRUE(has(c)) << family_name(family) << std::hex << unsigned(c);
      }
    }
    const char32_t everywhere[] = {U'A', U'é', U'ÿ', U'Ł', U'α', U'ω', U'\u2026', U'₂', U'✈', U'≤', U'→'};
    for (char32_t c : everywhere) EXPECT_TRUE(has(c)) << family_name(family) << std::hex << unsigned(c);
    // Whole symbol blocks only where formulas and prose use them.
    const bool blocks = family == FontFamily::Proportional || family == FontFamily::Math;
    // Checked in both directions: present in the two families with blocks, absent from the other
    // four. Since the loop above demands the model text's characters in all families, none of
    // these four symbols may appear in that text, or this line fails for the families without
    // blocks.
    for (char32_t c : {U'⇔', U'∀', U'⋯', U'ℝ'}) EXPECT_EQ(has(c), blocks) << family_name(family) << std::hex << unsigned(c);
    EXPECT_FALSE(has(U'\n'));
    EXPECT_FALSE(has(U'\u4E00'));
  }
}

TEST_F(FontAtlasTest, TopBarSymbolsHaveRealGlyphsInTheProportionalFamily) {
  for (float size : baked_sizes(FontFamily::Proportional)) {
    const ImFont* font = font_for(FontFamily::Proportional, size).font;
    ASSERT_NE(font, nullptr);
    // FindGlyph would return the fallback glyph for a missing character and hide the gap;
    // FindGlyphNoFallback returns null instead.
    for (ImWchar c : {0x2630, 0x263E, 0x2600, 0x2715, 0x25BE, 0x2026, 0x2212}) {
      EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << std::hex << c << " at " << size;
    }
  }
}

// A code point list only says what is asked for. A character that none of the family's fonts
// contains can be on that list and still have no glyph, so this looks in the built font itself.
TEST_F(FontAtlasTest, EveryCharacterOfTheModelHasAGlyphInEveryFamily) {
  const std::vector<char32_t> points = decoded(model_description_document());
  for (std::size_t f = 0; f < kFontFamilyCount; ++f) {
    const auto family = static_cast<FontFamily>(f);
    const ImFont* font = font_for(family, 14.5f).font;
    for (char32_t c : points) {
      if (c < 0x20) continue;
      EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
          << family_name(family) << " lacks " << std::hex << unsigned(c);
    }
  }
}

// Each glyph of a family must be the one of the first font in its list that has it. A font
// alone in its own atlas, at the same size, shows what each font has and its glyph metrics.
TEST_F(FontAtlasTest, EachGlyphComesFromTheFirstFontOfItsFamilyThatHasIt) {
  const std::string_view texts[] = {kInterfaceText};
  // Every code point that any family bakes.
  ImFontGlyphRangesBuilder builder;
  // The proportional list has to cover the lists of the other families. A code point baked for
  // another family but missing here would have no glyph in the lone fonts, and the comparison
  // below would then expect the family to lack it.
  for (char32_t c : window_code_points(FontFamily::Proportional, texts)) builder.AddChar(static_cast<ImWchar>(c));
  // The atlas keeps a pointer to these ranges and reads them during Build, so they are declared
  // before the atlases and outlive them.
  ImVector<ImWchar> ranges;
  builder.BuildRanges(&ranges);

  // Lone atlases are cached by font and size, so "sans", which all families list, is rasterised
  // once per size and not once per lookup. Each atlas owns its ImFont, so the pointers returned
  // below stay good as long as this map does.
  std::map<std::pair<std::string_view, float>, std::unique_ptr<ImFontAtlas>> alone;
  auto font_alone = [&](std::string_view name, float size) -> const ImFont* {
    auto& atlas = alone[{name, size}];
    if (atlas == nullptr) {
      atlas = std::make_unique<ImFontAtlas>();
      // Dereferenced unchecked: the name must be one that find_font_file knows.
      const FontFile& file = *find_font_file(font_definitions(), name);
      ImFontConfig config;
      // The bytes belong to the font definitions. With the default setting the atlas would free
      // them when destroyed.
      config.FontDataOwnedByAtlas = false;
      // Oversampling shifts a glyph's horizontal box, so X0 and X1 can only be compared if these
      // two settings match those the window fonts are built with.
      config.OversampleH = 2;
      config.OversampleV = 1;
      atlas->AddFontFromMemoryTTF(const_cast<unsigned char*>(file.bytes.data()), static_cast<int>(file.bytes.size()),
                                  size, &config, ranges.Data);
      // ASSERT_TRUE does not compile here: it returns without a value, and this lambda returns a
      // pointer.
      EXPECT_TRUE(atlas->Build());
    }
    return atlas->Fonts[0];
  };

  for (const FontFamilyDefinition& family : font_definitions().families) {
    const std::vector<char32_t> points = window_code_points(family.family, texts);
    // Takes the second baked size, so a family must have at least two.
    const float size = baked_sizes(family.family)[1];
    const FontChoice choice = font_for(family.family, size);
    // Glyph metrics grow with the font size, so the comparisons below mean something only if
    // font_for returns exactly this size.
    ASSERT_FLOAT_EQ(choice.font->FontSize, size);
    int checked = 0;
    for (char32_t c : points) {
      const ImFontGlyph* expected = nullptr;
      std::string_view source;
      // Writes the fallback rule out: walk the list in order and stop at the first font with the
      // glyph. If none has it, expected stays null.
      for (std::string_view name : family.fonts) {
        expected = font_alone(name, size)->FindGlyphNoFallback(static_cast<ImWchar>(c));
        if (expected != nullptr) {
          source = name;
          break;
        }
      }
      const ImFontGlyph* got = choice.font->FindGlyphNoFallback(static_cast<ImWchar>(c));
      if (expected == nullptr) {
        EXPECT_EQ(got, nullptr) << family.name << " " << std::hex << unsigned(c);
        continue;
      }
      ASSERT_NE(got, nullptr) << family.name << " " << std::hex << unsigned(c);
      // A merged font does not record which file a glyph came from, so its advance and horizontal
      // extent serve as the fingerprint of the source.
      EXPECT_FLOAT_EQ(got->AdvanceX, expected->AdvanceX) << family.name << " " << std::hex << unsigned(c) << " from " << source;
      EXPECT_FLOAT_EQ(got->X0, expected->X0) << family.name << " " << std::hex << unsigned(c) << " from " << source;
      EXPECT_FLOAT_EQ(got->X1, expected->X1) << family.name << " " << std::hex << unsigned(c) << " from " << source;
      ++checked;
    }
    // Guards against an empty success: a family with hardly any glyphs would otherwise pass after
    // comparing next to nothing.
    EXPECT_GT(checked, 500) << family.name;
  }

  // The cases that matter most, by name.
  const struct {
    FontFamily family;
    ImWchar c;
    std::string_view source;
  } rows[] = {
      {FontFamily::Proportional, 0x2630, "sans"},  // ☰: Liberation Sans lacks it
      {FontFamily::Proportional, 0x263E, "sans"},  // ☾
      {FontFamily::Proportional, 0x2600, "sans"},  // ☀
      {FontFamily::Proportional, 'a', "ui"},
      {FontFamily::Bold, 'a', "ui-bold"},
      {FontFamily::Bold, 0x2630, "bold"},
      {FontFamily::Bold, 0xF000, "sans"},  // in neither bold face
      {FontFamily::Monospace, 'a', "ui-mono"},
      {FontFamily::Math, 'x', "serif"},
      {FontFamily::MathItalic, 'x', "serif-it"},
      {FontFamily::MathBold, 'x', "serif-bf"},
  };
  for (const auto& row : rows) {
    // The same size as in the loop above, so the lone atlases already built are used again.
    const float size = baked_sizes(row.family)[1];
    const ImFontGlyph* got = font_for(row.family, size).font->FindGlyphNoFallback(row.c);
    const ImFontGlyph* expected = font_alone(row.source, size)->FindGlyphNoFallback(row.c);
    ASSERT_NE(got, nullptr) << std::hex << row.c;
    ASSERT_NE(expected, nullptr) << std::hex << row.c;
    EXPECT_FLOAT_EQ(got->AdvanceX, expected->AdvanceX) << family_name(row.family) << " " << std::hex << row.c;
  }
}

TEST_F(FontAtlasTest, FontForTakesTheNearestBakedSizeAtOrAbove) {
  const struct {
    FontFamily family;
    float points;
    float baked;
  } rows[] = {
      {FontFamily::Proportional, 5.0f, 13.0f},    // below the smallest: the smallest
      {FontFamily::Proportional, 12.5f, 13.0f},
      {FontFamily::Proportional, 13.0f, 13.0f},   // exactly a baked size
      {FontFamily::Proportional, 14.0f, 14.5f},
      {FontFamily::Proportional, 19.74f, 22.0f},
      {FontFamily::Proportional, 40.0f, 22.0f},   // above the largest: the largest
      {FontFamily::Bold, 11.5f, 11.5f},
      {FontFamily::Bold, 22.0f, 22.0f},
      {FontFamily::Monospace, 14.0f, 14.0f},
      {FontFamily::Math, 21.0f, 22.0f},
      {FontFamily::MathItalic, 10.5f, 11.0f},
  };
  for (const auto& row : rows) {
    const FontChoice choice = font_for(row.family, row.points);
    ASSERT_NE(choice.font, nullptr);
    EXPECT_FLOAT_EQ(choice.font->FontSize, row.baked) << family_name(row.family) << " " << row.points;
    // The requested size is kept for drawing, whichever size was baked. At 19.74 points the
    // 22-point glyphs are drawn at about 0.9 of their size; only beyond the largest are they
    // enlarged, as 40 / 22 is about 1.8.
    EXPECT_FLOAT_EQ(choice.draw_size, row.points) << family_name(row.family) << " " << row.points;
  }
  EXPECT_EQ(ImGui::GetIO().FontDefault, font_for(FontFamily::Proportional, 14.5f).font);
  EXPECT_FLOAT_EQ(window_pixels_per_point(), 1.0f);
  EXPECT_GT(install_.code_points, 1000);
}

TEST_F(FontAtlasTest, AFrameRunsWithoutARenderer) {
  ImGuiIO& io = ImGui::GetIO();
  // NewFrame needs a valid display size and time step, which a platform backend would otherwise
  // supply.
  io.DisplaySize = ImVec2(800, 600);
  io.DeltaTime = 1.0f / 60.0f;
  for (int frame = 0; frame < 2; ++frame) {  // a new window shows from its second frame
    ImGui::NewFrame();
    // Text outside Begin and End goes into the toolkit's default window.
    ImGui::Text("Kinetic energy ☰ θ ≤ 2");
    ImGui::Render();
  }
  EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
}

TEST(FontInstall, RebuildsForAnotherScaleAndRefusesABadOne) {
  // A new context stays current only if no other was current before, so the context shared by
  // FontAtlasTest has to be gone by the time this runs.
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Neither font_for nor window_pixels_per_point is told which atlas to use, so nothing from
  // earlier tests in the same process may show through here.
  EXPECT_EQ(font_for(FontFamily::Proportional, 14.5f).font, nullptr);  // no window fonts yet
  EXPECT_FLOAT_EQ(window_pixels_per_point(), 1.0f);

  const FontInstall first = install_window_fonts(io, 1.0f);
  ASSERT_TRUE(first.ok) << first.error;
  const int font_count = io.Fonts->Fonts.Size;
  const FontInstall second = install_window_fonts(io, 2.0f);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(io.Fonts->Fonts.Size, font_count);  // replaced, not added
  EXPECT_FLOAT_EQ(window_pixels_per_point(), 2.0f);
  EXPECT_GT(second.atlas_width * second.atlas_height, first.atlas_width * first.atlas_height);
  const FontChoice choice = font_for(FontFamily::Math, 21.0f);
  // 21 points take the 22-point size, which at 2 pixels per point is baked 44 pixels high.
  EXPECT_FLOAT_EQ(choice.font->FontSize, 44.0f);
  EXPECT_FLOAT_EQ(choice.draw_size, 21.0f);  // points: the glyphs are baked at pixels
  EXPECT_EQ(io.FontDefault, font_for(FontFamily::Proportional, 14.5f).font);
  // The toolkit's own text (fields, tooltips) is 14.5 points too, not 29.
  EXPECT_FLOAT_EQ(io.FontDefault->FontSize * io.FontGlobalScale, 14.5f);

  for (float bad : {0.0f, -1.0f, 100.0f}) {
    // A bad scale is reported through ok and error. The check after the loop relies on the scale
    // of 2 from the last good install still being in force.
    const FontInstall refused = install_window_fonts(io, bad);
    EXPECT_FALSE(refused.ok) << bad;
    EXPECT_FALSE(refused.error.empty());
  }
  EXPECT_FLOAT_EQ(window_pixels_per_point(), 2.0f);  // a refused install leaves the atlas alone
  ImGui::DestroyContext(context);
}

TEST(FontInstall, CharactersATextBringsAreBakedByTheNextBuild) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  const std::array<std::string_view, 1> none = {""};
  const FontInstall first = install_window_fonts(io, 1.0f, none);
  ASSERT_TRUE(first.ok) << first.error;
  const ImWchar euro = 0x20AC;
  const ImWchar em = 0x043C;  // м
  // The premise of the test: if the euro sign were baked from the start, the later checks would
  // prove nothing.
  ASSERT_EQ(io.FontDefault->FindGlyphNoFallback(euro), nullptr) << "the euro sign is not among the fixed blocks";
  // Called for its effect: it clears a request that earlier drawing may have left pending.
  take_wanted_glyphs();
  note_drawn_text("plain ascii and θ");  // all baked: nothing asked
  EXPECT_FALSE(take_wanted_glyphs());
  note_drawn_text("€ ★ масса");
  EXPECT_TRUE(take_wanted_glyphs());
  // Taking the request clears it, yet the characters themselves stay available to
  // wanted_glyph_text below, which the rebuild needs.
  EXPECT_FALSE(take_wanted_glyphs()) << "once";
  const std::string wanted = wanted_glyph_text();
  for (std::string_view c : {"€", "★", "м", "а", "с"}) EXPECT_NE(wanted.find(c), std::string::npos) << c;
  // The view points into wanted, so that string has to live until the install has returned.
  const std::array<std::string_view, 1> texts = {wanted};
  const FontInstall second = install_window_fonts(io, 1.0f, texts);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_NE(io.FontDefault->FindGlyphNoFallback(euro), nullptr);
  EXPECT_NE(io.FontDefault->FindGlyphNoFallback(em), nullptr);
  note_drawn_text("€ ★ масса");
  EXPECT_FALSE(take_wanted_glyphs()) << "baked now";
  // No rebuild can supply this character. If it were asked for each time it is drawn, a frame loop
  // that rebuilds on request would rebuild on each frame.
  note_drawn_text("\xE2\x9C\xA8");  // ✨, which no embedded font has: asked for once
  EXPECT_TRUE(take_wanted_glyphs());
  note_drawn_text("\xE2\x9C\xA8");
  EXPECT_FALSE(take_wanted_glyphs());
  // The build times are printed for information and not checked, since they depend on the machine.
  std::printf("atlas %dx%d in %.3f s, then %dx%d in %.3f s with the new characters\n", first.atlas_width,
              first.atlas_height, first.build_seconds, second.atlas_width, second.atlas_height, second.build_seconds);
  ImGui::DestroyContext(context);
}

}}  // namespace
}  // namespace telmor
