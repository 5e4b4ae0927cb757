// A test suite over an off-screen toolkit context with the window fonts: the suite's
// SetUpTestSuite calls start_context, and each test finds the context current. No settings file
// is read or written.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <span>
#include <string_view>

#include "fonts/fonts.h"

namespace telmor {

class WindowFontsTest : public ::testing::Test {
 protected:
  // The fonts at `pixels_per_point`, baking the code points of `texts` too.
  static void start_context(float pixels_per_point, std::span<const std::string_view> texts = {}) {
    context_ = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    install_ = install_window_fonts(ImGui::GetIO(), pixels_per_point, texts);
  }
  static void TearDownTestSuite() {
    ImGui::DestroyContext(context_);
    context_ = nullptr;
  }
  void SetUp() override {
    ImGui::SetCurrentContext(context_);
    ASSERT_TRUE(install_.ok) << install_.error;
  }

  static inline ImGuiContext* context_ = nullptr;
  static inline FontInstall install_;
};

}  // namespace telmor
