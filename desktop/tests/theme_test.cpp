/*
 * Compares the theme's colour arithmetic, its two window styles and its text helpers with tables
 * of expected results. Colours start in a palette with premultiplied alpha, are placed by
 * apply_theme in the style record of the chosen theme, and become straight-alpha toolkit colours
 * when write_imgui_style copies the preferred record out. The tests that need a ThemeState build
 * their own, so order matters only within a test. There, a theme has to be applied before its
 * style is read, and animations have to be disabled again after a theme change to stop the cursor
 * blinking.
 */
#include "theme/theme.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <limits>

#include "theme/palette.h"
#include "theme/widgets.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// The pointer to member lets one row check the same colour in both palettes and also set it in the
// palettes built from the table.
struct PaletteRow {
  const char* field;
  Rgba Palette::*member;
  std::uint32_t light;
  std::uint32_t dark;
};

// Values are 0xRRGGBB and fully opaque. A colour added to Palette needs its row here.
constexpr PaletteRow kPaletteRows[] = {
    {"panel", &Palette::panel, 0xf6f4ef, 0x0b0b10},
    {"faint", &Palette::faint, 0xefece5, 0x101017},
    {"card", &Palette::card, 0xffffff, 0x15151d},
    {"field", &Palette::field, 0xf7f5f1, 0x1c1c26},
    {"hover", &Palette::hover, 0xece8e0, 0x22222e},
    {"border", &Palette::border, 0xe2ded5, 0x262631},
    {"text", &Palette::text, 0x19171f, 0xeeedf3},
    {"muted", &Palette::muted, 0x57545f, 0xa4a1ad},
    {"subtle", &Palette::subtle, 0x8e8a95, 0x6f6c7a},
    {"accent", &Palette::accent, 0xc8155a, 0xf0347a},
    {"accent_soft", &Palette::accent_soft, 0xfbe4ed, 0x3a1628},
    {"good", &Palette::good, 0x0f8055, 0x3ddc97},
    {"bad", &Palette::bad, 0xb03528, 0xff867a},
    {"bad_soft", &Palette::bad_soft, 0xfcece9, 0x34181a},
};

TEST(Palette, BothThemesHoldTheirColours) {
  EXPECT_FALSE(palette_for(false).dark);
  EXPECT_TRUE(palette_for(true).dark);
  // A palette built from the table alone equals the theme's: a colour the table misses stays
  // unset (transparent black) here and differs.
  Palette light;
  Palette dark;
  // The flag has no row in the table, so the dark palette gets it by hand before the whole records
  // are compared.
  dark.dark = true;
  for (const PaletteRow& row : kPaletteRows) {
    EXPECT_EQ(palette_for(false).*row.member, rgb(row.light)) << row.field;
    EXPECT_EQ(palette_for(true).*row.member, rgb(row.dark)) << row.field;
    light.*row.member = rgb(row.light);
    dark.*row.member = rgb(row.dark);
  }
  EXPECT_TRUE(palette_for(false) == light);
  EXPECT_TRUE(palette_for(true) == dark);
}

TEST(Palette, FadeScalesEveryPremultipliedChannel) {
  struct Row {
    Rgba colour;
    float factor;
    Rgba faded;
  };
  // Alpha is scaled along with the colours and each result is rounded: 0xc8155a is 200, 21, 90, so
  // a factor of 0.6 gives 120, 12.6 rounded to 13, 54 and alpha 153. Results stay within 0 to 255:
  // 128 x 3 = 384 becomes 255. A NaN result becomes 0, which happens to every channel for a NaN
  // factor, but only to the zero channels for an infinite one.
  const Row rows[] = {
      {rgb(0xc8155a), 0.6f, {120, 13, 54, 153}},  // the hovered border: alpha 153
      {rgb(0xc8155a), 0.22f, {44, 5, 20, 56}},
      {rgb(0xf0347a), 0.4f, {96, 21, 49, 102}},
      {{1, 3, 0, 255}, 0.5f, {1, 2, 0, 128}},  // halves round up
      {rgb(0x808080), 1.0f, rgb(0x808080)},
      {rgb(0x808080), 0.0f, {0, 0, 0, 0}},
      {rgb(0x808080), 3.0f, {255, 255, 255, 255}},  // clamped
      {rgb(0x808080), -1.0f, {0, 0, 0, 0}},
      {{0, 0, 0, 40}, 0.5f, {0, 0, 0, 20}},
      {rgb(0x000000), std::numeric_limits<float>::infinity(), {0, 0, 0, 255}},  // 0 × ∞ is no colour
      {rgb(0xffffff), std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(fade(row.colour, row.factor), row.faded) << row.factor;
  }
}

TEST(Palette, ToolkitColoursHaveStraightAlpha) {
  EXPECT_EQ(imgui_colour(rgb(0xc8155a)), IM_COL32(0xc8, 0x15, 0x5a, 255));
  // Faded: the colour stays, the alpha is the faded one.
  EXPECT_EQ(imgui_colour(rgb(0xc8155a), 0.6f), IM_COL32(0xc8, 0x15, 0x5a, 153));
  EXPECT_EQ(imgui_colour(Rgba{0, 0, 0, 40}), IM_COL32(0, 0, 0, 40));
  // Premultiplied channels are divided by alpha and rounded: 100 x 255 / 128 = 199.2 gives 199,
  // and 50 x 255 / 128 = 99.6 gives 100.
  EXPECT_EQ(imgui_colour(Rgba{100, 50, 0, 128}), IM_COL32(199, 100, 0, 128));
  // With alpha 0 there is nothing to divide by, so a fully transparent colour has to come out as
  // plain 0.
  EXPECT_EQ(imgui_colour(Rgba{0, 0, 0, 0}), 0u);
}

// ---------------------------------------------------------------------------------------------

ThemeState themed(bool dark) {
  ThemeState state;
  apply_theme(state, dark);
  return state;
}

TEST(Theme, WidgetStatesFollowTheTable) {
  for (bool dark : {false, true}) {
    const Palette& p = palette_for(dark);
    // Only the chosen style receives the theme's colours, so the preference decides which of the
    // two records is read. The visuals are copied because the ThemeState is a temporary, and the
    // rows below refer to members of this copy.
    const Visuals v = themed(dark).dark_preference ? themed(dark).dark.visuals : themed(dark).light.visuals;
    struct Row {
      const char* state;
      const WidgetVisuals& visuals;
      Rgba fill;
      Stroke border;
      Stroke text;
    };
    // The states differ in fill, border and text stroke. The hovered border is the accent faded to
    // 0.6, and the open state's text is a fixed grey or black that is not taken from the palette.
    const Row rows[] = {
        {"non-interactive", v.non_interactive, p.card, {1.0f, p.border}, {1.0f, p.text}},
        {"inactive", v.inactive, p.field, {1.0f, p.border}, {1.0f, p.text}},
        {"hovered", v.hovered, p.hover, {1.0f, fade(p.accent, 0.6f)}, {1.5f, p.text}},
        {"active", v.active, p.hover, {1.0f, p.accent}, {2.0f, p.text}},
        {"open", v.open, p.hover, {1.0f, p.accent}, {1.0f, dark ? rgb(0xd2d2d2) : rgb(0x000000)}},
    };
    for (const Row& row : rows) {
      const WidgetVisuals expected{row.fill, row.border, row.text, 8, 0};
      EXPECT_EQ(row.visuals, expected) << row.state << (dark ? " dark" : " light");
    }
  }
}

TEST(Theme, OtherSettingsOfBothThemes) {
  const Visuals light = themed(false).light.visuals;
  const Visuals dark = themed(true).dark.visuals;
  EXPECT_FALSE(light.dark_mode);
  EXPECT_TRUE(dark.dark_mode);
  // 56 and 102 are the alphas that fading an opaque colour gives at 0.22 and 0.4: 255 x 0.22 =
  // 56.1 and 255 x 0.4 = 102.
  EXPECT_EQ(light.selection_fill.a, 56);
  EXPECT_EQ(dark.selection_fill.a, 102);
  EXPECT_EQ(light.warning_text, rgb(0xff6400));
  EXPECT_EQ(dark.warning_text, rgb(0xff8f00));
  EXPECT_EQ(light.window_shadow, (Shadow{{0, 10}, 40, 0, {0, 0, 0, 40}}));
  EXPECT_EQ(dark.window_shadow, (Shadow{{0, 10}, 40, 0, {0, 0, 0, 140}}));
  EXPECT_EQ(light.popup_shadow, (Shadow{{0, 6}, 18, 0, {0, 0, 0, 30}}));
  EXPECT_EQ(dark.popup_shadow, (Shadow{{0, 6}, 18, 0, {0, 0, 0, 120}}));
  for (const Visuals* v : {&light, &dark}) {
    // Each record is compared with the palette that its own flag names, so the loop would notice
    // colours swapped between the themes.
    const Palette& p = palette_for(v->dark_mode);
    EXPECT_FALSE(v->text_override.has_value());
    EXPECT_EQ(v->selection_stroke, (Stroke{1.0f, p.accent}));
    EXPECT_EQ(v->hyperlink, p.accent);
    EXPECT_EQ(v->faint_background, p.faint);
    EXPECT_EQ(v->text_edit_background, p.field);
    EXPECT_EQ(v->code_background, p.field);
    EXPECT_EQ(v->error_text, rgb(0xff0000));
    EXPECT_EQ(v->window_corner_radius, 14);
    EXPECT_EQ(v->window_fill, p.card);
    EXPECT_EQ(v->window_stroke, (Stroke{1.0f, p.border}));
    EXPECT_EQ(v->menu_corner_radius, 10);
    EXPECT_EQ(v->panel_fill, p.panel);
    EXPECT_EQ(v->resize_corner_size, 12);
    EXPECT_EQ(v->clip_margin, 3);
    EXPECT_EQ(v->text_cursor, (TextCursor{{2.0f, p.accent}, true, 0.5f, 0.5f, false}));
  }
}

TEST(Theme, SwitchingWritesOnlyTheChosenStyle) {
  ThemeState state;
  apply_theme(state, true);
  EXPECT_TRUE(state.dark_preference);
  EXPECT_EQ(state.light.visuals, unthemed_style(false).visuals) << "the light style's colours are untouched";
  EXPECT_EQ(state.light.spacing.item_spacing, (Vec2{8, 8})) << "the text styles go to both";

  // From here on both styles have been themed once. Going back and forth must then reproduce the
  // same two records, which shows that applying a theme does not build on what an earlier call
  // left there.
  apply_theme(state, false);
  const WindowStyle first_light = state.light;
  const WindowStyle first_dark = state.dark;
  apply_theme(state, true);
  EXPECT_EQ(state.light, first_light);
  apply_theme(state, false);
  EXPECT_FALSE(state.dark_preference);
  EXPECT_EQ(state.light, first_light);
  EXPECT_EQ(state.dark, first_dark);
}

TEST(Theme, BoldTextStyleSetsTextAndSpacingOnly) {
  WindowStyle style = unthemed_style(false);
  // These two values are set to odd numbers before the copy is taken, so that a function resetting
  // them to defaults would be noticed.
  style.visuals.window_corner_radius = 3;
  style.animation.animation_seconds = 0.25f;
  WindowStyle before = style;
  add_bold_text_style(style);

  EXPECT_EQ(style.text_styles, (TextStyles{.heading = {FontFamily::Bold, 22},
                                           .body = {FontFamily::Proportional, 14.5f},
                                           .button = {FontFamily::Proportional, 14},
                                           .small = {FontFamily::Proportional, 12.5f},
                                           .monospace = {FontFamily::Monospace, 14}}));
  const Spacing& s = style.spacing;
  EXPECT_EQ(s.item_spacing, (Vec2{8, 8}));
  EXPECT_EQ(s.button_padding, (Vec2{12, 6}));
  EXPECT_EQ(s.interact_height, 30);
  EXPECT_EQ(s.interact_width, 40);
  EXPECT_EQ(s.combo_height, 320);
  EXPECT_EQ(s.scroll, (ScrollBars{true, 10, 12, 4, 0, 2, 6, 1, 1, 0.6f, 1, 1, 0.6f, false}));
  EXPECT_FALSE(style.selectable_labels);

  // The three parts that may change are copied into the old record. The comparison of whole
  // records then covers all the rest without naming each field.
  before.text_styles = style.text_styles;
  before.spacing = style.spacing;
  before.selectable_labels = style.selectable_labels;
  EXPECT_EQ(style, before) << "nothing else changes";
}

TEST(Theme, DisableAnimationsStaysOffAcrossThemeChanges) {
  ThemeState state = themed(false);
  disable_animations(state);
  for (const WindowStyle* style : {&state.light, &state.dark}) {
    EXPECT_EQ(style->animation.animation_seconds, 0);
    // At an infinite speed any scroll distance takes no time, which together with the zero limits
    // makes scrolling immediate.
    EXPECT_TRUE(std::isinf(style->animation.scroll_points_per_second));
    EXPECT_EQ(style->animation.scroll_min_seconds, 0);
    EXPECT_EQ(style->animation.scroll_max_seconds, 0);
    EXPECT_FALSE(style->visuals.text_cursor.blink);
  }
  // Applying a theme sets the cursor blinking again; the animations stay off.
  apply_theme(state, true);
  EXPECT_TRUE(state.dark.visuals.text_cursor.blink);
  EXPECT_EQ(state.dark.animation.animation_seconds, 0);
  // The blinking flag is part of the visuals that apply_theme rewrites, while the animation
  // settings are not. That is why the call has to be repeated after each theme change for the
  // cursor to stand still.
  disable_animations(state);
  EXPECT_FALSE(state.dark.visuals.text_cursor.blink);
}

TEST(Theme, ToolkitStyleTakesTheRecords) {
  for (bool dark : {false, true}) {
    const ThemeState state = themed(dark);
    const Palette& p = palette_for(dark);
    ImGuiStyle out;
    write_imgui_style(preferred_style(state), out);
    // The toolkit keeps style colours as floats. Packing them back to 32 bits allows an exact
    // comparison with imgui_colour.
    auto colour = [&](ImGuiCol slot) { return ImGui::ColorConvertFloat4ToU32(out.Colors[slot]); };
    EXPECT_EQ(colour(ImGuiCol_Text), imgui_colour(p.text));
    EXPECT_EQ(colour(ImGuiCol_WindowBg), imgui_colour(p.panel));
    EXPECT_EQ(colour(ImGuiCol_PopupBg), imgui_colour(p.card));
    EXPECT_EQ(colour(ImGuiCol_Button), imgui_colour(p.field));
    EXPECT_EQ(colour(ImGuiCol_ButtonHovered), imgui_colour(p.hover));
    EXPECT_EQ(colour(ImGuiCol_FrameBg), imgui_colour(p.field));
    // Only the alpha is compared: the shift drops the colour channels.
    EXPECT_EQ(colour(ImGuiCol_TextSelectedBg) >> IM_COL32_A_SHIFT, dark ? 102u : 56u);
    EXPECT_EQ(out.WindowRounding, 14);
    EXPECT_EQ(out.PopupRounding, 10);
    EXPECT_EQ(out.FrameRounding, 8);
    EXPECT_EQ(out.FramePadding.x, 12);
    // The record's vertical button padding is 6, which would give 14 + 2 x 6 = 26 points. The
    // toolkit gets 8 instead, since (30 - 14) / 2 = 8 reaches the interact height of 30.
    EXPECT_EQ(out.FramePadding.y, 8) << "a 14-point button is 30 points high";
    EXPECT_EQ(out.ItemSpacing.y, 8);
    EXPECT_EQ(out.ScrollbarSize, 10);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(NumberText, DropsTheTrailingPointZeroOfWholeNumbers) {
  struct Row {
    const char* text;
    const char* shown;
  };
  // The ending is dropped only when the text is an optional minus, at least one ASCII digit and
  // exactly ".0". So "2.00", "+2.0" and "1e5.0" stay as they are, and ".0" stays because no digit
  // stands before the point.
  const Row rows[] = {
      {"2.0", "2"},     {"-2.0", "-2"},     {"0.0", "0"},       {"10.0", "10"},    {"12.50", "12.50"},
      {"2.05", "2.05"}, {".0", ".0"},       {"-.0", "-.0"},     {"1e5.0", "1e5.0"}, {"", ""},
      {"20", "20"},     {"+2.0", "+2.0"},   {"--2.0", "--2.0"}, {"2.00", "2.00"},  {"1 000.0", "1 000.0"},
      {"٣.0", "٣.0"},  // only ASCII digits
  };
  for (const Row& row : rows) {
    EXPECT_EQ(number_text(row.text), row.shown) << row.text;
  }
}

TEST(Widget, UpperCaseIsFullUnicode) {
  struct Row {
    const char* text;
    const char* upper;
  };
  // One letter can become two, as ß turns into SS and the single character ﬁ into FI, so the
  // result cannot be assumed to have as many characters as the input.
  const Row rows[] = {
      {"inputs", "INPUTS"},
      {"Mixed Case 12", "MIXED CASE 12"},
      {"straße", "STRASSE"},  // lengthens
      {"ﬁeld", "FIELD"},
      {"énergie ω", "ÉNERGIE Ω"},
      {"istanbul", "ISTANBUL"},  // no Turkish dotted I whatever the machine's locale
      {"", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(upper_case(row.text), row.upper) << row.text;
  }
}

}}  // namespace
}  // namespace telmor
