// The whole window in process: an App in a fresh off-screen toolkit context over the shared
// window fonts, its frames drawn by draw_frame, and keys, text and clicks fed through the input
// gate as the window feeds them.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/frame.h"
#include "app/perform.h"
#include "shared_atlas_fixture.h"
#include "theme/theme.h"
#include "platform/input_gate.h"

namespace telmor {

class AppFrameTest : public SharedAtlasTest {
 protected:
  void SetUp() override { start(); }
  void TearDown() override { stop(); }

  // A new App in a new toolkit context, as a scripted run starts it.
  void start() {
    map_editing_keys(open_context({1200, 800}));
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
    close_context();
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

  // Presses the primary button at the rectangle's centre and lets it go in the next frame.
  std::vector<Action> click(const Rect& rect) {
    std::vector<Action> actions =
        frame({PointerMoved{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, ButtonEvent{0, true}});
    for (Action& action : frame({ButtonEvent{0, false}})) actions.push_back(std::move(action));
    return actions;
  }

  void perform(const std::vector<Action>& actions) {
    for (const Action& action : actions) ASSERT_TRUE(perform_action(*app_, *window_, action).ok());
  }

  // The regions and screen rows of the last frame.
  bool has_region(const std::string& name) const { return app_->regions.regions.contains(name); }
  Rect region(const std::string& name) const {
    if (!has_region(name)) ADD_FAILURE() << "no region " << name;
    return has_region(name) ? app_->regions.regions.at(name) : Rect{};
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

  std::unique_ptr<WindowContext> window_;
  std::unique_ptr<App> app_;
};

}  // namespace telmor
