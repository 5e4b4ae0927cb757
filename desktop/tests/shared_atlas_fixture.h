// A test suite over the window fonts baked once into a shared atlas, with a fresh off-screen
// toolkit context over it for every test: frames are laid out and rendered to draw lists, never
// to a screen, and no settings or log file is written.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <span>
#include <string_view>

#include "fonts/fonts.h"

namespace telmor {

class SharedAtlasTest : public ::testing::Test {
 protected:
  // The fonts at one pixel a point; a suite wanting others bakes them in its own SetUpTestSuite.
  static void SetUpTestSuite() { bake_atlas(1.0f); }
  static void TearDownTestSuite() {
    delete atlas_;
    atlas_ = nullptr;
  }
  void SetUp() override { open_context({800, 600}); }
  void TearDown() override { close_context(); }

  // The window fonts at `pixels_per_point`, baking the code points of `texts` too.
  static void bake_atlas(float pixels_per_point, std::span<const std::string_view> texts = {}) {
    atlas_ = new ImFontAtlas;
    ImGuiContext* baking = ImGui::CreateContext(atlas_);
    const FontInstall install = install_window_fonts(ImGui::GetIO(), pixels_per_point, texts);
    ImGui::DestroyContext(baking);
    ASSERT_TRUE(install.ok) << install.error;
  }

  // A new current context over the atlas, `display` points large at 60 frames a second, with
  // the proportional family at 14.5 points as its default font.
  ImGuiIO& open_context(ImVec2 display) {
    context_ = ImGui::CreateContext(atlas_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60;
    io.FontDefault = font_for(*atlas_, FontFamily::Proportional, 14.5f).font;
    return io;
  }
  void close_context() {
    ImGui::DestroyContext(context_);
    context_ = nullptr;
  }

  static inline ImFontAtlas* atlas_ = nullptr;
  ImGuiContext* context_ = nullptr;
};

}  // namespace telmor
