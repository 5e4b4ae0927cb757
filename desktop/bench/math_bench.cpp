// Formula layout speed: every formula tree of the model measured, as the self-test does, and
// the answer area's fitting of one long formula, as every frame does. The frame's budget is
// about 16 ms; measuring all the trees together should stay well under it.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <vector>

#include "front/data.h"
#include "math/layout.h"
#include "math/lines.h"
#include "fonts/fonts.h"

namespace { namespace CORVEL_UNITY_ID {

struct MathContextForBench {
  MathContextForBench() {
    context = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    telmor::install_window_fonts(ImGui::GetIO(), 1.0f);
    for (const auto& [id, data] : telmor::model_description().caps) {
      if (data.math) trees.push_back(&*data.math);
    }
  }
  ~MathContextForBench() { ImGui::DestroyContext(context); }
  ImGuiContext* context;
  std::vector<const telmor::Formula*> trees;
};

const MathContextForBench& use_context() {
  static MathContextForBench shared;
  ImGui::SetCurrentContext(shared.context);
  return shared;
}

void BM_MeasureEveryModelFormula(benchmark::State& state) {
  const MathContextForBench& shared = use_context();
  const ImFontAtlas* fonts = ImGui::GetIO().Fonts;
  for (auto _ : state) {
    for (const telmor::Formula* tree : shared.trees) benchmark::DoNotOptimize(telmor::measure_formula(fonts, *tree, 21.0f));
  }
  state.counters["trees"] = static_cast<double>(shared.trees.size());
}
BENCHMARK(BM_MeasureEveryModelFormula)->Unit(benchmark::kMillisecond);

void BM_FitLongFormulaToANarrowBlock(benchmark::State& state) {
  use_context();
  const telmor::CapData* data = telmor::capability_data(telmor::kModelId, "uniform_acceleration_state");
  if (data == nullptr || !data->math) {
    state.SkipWithError("the model has no uniform_acceleration_state formula");
    return;
  }
  const telmor::MathContext context{ImGui::GetIO().Fonts, {255, 255, 255, 255}, {255, 255, 255, 255}};
  for (auto _ : state) benchmark::DoNotOptimize(telmor::fit_formula(context, *data->math, 200));
}
BENCHMARK(BM_FitLongFormulaToANarrowBlock)->Unit(benchmark::kMicrosecond);

}}  // namespace
