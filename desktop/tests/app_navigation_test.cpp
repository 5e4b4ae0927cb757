// The navigation panel in frames of the window's layout, in an off-screen toolkit context with
// the window fonts: keys, text and clicks go through the input gate as the window feeds them.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/frame.h"
#include "app/operations.h"
#include "automation/perform.h"
#include "front/search.h"
#include "theme/fonts.h"
#include "theme/theme.h"
#include "ui/input_gate.h"

namespace telmor {
namespace {

constexpr std::size_t kLimit = 60;

class NavigationPanel : public ::testing::Test {
 protected:
  // The atlas is baked once and shared; every App gets a fresh context over it.
  static void SetUpTestSuite() {
    atlas_ = new ImFontAtlas;
    ImGuiContext* baking = ImGui::CreateContext(atlas_);
    const FontInstall install = install_window_fonts(ImGui::GetIO(), 1.0f);
    ImGui::DestroyContext(baking);
    ASSERT_TRUE(install.ok) << install.error;
  }
  static void TearDownTestSuite() {
    delete atlas_;
    atlas_ = nullptr;
  }
  void SetUp() override { start(); }
  void TearDown() override { stop(); }

  // A new App in a new toolkit context, as a scripted run starts it.
  void start() {
    gui_ = ImGui::CreateContext(atlas_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = {1200, 800};
    io.DeltaTime = 1.0f / 60;
    io.FontDefault = font_for(*atlas_, FontFamily::Proportional, 14.5f).font;
    map_editing_keys(io);
    window_ = std::make_unique<WindowContext>();
    app_ = std::make_unique<App>(make_worker_channel());
    app_->scripted = true;
    app_->focus_ask = false;
    apply_theme(app_->theme, false);
    disable_animations(app_->theme);
    install_theme(app_->theme);
    // The toolkit's first frame lays windows out but takes no focus request yet.
    frame();
  }
  void stop() {
    app_.reset();
    window_.reset();
    ImGui::DestroyContext(gui_);
  }
  void restart() {
    stop();
    start();
  }

  // The keys a text field reads, under their window-system codes as the GLFW back end maps them.
  static void map_editing_keys(ImGuiIO& io) {
    const std::pair<ImGuiKey, Key> keys[] = {
        {ImGuiKey_Tab, Key::Tab},       {ImGuiKey_LeftArrow, Key::Left}, {ImGuiKey_RightArrow, Key::Right},
        {ImGuiKey_UpArrow, Key::Up},    {ImGuiKey_DownArrow, Key::Down}, {ImGuiKey_Home, Key::Home},
        {ImGuiKey_End, Key::End},       {ImGuiKey_Delete, Key::Delete},  {ImGuiKey_Backspace, Key::Backspace},
        {ImGuiKey_Enter, Key::Enter},   {ImGuiKey_Escape, Key::Escape},  {ImGuiKey_KeyPadEnter, Key::KeypadEnter},
        {ImGuiKey_A, Key::A},           {ImGuiKey_C, Key::C},            {ImGuiKey_V, Key::V},
        {ImGuiKey_X, Key::X},           {ImGuiKey_Y, Key::Y},            {ImGuiKey_Z, Key::Z},
    };
    for (const auto& [toolkit, key] : keys) io.KeyMap[toolkit] = static_cast<int>(key);
  }

  // One frame of the window's layout; the actions it queued, not yet performed.
  std::vector<Action> frame(std::vector<InputEvent> events = {}) {
    RawInput input;
    input.events = std::move(events);
    window_->input().begin_frame(std::move(input));
    window_->input().feed(ImGui::GetIO());
    ImGui::NewFrame();
    app_->previous_regions = std::exchange(app_->regions, new_frame_regions());
    draw_frame(*app_, *window_, palette_for(app_->dark));
    ImGui::Render();
    return std::exchange(app_->actions, {});
  }

  // Presses the key in one frame and lets it go in the next; the actions of both.
  std::vector<Action> tap(Key key) {
    std::vector<Action> actions = frame({KeyEvent{key, true, {}}});
    for (Action& action : frame({KeyEvent{key, false, {}}})) actions.push_back(std::move(action));
    return actions;
  }

  std::vector<Action> click(const Rect& rect) {
    std::vector<Action> actions =
        frame({PointerMoved{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, ButtonEvent{0, true}});
    for (Action& action : frame({ButtonEvent{0, false}})) actions.push_back(std::move(action));
    return actions;
  }

  // The search field takes the focus one frame after the request.
  void focus_search_field() {
    app_->focus_search = true;
    frame();
    frame();
  }

  void perform(const std::vector<Action>& actions) {
    for (const Action& action : actions) ASSERT_TRUE(perform_action(*app_, *window_, action).ok());
  }

  bool has_region(const std::string& name) const { return app_->regions.regions.contains(name); }
  Rect region(const std::string& name) const {
    if (!has_region(name)) ADD_FAILURE() << "no region " << name;
    return has_region(name) ? app_->regions.regions.at(name) : Rect{};
  }

  std::size_t result_regions() const {
    return std::count_if(app_->regions.regions.begin(), app_->regions.regions.end(),
                         [](const auto& entry) { return entry.first.starts_with("result:"); });
  }

  const ScreenItem* find_item(std::string_view label) const {
    const auto& items = app_->regions.items;
    const auto found = std::find_if(items.begin(), items.end(), [&](const ScreenItem& i) { return i.label == label; });
    return found != items.end() ? &*found : nullptr;
  }
  bool has_item(std::string_view label) const { return find_item(label) != nullptr; }
  ScreenItem item(std::string_view label) const {
    if (!has_item(label)) ADD_FAILURE() << "no row " << label;
    return has_item(label) ? *find_item(label) : ScreenItem{};
  }

  float remembered_offset() const { return app_->regions.scroll_offsets.at("navigation"); }

  static inline ImFontAtlas* atlas_ = nullptr;
  ImGuiContext* gui_ = nullptr;
  std::unique_ptr<WindowContext> window_;
  std::unique_ptr<App> app_;
};

KeyEvent pressed(Key key) { return {key, true, {}}; }

// A middle topic of the catalogue, far enough down that its rows have to be scrolled to.
const IndexTopic& middle_topic() {
  const std::vector<IndexTopic>& topics = model_index().front().topics;
  return topics[topics.size() / 2];
}

TEST_F(NavigationPanel, SearchKeysMoveTheSelectionClearTheSearchAndChoose) {
  const std::size_t last = search("pendulum", kLimit).size() - 1;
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
    app_->search_selection = row.selection;
    std::vector<Action> actions;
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
  perform(actions);
  frame();
  frame();
  EXPECT_EQ(app_->search_text, "");
  EXPECT_EQ(result_regions(), 0u);
  EXPECT_TRUE(has_item("Overview · 134 capabilities"));
}

TEST_F(NavigationPanel, FocusRequestWaitsWhileThePanelIsHidden) {
  app_->navigation = Navigation::Hidden;
  app_->focus_search = true;
  frame();
  EXPECT_TRUE(app_->focus_search);
  EXPECT_FALSE(has_region("search_box"));

  app_->navigation = Navigation::Shown;
  frame();
  EXPECT_FALSE(app_->focus_search);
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
    if (row.browse_list || hits == 0) {
      EXPECT_EQ(result_regions(), 0u) << row.sentence;
      continue;
    }
    ASSERT_TRUE(has_region("result:1")) << row.sentence;
    EXPECT_FLOAT_EQ(region("result:1").height(), 46);
    EXPECT_FALSE(has_region("result:" + std::to_string(hits))) << "scrolled out of sight";
    const std::size_t shown = result_regions();
    ASSERT_GT(shown, 1u);
    EXPECT_LT(region("result:" + std::to_string(shown)).height(), 46) << "the lowest row is cut at the view's edge";
  }
}

TEST_F(NavigationPanel, ArrowKeysScrollTheSelectedResultIntoViewByTheLeastDistance) {
  app_->search_text = "energy";
  focus_search_field();
  frame();
  const std::size_t shown = result_regions();
  app_->search_selection = shown + 3;
  tap(Key::Down);
  frame();
  const std::string selected = "result:" + std::to_string(shown + 5);
  ASSERT_TRUE(has_region(selected));
  EXPECT_FLOAT_EQ(region(selected).height(), 46) << "wholly in view";
  EXPECT_FALSE(has_region("result:" + std::to_string(shown + 6))) << "at the bottom edge, not beyond";

  // Up onto a row in view scrolls nothing.
  const float offset = remembered_offset();
  tap(Key::Up);
  frame();
  EXPECT_EQ(remembered_offset(), offset);
}

TEST_F(NavigationPanel, ClicksOnRowsPushTheirActions) {
  app_->search_text = "pendulum";
  frame();
  EXPECT_EQ(click(region("result:2")), std::vector<Action>{Choose{2}});

  app_->search_text.clear();
  frame();
  EXPECT_EQ(click(item("Overview · 134 capabilities").rect), (std::vector<Action>{Open{"corvel", std::nullopt}}));

  const IndexTopic& topic = middle_topic();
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
  open_capability(*app_, *window_, kModelId, cap.id, false);
  frame();
  EXPECT_TRUE(app_->reveal) << "pending while the results are shown";

  app_->search_text.clear();
  frame();
  EXPECT_FALSE(app_->reveal);
  frame();
  ASSERT_EQ(item(topic.name).expanded, true);
  const ScreenItem row = item(cap.name);
  EXPECT_TRUE(row.selected);
  EXPECT_TRUE(row.visible);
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

  click(item(first.name).rect);
  frame();
  EXPECT_EQ(item(first.name).expanded, false);

  open_capability(*app_, *window_, kModelId, other.caps.front().id, false);
  frame();
  EXPECT_EQ(item(first.name).expanded, false) << "a reveal elsewhere";
  EXPECT_EQ(item(other.name).expanded, true);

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
      EXPECT_GT(remembered_offset(), 170);
      EXPECT_LT(remembered_offset(), 1000) << "clamped to the end";
    }
  }
}

}  // namespace
}  // namespace telmor
