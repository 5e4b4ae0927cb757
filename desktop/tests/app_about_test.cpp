// The About window: its coverage and renderer lines, and the ways it closes, in an off-screen
// toolkit context with the window's fonts, driven through the input gate.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "app/about_window.h"
#include "app/model_page.h"
#include "app/panel_frames.h"
#include "shared_atlas_fixture.h"
#include "platform/input_gate.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Builds one topic per entry, holding that many capabilities. An entry of 0 still adds a topic,
// and capability ids restart at c0 in each topic, so they are unique only within it.
IndexModel model_with(std::string id, std::vector<std::size_t> capabilities_per_topic, std::string version) {
  IndexModel model;
  model.id = std::move(id);
  model.version = std::move(version);
  for (const std::size_t count : capabilities_per_topic) {
    // The title takes the number of topics already stored, so topics are numbered from 0.
    IndexTopic topic{"topic " + std::to_string(model.topics.size()), {}};
    for (std::size_t i = 0; i < count; ++i) topic.caps.push_back({"c" + std::to_string(i), "C", "formula"});
    model.topics.push_back(std::move(topic));
  }
  return model;
}

TEST(About, CoverageLineNamesTheOneModelElseCountsThemAll) {
  struct Case {
    std::vector<IndexModel> catalogue;
    std::string line;
  };
  // The first model gives 5 + 3 + 0 = 8 capabilities, and its empty topic still counts towards the
  // 3. With two models the sum is 8 + 4 = 12, and topics and versions drop out. An empty catalogue
  // takes the plural form.
  const Case cases[] = {
      {{model_with("corvel", {5, 3, 0}, "1.5.0")}, "8 capabilities in 3 topics (model version 1.5.0)."},
      {{model_with("a", {5, 3}, "1"), model_with("b", {4}, "2")}, "2 models, 12 capabilities."},
      {{}, "0 models, 0 capabilities."},
  };
  for (const Case& c : cases) EXPECT_EQ(coverage_line(c.catalogue), c.line);
}

TEST(About, RendererLineNamesTheRendererInUseAndTheOneStartedWith) {
  struct Case {
    std::optional<Renderer> in_use;
    Renderer started;
    std::string line;
  };
  // The two halves of the line come from separate arguments: the last case shows OpenGL in use
  // although Vulkan was asked for at the start.
  const Case cases[] = {
      {std::nullopt, Renderer::Vulkan, "Drawn with none (vulkan)."},
      {Renderer::Vulkan, Renderer::Vulkan, "Drawn with Vulkan (vulkan)."},
      {Renderer::Dx12, Renderer::Dx12, "Drawn with Direct3D 12 (dx12)."},
      {Renderer::Gl, Renderer::Gl, "Drawn with OpenGL ES (gl)."},
      {Renderer::Glow, Renderer::Vulkan, "Drawn with OpenGL (vulkan)."},
  };
  for (const Case& c : cases) EXPECT_EQ(renderer_line(c.in_use, c.started), c.line);
}

// The model page behind the open About box on a 1000 by 700 display, each frame fed through the
// input gate as the window feeds it; regions move to the previous frame's record after each frame.
class AboutFrames : public SharedAtlasTest {
 protected:
  void SetUp() override {
    open_context({1000, 700});
    app_.about_open = true;
  }

  void frame(std::vector<InputEvent> events = {}) {
    gate_.begin_frame(RawInput{std::move(events), {}, {}, {}});
    // Dear ImGui takes its queued input in at NewFrame, so the gate has to feed it before that
    // call for the events to count in this frame.
    gate_.feed(ImGui::GetIO());
    ImGui::NewFrame();
    const Palette& palette = palette_for(false);
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    // NoBringToFrontOnFocus keeps the page, which fills the display, from rising over the About
    // window when it gets a click.
    ImGui::Begin("page", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    draw_model_page(app_, palette, kModelId, available_rect());
    ImGui::End();
    draw_about_window(app_, gate_, palette, screen_rect());
    ImGui::Render();
    // The exchange also leaves an empty record, so a region that is no longer drawn cannot linger
    // into the next frame.
    app_.previous_regions = std::exchange(app_.regions, FrameRegions{});
  }

  // Reads the last finished frame; a name that was not recorded there makes at() throw, which
  // fails the test.
  Rect region(std::string_view name) const { return app_.previous_regions.regions.at(std::string(name)); }

  InputGate gate_;
  App app_{make_worker_channel()};
};

using PointerAt = std::optional<ImVec2> (*)(const Rect& about, const Rect& row_behind);

TEST_F(AboutFrames, EachWayOfClosingPushesCloseOnceAndNothingBehindReacts) {
  struct Case {
    const char* gesture;
    PointerAt at;  // none: the Escape key
    std::size_t closes;
  };
  const Case cases[] = {
      {"Escape", [](const Rect&, const Rect&) -> std::optional<ImVec2> { return std::nullopt; }, 1},
      {"a click on Close, at the dialog's bottom right",
       [](const Rect& about, const Rect&) -> std::optional<ImVec2> {
         // The dialog has a margin of 24 points, and 12 more lands inside the button in its
         // corner.
         return ImVec2{about.right - 24 - 12, about.bottom - 24 - 12};
       },
       1},
      {"a click on the title",
       [](const Rect& about, const Rect&) -> std::optional<ImVec2> { return ImVec2{about.left + 40, about.top + 36}; },
       0},
      {"a click on the dialog's margin",
       [](const Rect& about, const Rect&) -> std::optional<ImVec2> { return ImVec2{about.left + 8, about.top + 120}; },
       0},
      {"a click on a capability row behind the backdrop",
       [](const Rect&, const Rect& row) -> std::optional<ImVec2> {
         return ImVec2{row.left + 20, (row.top + row.bottom) / 2};
       },
       1},
  };
  for (const Case& c : cases) {
    // Actions pile up in the app and this fixture performs none of them, so the list is emptied
    // per case and the dialog is still open for the next one.
    app_.actions.clear();
    for (int i = 0; i < 3; ++i) frame();  // the dialog fits its content
    const Rect about = region("about");
    // The content is 460 wide with 24 on either side, 508 in all. The check is fatal because the
    // click points below are measured from this rectangle.
    ASSERT_EQ(about.width(), 460 + 2 * 24) << c.gesture;
    if (const std::optional<ImVec2> at = c.at(about, region("capability:lc_resonance"))) {
      // Move, press and release go in separate frames, so the pointer already rests on its target
      // when the button goes down.
      frame({PointerMoved{at->x, at->y}});
      frame({ButtonEvent{0, true}});
      frame({ButtonEvent{0, false}});
    } else {
      frame({KeyEvent{Key::Escape, true, {}}});
      frame({KeyEvent{Key::Escape, false, {}}});
    }
    // One more frame without input would expose a close that is pushed a second time.
    frame();
    const auto closes = std::count(app_.actions.begin(), app_.actions.end(), Action(Close{}));
    EXPECT_EQ(static_cast<std::size_t>(closes), c.closes) << c.gesture;
    // Comparing with the whole list catches a row behind the dialog that reacts as well; in the
    // cases with 0 closes the list has to be empty.
    EXPECT_EQ(static_cast<std::size_t>(closes), app_.actions.size()) << c.gesture << ": nothing but Close";
  }
}

}}  // namespace
}  // namespace telmor
