// The figures entry on worked examples, and the SVG writing of one figure per chart kind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figures.h"
#include "velk/solve_request.h"
#include "../tests/worked_example_request.h"

namespace { namespace CORVEL_UNITY_ID {

using namespace velk;

// Loaded on first use and then shared by the benchmarks below. A document that load_pack rejects
// gives a model over an empty Pack, not an error.
const Model& bundled_model() {
  static const Model model = [] {
    std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/corvel/src/model_pack.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Result<Pack> loaded = load_pack(text.str());
    return Model{loaded ? std::move(loaded).value() : Pack{}, {}};
  }();
  return model;
}

// Samples K = 1.5 v^2, the kinetic energy of a 3 kg mass, at even steps from 0.5 to 8 m/s.
// Dividing by points - 1 puts the last sample on 8, so at least two points are needed; with 41 the
// step is 7.5 / 40 = 0.1875.
std::vector<ChartSeries> sweep_series(int points) {
  ChartSeries s{"K", {}};
  for (int i = 0; i < points; ++i) {
    const double v = 0.5 + 7.5 * i / (points - 1);
    s.points.push_back(chart_point(v, 1.5 * v * v));
  }
  return {s};
}

// The constants belong to sweep_series and must change with it: 0.5 and 8 are the ends of its
// range, and (4, 24) lies on its curve, as 1.5 * 4^2 = 24.
std::string sweep_body(const std::vector<ChartSeries>& series) {
  return line_chart(series, {}, 0.5, 8, "v, speed (m/s)", "K, kinetic energy (J)", {true, 4, 24}, "K = 24 J",
                    "K = 24 J", false, false);
}

// A hook that draws one 41-point curve per call, as a domain plot does.
Model model_with_curve() {
  // The hook goes on a copy, so the shared model stays as the other benchmarks expect it.
  Model model = bundled_model();
  model.figure_hook = [](SolvedCapability& solved) {
    return std::vector<Figure>{build_figure(solved, "curve", "Kinetic energy and speed", "Energy grows with speed.",
                                            sweep_body(sweep_series(41)), 340)};
  };
  return model;
}

const char* const kRequests[] = {
    R"({"key":"kinetic_energy","inputs":{"m":"3 kg","v":"4 m/s"}})",
    R"({"key":"two_resistors_series_parallel","inputs":{"r1":"6 ohm","r2":"3 ohm"}})",
};

void BM_FiguresFor(benchmark::State& state) {
  const Model& model = bundled_model();
  const char* request = kRequests[state.range(0)];
  // Cleared once, ahead of the loop, so that a solve left by an earlier benchmark does not serve
  // this one. Nothing is cleared between iterations.
  reference_solve_cache().reset();
  for (auto _ : state) benchmark::DoNotOptimize(figures_for(model, request));
}
BENCHMARK(BM_FiguresFor)->Arg(0)->Arg(1);

void BM_FiguresForCachedWithCurve(benchmark::State& state) {
  static const Model model = model_with_curve();
  // Solves the same request on the same model before the loop, so that the loop can find the
  // solution in the cache and mostly measure the making of figures. The reply itself is not
  // needed.
  solve_request_text(model, kRequests[0]);
  for (auto _ : state) benchmark::DoNotOptimize(figures_for(model, kRequests[0]));
}
BENCHMARK(BM_FiguresForCachedWithCurve);

// Every worked example of the model as a desktop-style request (clock on, no budget): the
// whole generic part, with the slowest request reported. The goal is far below 250 ms.
std::vector<std::string> worked_example_requests() {
  std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/corvel/src/model_pack.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> requests;
  const Result<Json> document = parse_json(text.str());
  // An unreadable document gives an empty list, and the "requests" counter then shows 0, which
  // tells such a run from a fast one.
  if (!document) return requests;
  // The forms come from the raw JSON and not from the loaded Pack, because worked_example_request
  // takes a form as JSON.
  for (const Json& form : (*document)["forms"].as_array()) {
    requests.push_back(testing::worked_example_request(form));
  }
  return requests;
}

void BM_FiguresForEveryWorkedExample(benchmark::State& state) {
  const Model& model = bundled_model();
  static const std::vector<std::string> requests = worked_example_requests();
  double slowest = 0.0;
  for (auto _ : state) {
    for (const std::string& request : requests) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(figures_for(model, request));
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      // The maximum runs over all requests and iterations of this call, so one delayed request is
      // enough to raise it: a worst case in wall time, not an average.
      slowest = std::max(slowest, took.count());
    }
  }
  state.counters["requests"] = static_cast<double>(requests.size());
  state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_FiguresForEveryWorkedExample)->Unit(benchmark::kMillisecond);

void BM_LineChartDocument(benchmark::State& state) {
  // Sampled ahead of the loop, which then times drawing the body and wrapping it in a document.
  // The argument is the number of samples, and 41 matches the curve of the hook above.
  const std::vector<ChartSeries> series = sweep_series(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(svg_document("velkr-k-1", "T", "C", sweep_body(series), 340));
}
BENCHMARK(BM_LineChartDocument)->Arg(9)->Arg(41);

void BM_BarChartDocument(benchmark::State& state) {
  const std::vector<std::string> labels{"a", "b", "c", "d", "e", "f"};
  // One value per label, matched by position, so -3 belongs to "c". The negative value makes the
  // chart deal with both signs.
  const std::vector<BarGroup> groups{{"", {1.0, 2.5, -3.0, 4.0, 0.5, 6.0}}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(svg_document("velkr-k-1", "T", "C", bar_chart(labels, groups, {2}, "x", "y", "h"), 340));
  }
}
BENCHMARK(BM_BarChartDocument);

void BM_HeatMapDocument(benchmark::State& state) {
  const std::vector<double> xs = linspace(0.5, 5, 21, false);
  const std::vector<double> ys = linspace(1, 100, 15, true);
  HeatGrid grid;
  // The grid is indexed by x first: each x adds one column with a cell for each y, and xs and ys
  // must be passed in that same order. A cell at x = 5, y = 100 holds 5 * 10 = 50.
  for (const double x : xs) {
    std::vector<std::optional<double>> column;
    for (const double y : ys) column.push_back(x * std::sqrt(y));
    grid.push_back(column);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        svg_document("velkm-k-heat", "T", "C", heat_map_chart(xs, ys, grid, 2, 40, "x", "y", "h"), 340));
  }
}
BENCHMARK(BM_HeatMapDocument);

}}  // namespace
