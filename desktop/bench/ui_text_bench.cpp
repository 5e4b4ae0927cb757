// Text layout speed: a wrapped paragraph and a cut row, as the window lays them out every
// frame, and the atlas build at two pixel scales.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "fonts/fonts.h"
#include "ui/text_layout.h"

namespace { namespace CORVEL_UNITY_ID {

constexpr std::string_view kParagraph =
    "The kinetic energy of a body is the work needed to bring it from rest to its speed: "
    "half its mass times the square of its speed, ½mv². A car of 1200 kg at 20 m/s carries "
    "240 kJ; at twice the speed it carries four times as much, which is why braking distance "
    "grows with v² and not with v. Units: kg·m²/s² = J, and θ ≤ 90° on a slope.";

// One off-screen context with the window fonts for the whole run.
struct Context {
  Context() {
    context = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    telmor::install_window_fonts(ImGui::GetIO(), 1.0f);
  }
  ~Context() { ImGui::DestroyContext(context); }
  ImGuiContext* context;
};

void use_context() {
  static Context shared;
  ImGui::SetCurrentContext(shared.context);
}

void BM_LayoutWrappedParagraph(benchmark::State& state) {
  use_context();
  telmor::TextLayoutOptions options;
  options.max_width = 480;
  for (auto _ : state) benchmark::DoNotOptimize(telmor::layout_plain(kParagraph, {}, options));
}
BENCHMARK(BM_LayoutWrappedParagraph);

void BM_LayoutRowWithEllipsis(benchmark::State& state) {
  use_context();
  telmor::TextLayoutOptions options;
  options.max_width = 160;
  options.overflow = telmor::TextOverflow::Ellipsis;
  for (auto _ : state) benchmark::DoNotOptimize(telmor::layout_plain(kParagraph.substr(0, 90), {}, options));
}
BENCHMARK(BM_LayoutRowWithEllipsis);

void BM_BuildAtlas(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0));
  ImGuiContext* context = ImGui::CreateContext();
  for (auto _ : state) benchmark::DoNotOptimize(telmor::install_window_fonts(ImGui::GetIO(), scale));
  ImGui::DestroyContext(context);
}
BENCHMARK(BM_BuildAtlas)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}}  // namespace
