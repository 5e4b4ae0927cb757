// The widgets in an off-screen toolkit context with the window's fonts: frames are laid out and
// rendered to draw lists, never to a screen.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "shared_atlas_fixture.h"
#include "fonts/fonts.h"
#include "theme/palette.h"
#include "theme/widgets.h"
#include "ui/text_layout.h"
#include "ui_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// A place outside the window at the origin, for frames in which nothing may be hovered.
const ImVec2 kAway{-100, -100};
// The single character U+2026, three bytes in UTF-8, so kEllipsis.size() is 3.
const std::string kEllipsis = "\xE2\x80\xA6";

// Each call of frame() lays out and ends one whole toolkit frame. A widget's rectangle is
// therefore learned in one frame and pointed at in a later one, and a press and its release need
// frames of their own. painted() uses the current window, so it has to be called from within a
// frame's body.
class WidgetFrames : public SharedAtlasTest {
 protected:
  // One frame with the pointer at `mouse`, `body` inside a window at the origin.
  void frame(ImVec2 mouse, bool button_down, const std::function<void()>& body) {
    ImGuiIO& io = ImGui::GetIO();
    // Input is set before the frame starts, because the toolkit finds presses and releases by
    // comparing the button with its state in the previous frame.
    io.MousePos = mouse;
    io.MouseDown[0] = button_down;
    ui_test::frame_in_area(body);
  }

  // Vertices that `draw` adds to the window's draw list.
  static std::vector<ImDrawVert> painted(const std::function<void()>& draw) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    // An index is kept instead of a pointer, since the vertex buffer may move when drawing makes
    // it grow.
    const int before = list->VtxBuffer.Size;
    draw();
    return {list->VtxBuffer.begin() + before, list->VtxBuffer.end()};
  }

  static bool has_colour(const std::vector<ImDrawVert>& vertices, std::uint32_t colour) {
    for (const ImDrawVert& v : vertices) {
      // Alpha is left out of the comparison, since edge smoothing and fading change it, but it
      // must not be zero: an invisible vertex does not count as painted.
      if ((v.col & ~IM_COL32_A_MASK) == (colour & ~IM_COL32_A_MASK) && v.col >> IM_COL32_A_SHIFT) return true;
    }
    return false;
  }
};

ImVec2 centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(WidgetFrames, DisabledAccentButtonNeverClicks) {
  const Palette& palette = palette_for(false);
  for (bool enabled : {true, false}) {
    Rect rect;
    // This frame only finds out where the button lies. The pointer stays away and the button is
    // up, so it cannot start a click.
    frame(kAway, false, [&] { rect = accent_button(palette, "Compute", 120, 36, enabled).rect; });
    EXPECT_EQ(rect.width(), 120);
    EXPECT_EQ(rect.height(), 36);
    int clicks = 0;
    // Hover, press, release over the button.
    for (bool down : {false, true, false}) {
      // The flag adds 0 or 1 per frame, so the sum also shows a click that is reported twice.
      frame(centre(rect), down, [&] { clicks += accent_button(palette, "Compute", 120, 36, enabled).clicked; });
    }
    EXPECT_EQ(clicks, enabled ? 1 : 0) << (enabled ? "enabled" : "disabled");
  }
}

TEST_F(WidgetFrames, ClickableRowFillsBySelectionThenHover) {
  const Palette& palette = palette_for(true);
  struct Row {
    bool selected;
    bool hovered;
    // Points at a member of the palette, and the checks below compare addresses, not colour
    // values.
    const Rgba* fill;  // none: no fill
  };
  const Row rows[] = {
      {false, false, nullptr},
      {false, true, &palette.hover},
      {true, false, &palette.accent_soft},
      {true, true, &palette.accent_soft},  // selection wins over hover
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "selected " << row.selected << ", hovered " << row.hovered);
    Rect rect;
    frame(kAway, false, [&] { rect = clickable_row(palette, "Kinetic energy", row.selected, false).rect; });
    std::vector<ImDrawVert> vertices;
    WidgetResponse response;
    // The row is drawn again at the same place, now with the pointer possibly over it, and only
    // this second drawing is examined.
    frame(row.hovered ? centre(rect) : kAway, false, [&] {
      vertices = painted([&] { response = clickable_row(palette, "Kinetic energy", row.selected, false); });
    });
    EXPECT_EQ(response.hovered, row.hovered);
    EXPECT_EQ(has_colour(vertices, imgui_colour(palette.accent_soft)), row.fill == &palette.accent_soft);
    EXPECT_EQ(has_colour(vertices, imgui_colour(palette.hover)), row.fill == &palette.hover);
    EXPECT_EQ(has_colour(vertices, imgui_colour(palette.accent)), row.selected) << "the mark and the text";
  }
}

TEST_F(WidgetFrames, ClickableRowOutsideTheClipTakesItsSpaceAndPaintsNothing) {
  const Palette& palette = palette_for(false);
  frame(kAway, false, [&] {
    const float width = ImGui::GetContentRegionAvail().x;
    // Moves the next item 200 points below the window's height, where the clip rectangle hides it.
    // The row is selected, so it would have a fill and a mark to paint if it were visible.
    ImGui::SetCursorPosY(ui_test::kWindowSize.y + 200);
    const float top = ImGui::GetCursorPosY();
    WidgetResponse response;
    const auto vertices = painted([&] { response = clickable_row(palette, "Far below", true, true); });
    EXPECT_TRUE(vertices.empty());
    // A skipped row must advance the layout as a painted one does, by its 27 points and the item
    // spacing. Otherwise the length of a list would depend on which rows are in view.
    EXPECT_EQ(ImGui::GetCursorPosY() - top, 27 + ImGui::GetStyle().ItemSpacing.y);
    EXPECT_EQ(response.rect.height(), 27);
    EXPECT_EQ(response.rect.width(), width);
    EXPECT_FALSE(response.clicked);
  });
}

TEST_F(WidgetFrames, SectionHeadingShowsCapitals) {
  frame(kAway, false, [&] {
    section_heading(palette_for(false).subtle, "straße");
    // The size belongs to the last item, so it has to be saved before the second heading replaces
    // it.
    const float width = ImGui::GetItemRectSize().x;
    section_heading(palette_for(false).subtle, "STRASSE");
    EXPECT_EQ(width, ImGui::GetItemRectSize().x) << "seven capitals, not six letters";
  });
}

TEST_F(WidgetFrames, LayoutTextCutsToOneRowWithAnEllipsis) {
  const Rgba colour = palette_for(false).text;
  frame(kAway, false, [&] {
    // A narrow width counts as 10 points: at 5 points that holds a few letters and "…".
    const std::string at_4 = layout_text(0, 0, "abcdefghij", 5, colour, 4, false);
    const std::string at_10 = layout_text(0, 0, "abcdefghij", 5, colour, 10, false);
    EXPECT_EQ(at_4, at_10);
    // This has to stop the test on failure: the subtraction below is unsigned and would wrap round
    // if the text were shorter than the ellipsis.
    ASSERT_GT(at_4.size(), kEllipsis.size()) << "the first characters stay";
    EXPECT_TRUE(at_4.ends_with(kEllipsis));
    EXPECT_TRUE(std::string_view("abcdefghij").starts_with(at_4.substr(0, at_4.size() - kEllipsis.size())));

    EXPECT_EQ(layout_text(0, 0, "fits", 13, colour, 300, true), "fits");
    EXPECT_TRUE(painted([&] { EXPECT_EQ(layout_text(0, 0, "", 13, colour, 300, false), ""); }).empty());
  });
}

TEST_F(WidgetFrames, ChipsAndPlainButtonsAreAtLeast28High) {
  const Palette& palette = palette_for(false);
  frame(kAway, false, [&] {
    const WidgetResponse chip = chip_button(palette, "Figures", true);
    const WidgetResponse plain = plain_button(palette.border, palette.muted, "Reset");
    EXPECT_EQ(chip.rect.height(), 28);
    EXPECT_EQ(plain.rect.height(), 28);
    // The label is measured at size 13, the size the chip's width is expected to follow. The 24
    // points are 12 on each side.
    const float label = measure_text_width("Figures", {.family = FontFamily::Proportional, .size = 13});
    EXPECT_FLOAT_EQ(chip.rect.width(), label + 24) << "the text and the button margins";
  });
}

}}  // namespace
}  // namespace telmor

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Sizes are points: fonts baked for two pixels a point give the same buttons and rows.
TEST(WidgetScale, ButtonsAndRowsKeepTheirPointSizeAtEveryPixelScale) {
  std::vector<Rect> sizes;
  for (float pixels_per_point : {1.0f, 2.0f}) {
    // Each pixel scale gets a context of its own, with its own fonts. CreateContext makes the new
    // context current only if there is none, so the first must be destroyed before the next turn.
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name the toolkit neither reads nor writes a settings file, so no saved layout
    // can affect the sizes.
    io.IniFilename = nullptr;
    // The toolkit needs a display size and a positive time step before a frame can start, and no
    // window backend supplies them here.
    io.DisplaySize = {800, 600};
    io.DeltaTime = 1.0f / 60;
    ASSERT_TRUE(install_window_fonts(io, pixels_per_point).ok);
    io.FontDefault = font_for(FontFamily::Proportional, 14.5f).font;
    ui_test::frame_in_area([&] {
      const Palette& palette = palette_for(false);
      const Rect button = plain_button(palette.border, palette.muted, "About").rect;
      const Rect row = clickable_row(palette, "Kinetic energy", false, false).rect;
      // Rect merely carries four numbers here: left and top hold the button's width and height,
      // right and bottom those of the row.
      sizes.push_back({button.width(), button.height(), row.width(), row.height()});
    });
    ImGui::DestroyContext(context);
  }
  ASSERT_EQ(sizes.size(), 2u);
  // The button's width follows its text, whose measured width may shift slightly with the size the
  // font is baked at, so one point of difference is allowed. The other sizes do not depend on the
  // label and must match exactly.
  EXPECT_NEAR(sizes[1].left, sizes[0].left, 1.0f);   // button width
  EXPECT_EQ(sizes[1].top, sizes[0].top);             // button height
  EXPECT_EQ(sizes[1].right, sizes[0].right);         // row width
  EXPECT_EQ(sizes[0].bottom, 27.0f);                 // row height
  EXPECT_EQ(sizes[1].bottom, 27.0f);
}

}}  // namespace
}  // namespace telmor
