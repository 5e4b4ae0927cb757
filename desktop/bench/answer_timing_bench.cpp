// How soon the window shows an answer: every worked example question asked in the real program
// (a control run at 1320x860 on the display of DISPLAY, e.g. under xvfb-run), its state report's
// answer.timing read back, and beside it the work the answer needs, timed alone in this process:
// the engine's read and solve, the computation and figure list of the page, and one drawing of
// each figure at the pixel width the window showed it. Prints the median and the worst of each.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/desktop-bench --benchmark_filter=AnswerTiming
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/figures_section.h"
#include "front/ask_front.h"
#include "front/compute.h"
#include "front/data.h"
#include "front/figure_image.h"
#include "velk/json.h"
#include "corvel/lib.h"

extern char** environ;

namespace { namespace CORVEL_UNITY_ID {

using Clock = std::chrono::steady_clock;

constexpr const char* kSize = "1320x860";

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Spread {
  double median = 0;
  double worst = 0;
};
Spread spread(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.back()};
}

std::vector<std::string> worked_example_questions() {
  std::vector<std::string> questions;
  for (const auto& [id, cap] : telmor::model_description().caps) {
    if (!cap.question.empty()) questions.push_back(cap.question);
  }
  return questions;
}

// The program beside this benchmark, run as a control run over a file of lines; its report lines.
std::vector<std::string> control_run(const std::vector<std::string>& lines) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("answer-timing-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path input = folder / "lines.txt";
  const std::filesystem::path output = folder / "reports.jsonl";
  {
    std::ofstream out(input);
    for (const std::string& line : lines) out << line << "\n";
  }
  const std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "telmor-corvel").string();
  std::vector<std::string> arguments{program, "--control", "--size", kSize, "--out", folder.string()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  std::vector<std::string> reports;
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) reports.push_back(line);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return reports;
}

// The work of one question alone: read, solve, compute the page, list its figures and draw each
// once at the pixel width the window showed it (from the report's figure regions).
double work_ms(const std::string& question, const velk::Json& state) {
  const Clock::time_point start = Clock::now();
  const telmor::QuestionResult result = telmor::answer_question(question);
  const auto* reading = std::get_if<telmor::QuestionReading>(&result);
  if (reading == nullptr) return ms_since(start);
  std::optional<telmor::CapabilityInfo> info = telmor::capability_by_name(reading->hit.key);
  if (!info) return ms_since(start);
  if (info->formula && reading->target) info->target = reading->target;
  for (telmor::InputField& field : info->inputs) {
    if (info->target && field.symbol == *info->target) continue;
    field.value.clear();
    for (const telmor::InputText& input : reading->inputs) {
      if (input.symbol != field.symbol) continue;
      field.value = input.value;
      if (telmor::has_unit(field)) field.unit = input.unit;
    }
  }
  const telmor::Computation computation = telmor::compute_capability(telmor::this_model_link(), *info);
  if (!computation.result.solved) return ms_since(start);
  const std::vector<telmor::ResultFigure> figures = telmor::listed_figures(corvel::model, computation.request);
  const double ppp = state["window"]["pixels_per_point"].number_or_none().value_or(1.0);
  const bool dark = state["window"]["theme"].string_or() == "dark";
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const velk::Json& rect = state["rects"]["figure:" + std::to_string(i + 1)];
    if (!rect.is_array()) continue;  // not shown (one at a time, or in a tab)
    const float points = static_cast<float>(rect[2].number_or_none().value_or(0.0) / ppp);
    const std::uint32_t wanted = telmor::wanted_pixel_width(points, static_cast<float>(ppp));
    const float scale = static_cast<float>(wanted) / std::max(figures[i].size[0], 1.0f);
    benchmark::DoNotOptimize(telmor::render_figure_image(figures[i].svg, dark, scale));
  }
  return ms_since(start);
}

void AnswerTiming(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display (run it under xvfb-run)");
    return;
  }
  const std::vector<std::string> questions = worked_example_questions();
  std::vector<double> card_ms, card_frames, figures_ms, figures_frames, work, frame_ms;
  for (auto _ : state) {
    std::vector<std::string> lines;
    for (const std::string& question : questions) lines.push_back("ask " + question);
    lines.push_back("quit");
    const std::vector<std::string> reports = control_run(lines);
    for (std::size_t i = 0; i < questions.size() && i < reports.size(); ++i) {
      const velk::Result<velk::Json> report = velk::parse_json(reports[i]);
      if (!report) continue;
      const velk::Json& st = (*report)["state"];
      const velk::Json& timing = st["answer"]["timing"];
      if (!timing.is_object() || !timing["card_ms"].is_number() || !timing["figures_ms"].is_number()) continue;
      card_ms.push_back(timing["card_ms"].number_or_none().value_or(0.0));
      card_frames.push_back(timing["card_frames"].number_or_none().value_or(0.0));
      figures_ms.push_back(timing["figures_ms"].number_or_none().value_or(0.0));
      figures_frames.push_back(timing["figures_frames"].number_or_none().value_or(0.0));
      // A frame's cost as the card path meets it: its time over its frames.
      if (card_frames.back() > 0) frame_ms.push_back(card_ms.back() / card_frames.back());
      work.push_back(work_ms(questions[i], st));
    }
  }
  const Spread card = spread(card_ms), card_f = spread(card_frames), figs = spread(figures_ms),
               figs_f = spread(figures_frames), alone = spread(work), frame = spread(frame_ms);
  std::printf("\n%zu of %zu worked examples timed at %s\n", card_ms.size(), questions.size(), kSize);
  std::printf("%-28s %10s %10s\n", "", "median", "worst");
  std::printf("%-28s %10.1f %10.1f\n", "card ms", card.median, card.worst);
  std::printf("%-28s %10.0f %10.0f\n", "card frames", card_f.median, card_f.worst);
  std::printf("%-28s %10.1f %10.1f\n", "figures ms", figs.median, figs.worst);
  std::printf("%-28s %10.0f %10.0f\n", "figures frames", figs_f.median, figs_f.worst);
  std::printf("%-28s %10.1f %10.1f\n", "work alone ms", alone.median, alone.worst);
  std::printf("%-28s %10.1f %10.1f\n", "one frame ms", frame.median, frame.worst);
  std::printf("figures median %.1f ms against twice the work plus a frame %.1f ms\n\n", figs.median,
              2 * alone.median + frame.median);
  state.counters["card_ms_median"] = card.median;
  state.counters["card_ms_worst"] = card.worst;
  state.counters["figures_ms_median"] = figs.median;
  state.counters["figures_ms_worst"] = figs.worst;
  state.counters["card_frames_worst"] = card_f.worst;
  state.counters["figures_frames_worst"] = figs_f.worst;
  state.counters["work_ms_median"] = alone.median;
  state.counters["frame_ms_median"] = frame.median;
}
BENCHMARK(AnswerTiming)->Iterations(1)->Unit(benchmark::kMillisecond);

}}  // namespace
