// Regions, screen items and the scroll memory.
#include <gtest/gtest.h>

#include <cmath>

#include "app/regions.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Checks the records that drawing leaves behind, on plain values without a window: named regions,
// screen items, scroll offsets and scroll views. Regions are stored cut to the visible area and
// left out when nothing of them shows, while screen items are stored even out of sight, with a
// flag for visibility. A scroll request waits in its slot until the region it names asks for it;
// the new offset is then worked out from the previous frame's record and the slot is emptied.
TEST(Regions, RecordedCutToTheVisibleAreaAndReplacedByName) {
  const Rect screen{0, 0, 100, 100};
  RegionMap regions;
  record_region(regions, "a_button", {90, 10, 120, 20}, screen);
  EXPECT_EQ(regions.at("a_button"), (Rect{90, 10, 100, 20}));
  record_region(regions, "a_button", {1, 2, 3, 4}, screen);
  EXPECT_EQ(regions.at("a_button"), (Rect{1, 2, 3, 4}));
  record_region(regions, "result:3", {0, 100, 50, 120}, screen);  // touches the edge only
  record_region(regions, "result:4", {0, 150, 50, 170}, screen);
  EXPECT_FALSE(regions.contains("result:3"));
  EXPECT_FALSE(regions.contains("result:4"));
}

TEST(Regions, ScreenItemVisibleWhenItTouchesTheClip) {
  const Rect clip{0, 100, 200, 300};
  std::vector<ScreenItem> items;
  record_screen_item(items, clip, "capability", "Half hidden", "corvel/x", std::nullopt, true, {0, 290, 200, 317});
  // Its top lies exactly on the clip's bottom edge at 300 and counts as visible; one point lower
  // it does not. Regions differ here: one that only touches the edge is not recorded.
  record_screen_item(items, clip, "topic", "Edge", std::nullopt, false, false, {0, 300, 200, 327});
  record_screen_item(items, clip, "topic", "Below", std::nullopt, true, false, {0, 301, 200, 328});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items[0].visible);
  EXPECT_TRUE(items[0].selected);
  EXPECT_EQ(items[0].id, "corvel/x");
  EXPECT_TRUE(items[1].visible);
  EXPECT_EQ(items[1].expanded, false);
  EXPECT_FALSE(items[2].visible);
}

TEST(Regions, ScrollRequestAddsToThePreviousFrameOffset) {
  struct Case {
    ScrollKind kind;
    float amount;
    float expected;
  };
  // Each case starts from the remembered 50, as the previous record is never changed: 50 + 120 =
  // 170, and 50 - 200 is held at 0. A NaN amount also ends at 0 instead of spreading into the
  // offset.
  const Case cases[] = {
      {ScrollKind::By, 120, 170}, {ScrollKind::By, -200, 0}, {ScrollKind::Top, 0, 0},
      {ScrollKind::Bottom, 0, kScrollToBottom}, {ScrollKind::By, std::nanf(""), 0},
  };
  FrameRegions previous;
  remember_scroll(previous, "navigation", 50);
  for (const Case& c : cases) {
    // Every case needs a new request, because the matching call below empties the slot.
    std::optional<ScrollRequest> slot = ScrollRequest{"navigation", c.kind, c.amount};
    EXPECT_FALSE(scroll_request_for(slot, previous, "model"));
    ASSERT_TRUE(slot) << "a request for another region stays pending";
    EXPECT_EQ(scroll_request_for(slot, previous, "navigation"), c.expected);
    EXPECT_FALSE(slot);
  }
  std::optional<ScrollRequest> fresh = ScrollRequest{"answer", ScrollKind::By, 30};
  EXPECT_EQ(scroll_request_for(fresh, previous, "answer"), 30.0f);  // nothing remembered: from 0
}

TEST(Regions, RowsCutByAnEdgeOfTheViewAreLeftOutWhole) {
  // A view from 100 to 300; rows 32 high.
  const Rect visible{0, 100, 500, 300};
  struct Case {
    std::vector<Span> rows;
    float top, bottom;
    const char* why;
  };
  // An edge moves inward to the near side of the row it cuts: 280 to 312 crosses the bottom at
  // 300, so the view ends at 280. The row from 50 to 400 crosses both edges, and leaving it out
  // would leave nothing to show, so the view stays whole. An overlap of 0.2 points moves no edge.
  const Case cases[] = {
      {{{120, 152}, {160, 192}}, 100, 300, "rows inside stay"},
      {{{280, 312}}, 100, 280, "a row across the bottom edge goes, from its top"},
      {{{84, 116}}, 116, 300, "a row across the top edge goes, to its bottom"},
      {{{84, 116}, {120, 152}, {290, 322}}, 116, 290, "both edges at once"},
      {{{300, 332}, {60, 100}}, 100, 300, "rows that only touch an edge stay"},
      {{{99.8f, 131.8f}, {268.2f, 300.2f}}, 100, 300, "half a point over an edge is rounding"},
      {{{50, 400}}, 100, 300, "a row taller than the view is left to be cut"},
  };
  for (const Case& c : cases) {
    const Rect view = whole_rows_view(visible, c.rows);
    EXPECT_EQ(view.top, c.top) << c.why;
    EXPECT_EQ(view.bottom, c.bottom) << c.why;
    // Only top and bottom may move; the width of the view is kept.
    EXPECT_EQ(view.left, visible.left) << c.why;
    EXPECT_EQ(view.right, visible.right) << c.why;
  }
}

TEST(Regions, ScrollViewsAndOffsetsRememberedByName) {
  FrameRegions regions;
  // A name without a remembered offset reads as 0, so a region starts at its top the first time it
  // is drawn.
  EXPECT_EQ(remembered_scroll(regions, "page"), 0);
  remember_scroll(regions, "page", 80);
  remember_scroll_view(regions, "page", {{0, 100, 500, 300}, 640, true});
  remember_scroll_view(regions, "page", {{0, 100, 500, 300}, 520, true});
  EXPECT_EQ(remembered_scroll(regions, "page"), 80);
  EXPECT_EQ(regions.scroll_views.at("page").content, 520) << "the later view replaces the earlier";
}

}}  // namespace
}  // namespace telmor
