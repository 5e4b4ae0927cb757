// The headless toolkit context of the formula step: the window's fonts baked once into an atlas
// of its own, one frame begun and ended around the measuring, nothing rendered and no file
// written.
#include <imgui.h>

#include <memory>

#include "math/layout.h"
#include "selftest/steps.h"
#include "fonts/fonts.h"
#include "velk/fault.h"

namespace telmor {
namespace {

struct ContextDeleter {
  void operator()(ImGuiContext* context) const { ImGui::DestroyContext(context); }
};

// Baked once, in a context of its own that is gone before any other uses the atlas; never freed.
ImFontAtlas* baked_atlas() {
  static ImFontAtlas* const atlas = [] {
    auto* baked = new ImFontAtlas;
    const std::unique_ptr<ImGuiContext, ContextDeleter> baking(ImGui::CreateContext(baked));
    ImGui::SetCurrentContext(baking.get());
    const FontInstall install = install_window_fonts(ImGui::GetIO(), 1.0f);
    if (!install.ok) throw velk::ProgramFault("the window fonts are baked: " + install.error);
    return baked;
  }();
  return atlas;
}

}  // namespace

void bake_headless_fonts() { (void)baked_atlas(); }

void headless_typeset_pass(const std::function<void(const MeasureFormula&)>& body) {
  ImFontAtlas* atlas = baked_atlas();
  const std::unique_ptr<ImGuiContext, ContextDeleter> context(ImGui::CreateContext(atlas));
  ImGui::SetCurrentContext(context.get());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = {800, 600};
  io.DeltaTime = 1.0f / 60;
  io.FontDefault = font_for(*atlas, FontFamily::Proportional, 14.5f).font;

  const ImFontAtlas* fonts = atlas;
  const MeasureFormula measure = [fonts](const Formula& tree, float size) -> std::optional<std::string> {
    const velk::Result<MathMeasure> measured = measure_formula(fonts, tree, size);
    if (!measured) return measured.error();
    return std::nullopt;
  };
  ImGui::NewFrame();
  body(measure);
  ImGui::EndFrame();
}

}  // namespace telmor
