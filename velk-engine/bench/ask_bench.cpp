// A question is answered on a worker thread while the user waits: every documented question
// (and every rephrasing of one) of a pack, asked in turn. Asking each once first builds the
// reader index and its groups of documented forms; the loop measures asking alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "velk/ask.h"
#include "velk/json.h"
#include "velk/pack.h"

namespace { namespace CORVEL_UNITY_ID {

// Loaded once per path and kept, so the reader index is built once.
const velk::Pack* pack_at(const std::string& path) {
  static std::map<std::string, std::unique_ptr<velk::Pack>> packs;
  auto [it, added] = packs.try_emplace(path);
  if (added) {
    std::ifstream in(std::string(CORVEL_SOURCE_DIR) + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    velk::Result<velk::Pack> pack = velk::load_pack(text.str());
    if (pack) it->second = std::make_unique<velk::Pack>(std::move(pack).value());
  }
  return it->second.get();
}

std::vector<std::string> documented_questions(const velk::Pack& pack) {
  std::vector<std::string> questions;
  for (const velk::Json& form : pack.forms) {
    if (form["q"].is_string()) questions.push_back(form["q"].as_string());
    if (!form["checks"].is_array()) continue;
    for (const velk::Json& check : form["checks"].as_array()) {
      if (check["q"].is_string()) questions.push_back(check["q"].as_string());
    }
  }
  return questions;
}

void BM_AskDocumented(benchmark::State& state, const char* path) {
  const velk::Pack* pack = pack_at(path);
  if (pack == nullptr) {
    state.SkipWithError("the pack does not load");
    return;
  }
  const std::vector<std::string> questions = documented_questions(*pack);
  if (questions.empty()) {
    state.SkipWithError("the pack documents no question");
    return;
  }
  for (const std::string& q : questions) benchmark::DoNotOptimize(velk::ask(*pack, q));
  for (auto _ : state) {
    for (const std::string& q : questions) benchmark::DoNotOptimize(velk::ask(*pack, q));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * questions.size()));
}

BENCHMARK_CAPTURE(BM_AskDocumented, fixture, "/velk-engine/tests/data/packs/ask_forms.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AskDocumented, model_pack, "/corvel/src/model_pack.json")->Unit(benchmark::kMillisecond);


// The plain questions of the blind set's development half (its traps left out), as people write
// them, against the documented questions in the same run: the median time of one question of
// each, and their ratio.
std::vector<std::string> plain_questions() {
  std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/corvel/tests/data/blind_questions/development/questions.json",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> questions;
  const velk::Result<velk::Json> cases = velk::parse_json(text.str());
  if (!cases || !cases->is_array()) return questions;
  for (const velk::Json& c : cases->as_array()) {
    if (!c.find("refuse") && c["q"].is_string()) questions.push_back(c["q"].as_string());
  }
  return questions;
}

double median_microseconds(const velk::Pack& pack, const std::vector<std::string>& questions) {
  std::vector<double> times;
  times.reserve(questions.size());
  for (const std::string& q : questions) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(velk::ask(pack, q));
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
  return times[times.size() / 2];
}

void BM_AskPlainAgainstDocumented(benchmark::State& state) {
  const velk::Pack* pack = pack_at("/corvel/src/model_pack.json");
  const std::vector<std::string> plain = plain_questions();
  if (pack == nullptr || plain.empty()) {
    state.SkipWithError("the model pack or the plain questions do not load");
    return;
  }
  const std::vector<std::string> documented = documented_questions(*pack);
  for (const std::string& q : plain) benchmark::DoNotOptimize(velk::ask(*pack, q));
  for (const std::string& q : documented) benchmark::DoNotOptimize(velk::ask(*pack, q));
  double plain_median = 0;
  double documented_median = 0;
  for (auto _ : state) {
    plain_median = median_microseconds(*pack, plain);
    documented_median = median_microseconds(*pack, documented);
  }
  state.counters["plain_median_us"] = plain_median;
  state.counters["documented_median_us"] = documented_median;
  state.counters["ratio"] = plain_median / documented_median;
}

BENCHMARK(BM_AskPlainAgainstDocumented)->Unit(benchmark::kMillisecond)->Iterations(3);

}}  // namespace
