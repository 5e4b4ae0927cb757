// Regions, screen items and the scroll memory.
#include <gtest/gtest.h>

#include <cmath>

#include "app/regions.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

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
  const Case cases[] = {
      {ScrollKind::By, 120, 170}, {ScrollKind::By, -200, 0}, {ScrollKind::Top, 0, 0},
      {ScrollKind::Bottom, 0, kScrollToBottom}, {ScrollKind::By, std::nanf(""), 0},
  };
  FrameRegions previous;
  remember_scroll(previous, "navigation", 50);
  for (const Case& c : cases) {
    std::optional<ScrollRequest> slot = ScrollRequest{"navigation", c.kind, c.amount};
    EXPECT_FALSE(scroll_request_for(slot, previous, "model"));
    ASSERT_TRUE(slot) << "a request for another region stays pending";
    EXPECT_EQ(scroll_request_for(slot, previous, "navigation"), c.expected);
    EXPECT_FALSE(slot);
  }
  std::optional<ScrollRequest> fresh = ScrollRequest{"answer", ScrollKind::By, 30};
  EXPECT_EQ(scroll_request_for(fresh, previous, "answer"), 30.0f);  // nothing remembered: from 0
}

}}  // namespace
}  // namespace telmor
