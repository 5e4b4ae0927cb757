// A question is answered on a worker thread while the user waits: every documented question
// (and every rephrasing of one) of a pack, asked in turn. Asking each once first builds the
// reader index and its groups of documented forms; the loop measures asking alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "velk/ask.h"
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

}}  // namespace
