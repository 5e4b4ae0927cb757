// An off-screen toolkit context with the built-in font for layout tests: frames are laid out and
// rendered to draw lists, never to a screen, and no settings file is written.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <functional>

namespace ui_test {

inline const ImVec2 kWindowSize{500, 400};

// One frame with `body` inside an undecorated window of kWindowSize at the origin.
inline void frame_in_area(const std::function<void()>& body) {
  ImGui::NewFrame();
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize(kWindowSize);
  ImGui::Begin("area", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
  body();
  ImGui::End();
  ImGui::Render();
}

class OffscreenUi : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = {800, 600};
    io.DeltaTime = 1.0f / 60;
    io.Fonts->AddFontDefault();
    io.Fonts->Build();
  }
  void TearDown() override { ImGui::DestroyContext(context_); }

  static void frame(const std::function<void()>& body) { frame_in_area(body); }

  ImGuiContext* context_ = nullptr;
};

// Where, in drawing order, the first visible vertex of a colour (alpha aside) is used; -1 if never.
inline long first_drawn(const ImDrawList& list, std::uint32_t colour) {
  long order = 0;
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    for (unsigned i = 0; i < cmd.ElemCount; ++i, ++order) {
      const ImDrawVert& v = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)])];
      if ((v.col & ~IM_COL32_A_MASK) == (colour & ~IM_COL32_A_MASK) && (v.col & IM_COL32_A_MASK) != 0) return order;
    }
  }
  return -1;
}

}  // namespace ui_test
