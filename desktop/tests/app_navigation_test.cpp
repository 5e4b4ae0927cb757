// The navigation panel in frames of the window's layout, in an off-screen toolkit context with
// the window fonts: keys, text and clicks go through the input gate as the window feeds them.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/operations.h"
#include "app_frame_fixture.h"
#include "front/search.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Drives the navigation panel through whole window frames: the search field and its hits, the
// browse list of topics and capabilities, and the scrolling of both. Tests change the App or send
// keys, text and clicks, then read the returned actions and the regions, rows and scroll offset
// recorded by the last frame. A returned action has no effect until a test performs it, and a
// change made in the App shows in the records only after another frame. Expected hits come from
// search itself, asked with this one limit.
constexpr std::size_t kLimit = 60;

// The frame harness with the navigation panel's own lookups.
class NavigationPanel : public AppFrameTest {
 protected:
  // The search field takes the focus one frame after the request.
  void focus_search_field() {
    app_->focus_search = true;
    frame();
    frame();
  }

  // Counts the hits with some part in view, not all hits found, because a row scrolled out of
  // sight records no region.
  std::size_t result_regions() const {
    return std::count_if(app_->regions.regions.begin(), app_->regions.regions.end(),
                         [](const auto& entry) { return entry.first.starts_with("result:"); });
  }

  // Throws when the last frame recorded no offset for the panel, so a missing record cannot pass
  // for offset 0.
  float remembered_offset() const { return app_->regions.scroll_offsets.at("navigation"); }
};

KeyEvent pressed(Key key) { return {key, true, {}}; }

// A middle topic of the catalogue, far enough down that its rows have to be scrolled to.
const IndexTopic& middle_topic() {
  const std::vector<IndexTopic>& topics = model_index().front().topics;
  return topics[topics.size() / 2];
}

TEST_F(NavigationPanel, SearchKeysMoveTheSelectionClearTheSearchAndChoose) {
  const std::size_t last = search("pendulum", kLimit).size() - 1;
  // Some rows below start at selection 2, which exists only with three hits or more.
  ASSERT_GE(last, 2u);
  struct Row {
    const char* sentence;
    std::string text;
    bool focused;
    std::size_t selection;
    InputEvent event;
    std::size_t expected_selection;
    std::vector<Action> expected_actions;
  };
  // The selection counts from 0 but Choose takes the number of the hit from 1, so Enter on
  // selection 1 gives Choose{2}. Escape leaves the selection at 2 because its Search action is
  // only returned here, not performed.
  const Row rows[] = {
      {"Down moves to the next hit", "pendulum", true, 0, pressed(Key::Down), 1, {}},
      {"Down on the last hit changes nothing", "pendulum", true, last, pressed(Key::Down), last, {}},
      {"Up moves to the hit before", "pendulum", true, 2, pressed(Key::Up), 1, {}},
      {"Up on the first hit changes nothing", "pendulum", true, 0, pressed(Key::Up), 0, {}},
      {"typing goes back to the first hit", "pendulum", true, 2, TextEvent{'s'}, 0, {}},
      {"Enter chooses the selected hit by its number", "pendulum", true, 1, pressed(Key::Enter), 1, {Choose{2}}},
      {"Enter without hits chooses nothing", "zzzzqqq", true, 0, pressed(Key::Enter), 0, {}},
      {"Escape clears the search", "pendulum", true, 2, pressed(Key::Escape), 2, {Search{""}}},
      {"Escape outside the field does nothing", "pendulum", false, 2, pressed(Key::Escape), 2, {}},
      {"arrows outside the field move nothing", "pendulum", false, 1, pressed(Key::Down), 1, {}},
  };
  for (const Row& row : rows) {
    restart();
    app_->search_text = row.text;
    if (row.focused) focus_search_field();
    frame();
    // Set last, after the frames that first show the text, so the event meets exactly the
    // selection the row names.
    app_->search_selection = row.selection;
    std::vector<Action> actions;
    // Only the key is taken from a key event; tap builds the press and adds the release a frame
    // later. Text needs a single frame.
    if (const auto* key = std::get_if<KeyEvent>(&row.event)) {
      actions = tap(key->key);
    } else {
      actions = frame({row.event});
    }
    EXPECT_EQ(app_->search_selection, row.expected_selection) << row.sentence;
    EXPECT_EQ(actions, row.expected_actions) << row.sentence;
  }
}

TEST_F(NavigationPanel, EscapeEmptiesTheSearchFromTheNextFrameOn) {
  focus_search_field();
  frame({TextEvent{'p'}, TextEvent{'e'}, TextEvent{'n'}, TextEvent{'d'}});
  frame();
  EXPECT_EQ(app_->search_text, "pend");
  EXPECT_GT(result_regions(), 0u);
  const std::vector<Action> actions = tap(Key::Escape);
  ASSERT_EQ(actions, std::vector<Action>{Search{""}});
  // Escape only queues the empty search; the text changes when the action is performed.
  perform(actions);
  frame();
  frame();
  EXPECT_EQ(app_->search_text, "");
  EXPECT_EQ(result_regions(), 0u);
  // The label contains the catalogue's capability count, so lookups by it must change whenever
  // that count does.
  EXPECT_TRUE(has_item("Overview · 134 capabilities"));
}

TEST_F(NavigationPanel, FocusRequestWaitsWhileThePanelIsHidden) {
  app_->navigation = Navigation::Hidden;
  app_->focus_search = true;
  frame();
  // A hidden panel has no field to focus, so the request must stay set until the panel is drawn
  // again.
  EXPECT_TRUE(app_->focus_search);
  EXPECT_FALSE(has_region("search_box"));

  app_->navigation = Navigation::Shown;
  frame();
  EXPECT_FALSE(app_->focus_search);
  // The frame before took the request; the field can receive text only after this one.
  frame();
  frame({TextEvent{'g'}});
  EXPECT_EQ(app_->search_text, "g");
}

TEST_F(NavigationPanel, ResultRowsRecordTheirRegionsCutToTheListsView) {
  const std::size_t energy_hits = search("energy", kLimit).size();
  ASSERT_GT(energy_hits, 20u) << "more hits than the view holds";
  struct Row {
    const char* sentence;
    std::string text;
    bool browse_list;
  };
  const Row rows[] = {
      {"hits are listed", "energy", false},
      {"nothing found lists nothing", "zzzzqqq", false},
      {"blanks only show the browse list", "   ", true},
  };
  for (const Row& row : rows) {
    restart();
    app_->search_text = row.text;
    frame();
    frame();
    const std::size_t hits = search(row.text, kLimit).size();
    EXPECT_EQ(has_item("Overview · 134 capabilities"), row.browse_list) << row.sentence;
    // Blanks count as no search and bring back the browse list, while a search without hits shows
    // neither the browse list nor any result.
    if (row.browse_list || hits == 0) {
      EXPECT_EQ(result_regions(), 0u) << row.sentence;
      continue;
    }
    ASSERT_TRUE(has_region("result:1")) << row.sentence;
    EXPECT_FLOAT_EQ(region("result:1").height(), 46);
    EXPECT_FALSE(has_region("result:" + std::to_string(hits))) << "scrolled out of sight";
    const std::size_t shown = result_regions();
    ASSERT_GT(shown, 1u);
    // The list is not scrolled, so the visible hits run from 1 without a gap and their count is
    // also the number of the lowest one.
    EXPECT_LT(region("result:" + std::to_string(shown)).height(), 46) << "the lowest row is cut at the view's edge";
  }
}

TEST_F(NavigationPanel, ArrowKeysScrollTheSelectedResultIntoViewByTheLeastDistance) {
  app_->search_text = "energy";
  focus_search_field();
  frame();
  const std::size_t shown = result_regions();
  // With 12 rows in view, selection 15 is row 17 after Down, since selections count from 0 and
  // rows from 1. That is shown + 5, well below the view, so the list has to scroll.
  app_->search_selection = shown + 3;
  tap(Key::Down);
  frame();
  const std::string selected = "result:" + std::to_string(shown + 5);
  ASSERT_TRUE(has_region(selected));
  EXPECT_FLOAT_EQ(region(selected).height(), 46) << "wholly in view";
  EXPECT_FALSE(has_region("result:" + std::to_string(shown + 6))) << "at the bottom edge, not beyond";

  // Up onto a row in view scrolls nothing.
  const float offset = remembered_offset();
  // The row above the one just scrolled to is already in view, so the remembered offset must stay
  // exactly the same.
  tap(Key::Up);
  frame();
  EXPECT_EQ(remembered_offset(), offset);
}

TEST_F(NavigationPanel, ClicksOnRowsPushTheirActions) {
  app_->search_text = "pendulum";
  frame();
  EXPECT_EQ(click(region("result:2")), std::vector<Action>{Choose{2}});

  // The click's Choose was not performed, so the search is still there and has to be emptied by
  // hand to bring back the browse list.
  app_->search_text.clear();
  frame();
  EXPECT_EQ(click(item("Overview · 134 capabilities").rect), (std::vector<Action>{Open{"corvel", std::nullopt}}));

  const IndexTopic& topic = middle_topic();
  // A topic row opens in place and queues no action; the click's second frame already records it
  // as expanded.
  EXPECT_TRUE(click(item(topic.name).rect).empty());
  ASSERT_EQ(item(topic.name).expanded, true);
  const IndexCap& cap = topic.caps.front();
  EXPECT_EQ(item(cap.name).id, "corvel/" + cap.id);
  EXPECT_EQ(click(item(cap.name).rect), (std::vector<Action>{Open{"corvel", cap.id}}));
}

TEST_F(NavigationPanel, RevealOpensTheTopicAndCentresTheRowOnceTheBrowseListShows) {
  const IndexTopic& topic = middle_topic();
  const IndexCap& cap = topic.caps[topic.caps.size() / 2];
  app_->search_text = "energy";
  frame();
  // Opened while search results cover the browse list, so the reveal cannot be carried out yet.
  open_capability(*app_, *window_, kModelId, cap.id, false);
  frame();
  EXPECT_TRUE(app_->reveal) << "pending while the results are shown";

  app_->search_text.clear();
  frame();
  EXPECT_FALSE(app_->reveal);
  // The frame before used up the reveal; the row's place is read after one more frame, once the
  // scrolling shows in the records.
  frame();
  ASSERT_EQ(item(topic.name).expanded, true);
  const ScreenItem row = item(cap.name);
  EXPECT_TRUE(row.selected);
  EXPECT_TRUE(row.visible);
  // The list's view is measured from below the search box to the bottom of the panel, and the
  // row's centre may lie up to 6 points from its middle.
  const float view_middle = (region("search_box").bottom + region("navigation").bottom) / 2;
  EXPECT_NEAR((row.rect.top + row.rect.bottom) / 2, view_middle, 6);
}

TEST_F(NavigationPanel, ACollapsedTopicStaysCollapsedUntilARevealNamesOneOfItsCapabilities) {
  const std::vector<IndexTopic>& topics = model_index().front().topics;
  const IndexTopic& first = topics.front();
  const IndexTopic& other = topics[1];
  open_capability(*app_, *window_, kModelId, first.caps.front().id, false);
  frame();
  ASSERT_EQ(item(first.name).expanded, true);

  // The topic collapses although the capability opened last belongs to it: a reveal opens a topic
  // once and does not hold it open.
  click(item(first.name).rect);
  frame();
  EXPECT_EQ(item(first.name).expanded, false);

  open_capability(*app_, *window_, kModelId, other.caps.front().id, false);
  frame();
  EXPECT_EQ(item(first.name).expanded, false) << "a reveal elsewhere";
  EXPECT_EQ(item(other.name).expanded, true);

  // Names another capability than the first reveal where the topic has several, as any of them
  // reopens it.
  open_capability(*app_, *window_, kModelId, first.caps.back().id, false);
  frame();
  EXPECT_EQ(item(first.name).expanded, true);
}

TEST_F(NavigationPanel, ScrollRequestsMoveTheListFromItsLastOffset) {
  struct Row {
    ScrollKind kind;
    float amount;
    float expected;  // below 0: the end of the list
  };
  // The rows share one App, so their order matters: 0 + 50 = 50, then 50 + 120 = 170, then 170 -
  // 200 is held at 0.
  const Row rows[] = {
      {ScrollKind::By, 50, 50}, {ScrollKind::By, 120, 170}, {ScrollKind::By, -200, 0},
      {ScrollKind::Bottom, 0, -1}, {ScrollKind::Top, 0, 0},
  };
  for (const Row& row : rows) {
    app_->scroll_request = ScrollRequest{"navigation", row.kind, row.amount};
    frame();
    EXPECT_FALSE(app_->scroll_request);
    if (row.expected >= 0) {
      EXPECT_EQ(remembered_offset(), row.expected);
    } else {
      // The length of the list is not fixed here, so the end is only bounded: past the 170 reached
      // before, yet a real offset.
      EXPECT_GT(remembered_offset(), 170);
      EXPECT_LT(remembered_offset(), 1000) << "clamped to the end";
    }
  }
}

}}  // namespace
}  // namespace telmor
