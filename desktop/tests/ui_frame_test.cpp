// Framed boxes in an off-screen context: their size from the content, drawing order, nesting and
// their place in the layout. The built-in font is 13 points high; a window's content starts at
// (8, 8) and items are 8 apart across and 4 down.
#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "ui/frame.h"
#include "ui_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using UiFrame = ui_test::OffscreenUi;

const ImVec2 kContentStart{8, 8};
constexpr float kSpacingX = 8;
constexpr float kSpacingY = 4;

// The expected height is built from the margins and the measured text. In the first case two lines
// of 13 give 8 + 26 + 8 = 42, and the item width is 200 - 8 - 8 = 184. These are whole numbers, so
// exact comparison of floats is fine.
TEST_F(UiFrame, IsTheGivenWidthAndAsHighAsItsContentPlusMargins) {
  struct Case {
    const char* sentence;
    Margins margins;
    float width;
    const char* text;  // nullptr: no content
  };
  const Case cases[] = {
      {"two lines with even margins", {8, 8, 8, 8}, 200, "first line\nsecond line"},
      {"two lines with a margin of its own per side", {4, 10, 3, 7}, 160, "first line\nsecond line"},
      {"text wider than the frame overflows it; the width stays", {2, 2, 2, 2}, 30, "a line much wider than thirty"},
      {"an empty frame is as high as its margins", {5, 5, 6, 9}, 120, nullptr},
      {"an empty frame without margins has no height", {}, 80, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    Rect box;
    // Results are copied out of the callback because the toolkit's item and layout queries apply
    // only inside the running frame.
    ImVec2 content_at{-1, -1};
    float item_width = 0;
    float text_height = 0;
    frame([&] {
      begin_frame({.fill = 0xFF303030u, .margins = c.margins}, c.width);
      // Read before any content, so it shows the width that begin_frame itself sets for the
      // widgets inside.
      item_width = ImGui::CalcItemWidth();
      // Without content no item is submitted, so the height has to come from the margins alone,
      // with no line height or item spacing slipping in.
      if (c.text) {
        ImGui::TextUnformatted(c.text);
        content_at = ImGui::GetItemRectMin();
        text_height = ImGui::CalcTextSize(c.text).y;
      }
      box = end_frame();
    });
    EXPECT_EQ(box.left, kContentStart.x);
    EXPECT_EQ(box.top, kContentStart.y);
    EXPECT_EQ(box.width(), c.width);
    EXPECT_EQ(box.height(), c.margins.top + text_height + c.margins.bottom);
    EXPECT_EQ(item_width, c.width - c.margins.left - c.margins.right);
    if (c.text) {
      EXPECT_EQ(content_at.x, box.left + c.margins.left);
      EXPECT_EQ(content_at.y, box.top + c.margins.top);
    }
  }
}

TEST_F(UiFrame, DrawsShadowFillAndStrokeBehindItsContent) {
  // The shapes are found in the draw list by colour, so these three must differ from each other
  // and from the text colour.
  const std::uint32_t shadow = 0x80302010u, fill = 0xFF604020u, stroke = 0xFF10C0F0u;
  const FrameStyle style{.fill = fill,
                         .stroke_width = 2,
                         .stroke_colour = stroke,
                         .margins = {6, 6, 6, 6},
                         .rounding = 8,
                         .shadow = ShadowStyle{.blur = 8, .colour = shadow}};
  long shadow_at = -1, fill_at = -1, stroke_at = -1, text_at = -1;
  frame([&] {
    begin_frame(style, 200);
    ImGui::TextUnformatted("inside");
    end_frame();
    // Positions are read after end_frame. The height is known only once the content is laid out,
    // yet the box has to come before the content in the list, or it would cover the text.
    const ImDrawList& list = *ImGui::GetWindowDrawList();
    shadow_at = ui_test::first_drawn(list, shadow);
    fill_at = ui_test::first_drawn(list, fill);
    stroke_at = ui_test::first_drawn(list, stroke);
    text_at = ui_test::first_drawn(list, ImGui::GetColorU32(ImGuiCol_Text));
  });
  // One check against 0 is enough: the chain of strict comparisons below then puts the other three
  // positions above 0 too, so a shape that was not found, still at -1, fails the test.
  ASSERT_GE(shadow_at, 0);
  EXPECT_LT(shadow_at, fill_at);
  EXPECT_LT(fill_at, stroke_at);
  EXPECT_LT(stroke_at, text_at);
}

// Laid out twice because a frame that took its size from the previous run, or left some layout
// state behind, would show it only on the second.
TEST_F(UiFrame, NestsAndKeepsItsLayoutFromFrameToFrame) {
  const std::uint32_t outer_fill = 0xFF202020u, inner_fill = 0xFF405060u, inner_text = 0xFF80FF80u;
  const FrameStyle outer{.fill = outer_fill, .margins = {10, 10, 10, 10}};
  const FrameStyle inner{.fill = inner_fill, .margins = {4, 4, 4, 4}};
  const float line = 13;
  std::vector<Rect> first;
  for (int run = 0; run < 2; ++run) {
    Rect a, b, c;
    long outer_at = -1, inner_at = -1, text_at = -1;
    frame([&] {
      begin_frame(outer, 300);
      ImGui::TextUnformatted("title");
      // 280 is the outer width less its side margins: 300 - 10 - 10.
      begin_frame(inner, 280);
      // A colour of its own sets this line apart from "title", which is drawn earlier in the
      // ordinary text colour.
      ImGui::PushStyleColor(ImGuiCol_Text, inner_text);
      ImGui::TextUnformatted("one");
      ImGui::PopStyleColor();
      a = end_frame();
      begin_frame(inner, 280);
      ImGui::TextUnformatted("two");
      b = end_frame();
      // Frames end in reverse order of their beginning, so this third call closes the outer one.
      c = end_frame();
      const ImDrawList& list = *ImGui::GetWindowDrawList();
      outer_at = ui_test::first_drawn(list, outer_fill);
      inner_at = ui_test::first_drawn(list, inner_fill);
      text_at = ui_test::first_drawn(list, inner_text);
    });
    // The outer margin puts the title at y = 18. The first inner box follows at 18 + 13 + 4 = 35
    // and ends at 35 + 4 + 13 + 4 = 56.
    EXPECT_EQ(a, (Rect{18, 18 + line + kSpacingY, 298, 18 + line + kSpacingY + 4 + line + 4}));
    EXPECT_EQ(b, (Rect{18, a.bottom + kSpacingY, 298, a.bottom + kSpacingY + a.height()}));
    // The second inner box runs from 60 to 81, so the outer one ends at 91: its bottom margin
    // follows the last child directly, without item spacing.
    EXPECT_EQ(c, (Rect{8, 8, 308, b.bottom + 10}));
    EXPECT_LT(outer_at, inner_at);
    EXPECT_LT(inner_at, text_at);
    if (run == 0) {
      first = {a, b, c};
    } else {
      EXPECT_EQ((std::vector<Rect>{a, b, c}), first) << "the second frame lays out as the first";
    }
  }
}

TEST_F(UiFrame, IsOneItemOfTheLayout) {
  const FrameStyle style{.fill = 0xFF303030u, .margins = {6, 6, 6, 6}};
  Rect box, beside;
  ImVec2 item_min, item_max, cursor_after, beside_min;
  frame([&] {
    {
      ScopedFrame scoped(style, 150);
      ImGui::TextUnformatted("one line");
      // After an explicit end() the guard must not end the frame again when it goes out of scope.
      box = scoped.end();
    }
    // Read before anything else is submitted, since the next item replaces these values. They must
    // describe the whole box, not the text inside it.
    item_min = ImGui::GetItemRectMin();
    item_max = ImGui::GetItemRectMax();
    // Taken before SameLine, which moves the cursor back up beside the box.
    cursor_after = ImGui::GetCursorScreenPos();
    // The guard ends a frame it still holds, and a frame follows SameLine like any widget.
    ImGui::SameLine();
    {
      ScopedFrame scoped(style, 60);
    }
    beside_min = ImGui::GetItemRectMin();
    beside = {beside_min.x, beside_min.y, ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y};
  });
  EXPECT_EQ(box, (Rect{8, 8, 158, 8 + 6 + 13 + 6}));
  EXPECT_EQ(item_min.x, box.left);
  EXPECT_EQ(item_min.y, box.top);
  EXPECT_EQ(item_max.x, box.right);
  EXPECT_EQ(item_max.y, box.bottom);
  EXPECT_EQ(cursor_after.x, kContentStart.x);
  EXPECT_EQ(cursor_after.y, box.bottom + kSpacingY);
  // The box ends at x = 158 and y = 33, so the neighbour starts at 158 + 8 = 166. Being empty, it
  // is as high as its margins, 6 + 6 = 12.
  EXPECT_EQ(beside, (Rect{box.right + kSpacingX, box.top, box.right + kSpacingX + 60, box.top + 12}));
}

}}  // namespace
}  // namespace telmor
