// The model page: its columns, the dealing of topics, the counts line, and the page itself in an
// off-screen toolkit context with the window's fonts, driven through the input gate.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <limits>
#include <utility>

#include "app/model_page.h"
#include "app/panel_frames.h"
#include "shared_atlas_fixture.h"
#include "platform/input_gate.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Checks the model page from its plain functions up to the drawn page. The table tests call the
// functions for columns, dealing and counts directly; the frame tests draw the page alone in a
// window filling the display and read the regions, scroll offsets and actions it leaves in the
// App. A frame has to be drawn before a test can aim the pointer, since rectangles come from the
// record of the frame before. Actions pile up in the App over the frames of a test, as this
// harness does not take them out.
TEST(ModelPage, ColumnsFollowTheWidth) {
  struct Case {
    float width;
    int columns;
  };
  // The pairs 685/686 and 1025/1026 pin the exact widths where a column is added, 340 points
  // apart. The count stays between 1 and 3 even for a negative, NaN or infinite width, which could
  // not simply be converted to an int.
  const Case cases[] = {
      {100, 1},  {685, 1},  {686, 2},  {1025, 2}, {1026, 3}, {3000, 3},
      {6, 1},    {-40, 1},  {std::nanf(""), 1},   {std::numeric_limits<float>::infinity(), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(card_columns(c.width), c.columns) << c.width;
}

TEST(ModelPage, TopicsAreDealtInTurnFromTheFirstColumn) {
  using Columns = std::vector<std::vector<std::size_t>>;
  struct Case {
    std::size_t topics;
    int columns;
    Columns dealt;
  };
  // Topic i goes to column i modulo the column count. With 26 topics in 3 columns, topic 24 lands
  // in the first and 25 in the second, so the third holds one fewer. Columns that get no topic are
  // still returned, empty.
  const Case cases[] = {
      {26, 3, {{0, 3, 6, 9, 12, 15, 18, 21, 24}, {1, 4, 7, 10, 13, 16, 19, 22, 25}, {2, 5, 8, 11, 14, 17, 20, 23}}},
      {5, 2, {{0, 2, 4}, {1, 3}}},
      {2, 3, {{0}, {1}, {}}},
      {3, 1, {{0, 1, 2}}},
      {0, 2, {{}, {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(deal_topics(c.topics, c.columns), c.dealt) << c.topics << " in " << c.columns;
}

TEST(ModelPage, CountsLineCountsTheCapabilitiesOfEveryTopic) {
  IndexModel entry;
  entry.version = "2.0.1";
  // A topic without capabilities still counts as a topic: 2 + 0 + 1 capabilities in 3 topics.
  entry.topics = {{"A", {{"a1", "A one", "formula"}, {"a2", "A two", "formula"}}}, {"Empty", {}},
                  {"B", {{"b1", "B one", "procedure"}}}};
  EXPECT_EQ(capability_count(entry), 3u);
  EXPECT_EQ(model_counts_line(entry), "3 capabilities in 3 topics · version 2.0.1");
}

// The page filling a 1000 by 700 display, each frame fed through the input gate as the window
// feeds it; the regions move to the previous frame's record after every frame, as in the update.
class ModelPageFrames : public SharedAtlasTest {
 protected:
  void SetUp() override { open_context({1000, 700}); }

  void frame(std::string_view model, std::vector<InputEvent> events = {}) {
    gate_.begin_frame(RawInput{std::move(events), {}, {}, {}});
    // Input has to reach the toolkit's IO before NewFrame, which works out hovering and clicks
    // from it.
    gate_.feed(ImGui::GetIO());
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    // Begin reads the padding, so it is pushed before and popped right after; the page's own
    // drawing then sees the normal style.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    draw_model_page(app_, palette_for(true), model, available_rect());
    ImGui::End();
    ImGui::Render();
    app_.previous_regions = std::exchange(app_.regions, FrameRegions{});
  }

  const RegionMap& regions() const { return app_.previous_regions.regions; }

  InputGate gate_;
  App app_{make_worker_channel()};
};

TEST_F(ModelPageFrames, AModelNotInTheCatalogueDrawsNothingAndLeavesAScrollPending) {
  // The request must outlast a frame that cannot serve it, so that the next frame showing the page
  // still scrolls.
  app_.scroll_request = ScrollRequest{"model", ScrollKind::Bottom, 0};
  frame("physics");
  EXPECT_TRUE(regions().empty());
  EXPECT_TRUE(app_.previous_regions.scroll_offsets.empty());
  EXPECT_TRUE(app_.scroll_request);
  frame(kModelId);
  EXPECT_FALSE(app_.scroll_request) << "the page takes the request";
  EXPECT_TRUE(app_.previous_regions.scroll_offsets.contains("model"));
}

TEST_F(ModelPageFrames, ClickOnACapabilityRowOpensIt) {
  frame(kModelId);
  ASSERT_TRUE(regions().contains("model_header"));
  ASSERT_TRUE(regions().contains("model"));
  EXPECT_EQ(regions().at("model").top, regions().at("model_header").bottom + 14);
  const Rect row = regions().at("capability:lc_resonance");
  const float x = (row.left + row.right) / 2;
  const float y = (row.top + row.bottom) / 2;
  // The pointer moves in a frame of its own, so the row already lies under it when the button goes
  // down.
  frame(kModelId, {PointerMoved{x, y}});
  frame(kModelId, {ButtonEvent{0, true}});
  EXPECT_TRUE(app_.actions.empty()) << "a row clicks on release";
  frame(kModelId, {ButtonEvent{0, false}});
  // The count covers all frames so far, so it also shows that neither hovering nor pressing queued
  // anything.
  ASSERT_EQ(app_.actions.size(), 1u);
  EXPECT_EQ(app_.actions[0], Action(Open{"corvel", "lc_resonance"}));
}

TEST_F(ModelPageFrames, HoveringTheSummaryShowsItWholeInATooltip) {
  frame(kModelId);
  const Rect header = regions().at("model_header");
  struct Case {
    float below_top;  // points below the header's top
    bool tooltip;
    const char* where;
  };
  const Case cases[] = {{50, false, "the name"}, {70, true, "the summary"}};
  for (const Case& c : cases) {
    frame(kModelId, {PointerMoved{header.left + 100, header.top + c.below_top}});
    // A second frame without events lets the tooltip appear for the pointer's new place.
    frame(kModelId);
    const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
    // The toolkit keeps a tooltip's window after it was last shown, so finding it by name is not
    // enough; Active tells whether this frame uses it.
    const bool shown = tooltip != nullptr && tooltip->Active;
    EXPECT_EQ(shown, c.tooltip) << c.where;
    // The whole summary, wrapped: several rows where the header shows one.
    if (shown) {
      EXPECT_GT(tooltip->Size.y, 3 * 14.5f) << c.where;
    }
  }
}

}}  // namespace
}  // namespace telmor
