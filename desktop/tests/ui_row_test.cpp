// Rows placed by hand: items packed from either edge and centred in the row, and wrapping lines.
#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "ui/row.h"
#include "ui_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using UiRow = ui_test::OffscreenUi;

TEST_F(UiRow, PacksItemsFromAnEdgeCentredInTheRow) {
  // Rows 40 high at y = 100 with 8 between items.
  struct Case {
    const char* sentence;
    bool right_to_left;
    float edge;
    float item_height;
    std::vector<float> lefts;  // of widths 50, 30, 70
    float top;
    float next_x;
  };
  // From the right the left edges are 300 - 50 = 250, 250 - 8 - 30 = 212 and 212 - 8 - 70 = 134;
  // next_x already includes the gap, 134 - 8 = 126. The top is 100 + (40 - 20) / 2 = 110. Height
  // 21 leaves 9.5, rounded down to 109, and height 50 gives -5, hence 95.
  const Case cases[] = {
      {"from the right edge leftwards", true, 300, 20, {250, 212, 134}, 110, 126},
      {"from the left edge rightwards", false, 10, 20, {10, 68, 106}, 110, 184},
      {"an odd leftover height puts the extra point below", true, 300, 21, {250, 212, 134}, 109, 126},
      {"an item taller than the row overhangs both sides", false, 10, 50, {10, 68, 106}, 95, 184},
  };
  const float widths[] = {50, 30, 70};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    std::vector<Rect> placed, buttons;
    float next_x = 0;
    frame([&] {
      RightToLeftRow from_right(c.edge, 100, 40, 8);
      LeftToRightRow from_left(c.edge, 100, 40, 8);
      // Both rows are built, and the reference picks the one the case is about. The cast gives the
      // two branches a common type.
      Row& row = c.right_to_left ? static_cast<Row&>(from_right) : from_left;
      for (int i = 0; i < 3; ++i) {
        // place() has to come before the widget: it moves the toolkit's cursor to the spot where
        // the button is then drawn.
        placed.push_back(row.place(widths[i], c.item_height));
        // The three buttons share the label "b", so each needs an ID of its own.
        ImGui::PushID(i);
        ImGui::Button("b", {widths[i], c.item_height});
        ImGui::PopID();
        buttons.push_back({ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y, ImGui::GetItemRectMax().x,
                           ImGui::GetItemRectMax().y});
      }
      next_x = row.next_x();
    });
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(placed[i], (Rect{c.lefts[i], c.top, c.lefts[i] + widths[i], c.top + c.item_height})) << "item " << i;
      EXPECT_EQ(buttons[i], placed[i]) << "the widget lands where the item was placed, item " << i;
    }
    EXPECT_EQ(next_x, c.next_x);
  }
}

TEST_F(UiRow, TakesAFramedWidgetsHeightByDefault) {
  Rect placed, button;
  float frame_height = 0;
  frame([&] {
    RightToLeftRow row(300, 100, 40, 8);
    placed = row.place(60);
    ImGui::Button("OK", {60, 0});
    button = {ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y, ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y};
    frame_height = ImGui::GetFrameHeight();
  });
  // 19 is the 13-point font plus 3 of frame padding above and below. Centring leaves (40 - 19) / 2
  // = 10.5, rounded down, so the item runs from 110 to 129.
  EXPECT_EQ(frame_height, 19);
  EXPECT_EQ(placed, (Rect{240, 110, 300, 129}));
  EXPECT_EQ(button, placed);
}

TEST_F(UiRow, WrapsWhenTheNextItemDoesNotFit) {
  // Lines 100 wide from (10, 20), 5 between items, 4 between lines.
  struct Item {
    float width;
    float height;
  };
  struct Case {
    const char* sentence;
    std::vector<Item> items;
    std::vector<ImVec2> at;
    float bottom;
  };
  // The right limit is 10 + 100 = 110. In the first case the third item would span 100 to 140, so
  // it wraps to y = 20 + 20 + 4 = 44. In the second, 80 + 30 is exactly 110 and stays. An item
  // wider than the line moves to a new line once and then overflows it.
  const Case cases[] = {
      {"two fit and the third wraps", {{40, 20}, {40, 20}, {40, 20}}, {{10, 20}, {55, 20}, {10, 44}}, 64},
      {"an exact fit stays on the line",
       {{30, 20}, {30, 20}, {30, 20}, {10, 20}},
       {{10, 20}, {45, 20}, {80, 20}, {10, 44}},
       64},
      {"an item wider than the line takes a line of its own",
       {{20, 20}, {150, 20}, {20, 20}},
       {{10, 20}, {10, 44}, {10, 68}},
       88},
      {"the tallest item sets the line's height", {{40, 20}, {40, 30}, {40, 20}}, {{10, 20}, {55, 20}, {10, 54}}, 74},
      {"nothing placed: the bottom is the top", {}, {}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    std::vector<ImVec2> at, cursor;
    float bottom = 0;
    frame([&] {
      WrappingRow row(10, 20, 100, 5, 4);
      for (const Item& item : c.items) {
        const Rect r = row.place(item.width, item.height);
        EXPECT_EQ(r.width(), item.width);
        EXPECT_EQ(r.height(), item.height);
        at.push_back({r.left, r.top});
        // No widget is drawn here, so the cursor shows where place() itself left it.
        cursor.push_back(ImGui::GetCursorScreenPos());
      }
      bottom = row.bottom();
    });
    // The loop indexes both lists, so their sizes have to agree first.
    ASSERT_EQ(at.size(), c.at.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
      EXPECT_EQ(at[i].x, c.at[i].x) << "item " << i;
      EXPECT_EQ(at[i].y, c.at[i].y) << "item " << i;
      EXPECT_EQ(cursor[i].x, c.at[i].x) << "the cursor is at item " << i;
      EXPECT_EQ(cursor[i].y, c.at[i].y) << "the cursor is at item " << i;
    }
    EXPECT_EQ(bottom, c.bottom);
  }
}

}}  // namespace
}  // namespace telmor
