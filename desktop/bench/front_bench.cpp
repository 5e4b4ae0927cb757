// The front end's speed: search on every keystroke, a computation, and a figure drawn for the window.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "front/compute.h"
#include "front/figure_image.h"
#include "front/search.h"

namespace { namespace CORVEL_UNITY_ID {

// A plot like the engine's: a style sheet, axes, grid, a 200-point curve and labels.
std::string sample_figure() {
  std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340" viewBox="0 0 520 340">)"
      R"(<style>.velkp-axis{stroke:#85828f;stroke-width:1}.velkp-grid{stroke:#8a8794;stroke-dasharray:4 3})"
      R"(.velkp-curve{fill:none;stroke:#3b6fd4;stroke-width:2}.velkp-label{font-family:system-ui,sans-serif;)"
      R"(font-size:12px;fill:#7f7c8a}.velkp-title{font-weight:bold}</style>)"
      R"(<rect x="0" y="0" width="520" height="340" fill="none"/>)";
  for (int i = 0; i <= 10; ++i) {
    svg += fmt::format(R"(<line class="velkp-grid" x1="{0}" y1="20" x2="{0}" y2="300"/>)", 50 + i * 45);
    svg += fmt::format(R"(<text class="velkp-label" x="{}" y="318">{}</text>)", 46 + i * 45, i);
  }
  svg += R"(<path class="velkp-axis" d="M50,300 L500,300 M50,300 L50,20"/><path class="velkp-curve" d="M50,300)";
  for (int i = 1; i <= 200; ++i) {
    const double x = 50 + i * 2.25;
    svg += fmt::format(" L{:.2f},{:.2f}", x, 300 - 260 * (1 - std::exp(-i / 50.0)));
  }
  svg += R"("/><text class="velkp-label velkp-title" x="260" y="14">Speed against time (−)</text></svg>)";
  return svg;
}

void BM_SearchRepeatedQuery(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(telmor::search("kinetic energy", 60));
}
BENCHMARK(BM_SearchRepeatedQuery);

// Each keystroke is a new query: the engine searches every time.
void BM_SearchKeystrokes(benchmark::State& state) {
  const std::string typed = "kinetic energy of a spring";
  std::size_t length = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(telmor::search(std::string_view(typed).substr(0, length), 60));
    length = length % typed.size() + 1;
  }
}
BENCHMARK(BM_SearchKeystrokes);

void BM_ComputeCapability(benchmark::State& state) {
  std::optional<telmor::CapabilityInfo> info = telmor::capability_by_name("kinetic_energy");
  const telmor::ModelLink link = telmor::this_model_link();
  for (auto _ : state) benchmark::DoNotOptimize(telmor::compute_capability(link, *info));
}
BENCHMARK(BM_ComputeCapability);

// 520 px wide (scale 1) and the compute worker's 1040 px (scale 2).
void BM_RenderFigure(benchmark::State& state) {
  const std::string svg = sample_figure();
  const float scale = static_cast<float>(state.range(0));
  benchmark::DoNotOptimize(telmor::render_figure_image(svg, false, scale));  // fonts and renderer start-up
  for (auto _ : state) benchmark::DoNotOptimize(telmor::render_figure_image(svg, true, scale));
}
BENCHMARK(BM_RenderFigure)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}}  // namespace
