// The capability search runs on every keystroke: it must stay far below a 16 ms frame. Measured
// on the model pack of the source tree and on a synthetic pack of the full model's size (134
// capabilities, some thousands of distinct words), whichever the source tree holds today.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ask/index.h"
#include "velk/search.h"
#include "velk/pack.h"

namespace { namespace CORVEL_UNITY_ID {

std::unique_ptr<velk::Pack> model_pack() {
  std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/corvel/src/model_pack.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  velk::Result<velk::Pack> pack = velk::load_pack(text.str());
  if (!pack) return nullptr;
  return std::make_unique<velk::Pack>(std::move(pack).value());
}

// Pronounceable pseudo-words from a fixed generator, so every run indexes the same pack.
class Words {
 public:
  std::string next() {
    static const char* const kSyllables[] = {"ka", "ne", "ti", "po", "ten", "ial", "en", "er", "gy", "mo",
                                             "men", "tum", "fre", "quen", "cy", "dul", "pen", "lum", "ro", "ta",
                                             "tion", "ve", "lo", "ci", "ty", "ma", "gne", "tic", "flux", "den"};
    std::string word;
    const int syllables = 2 + static_cast<int>(step() % 3);
    for (int i = 0; i < syllables; ++i) word += kSyllables[step() % std::size(kSyllables)];
    return word;
  }
  std::string sentence(int words) {
    std::string text;
    for (int i = 0; i < words; ++i) text += (i ? " " : "") + next();
    return text;
  }

 private:
  std::uint64_t step() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 33;
  }
  std::uint64_t state_ = 42;
};

std::unique_ptr<velk::Pack> full_size_pack() {
  auto pack = std::make_unique<velk::Pack>();
  pack->model = "synthetic";
  Words words;
  for (int r = 0; r < 132; ++r) {
    velk::Relation relation;
    relation.key = words.next() + "_" + words.next();
    relation.name = words.sentence(3) + (r % 7 == 0 ? " pendulum period" : " kinetic energy");
    relation.family = words.next();
    relation.equation = "x = y*z";
    for (int s = 0; s < 4; ++s) {
      velk::SymbolSpec symbol;
      symbol.name = "s" + std::to_string(s);
      symbol.desc = words.sentence(2);
      symbol.kind = words.next();
      relation.symbols.push_back(symbol);
    }
    relation.examples = {words.sentence(14), words.sentence(14)};
    relation.assumptions = {words.sentence(4), words.sentence(3)};
    pack->relations.push_back(std::move(relation));
  }
  for (int p = 0; p < 2; ++p) {
    velk::Procedure procedure;
    procedure.key = "procedure_" + std::to_string(p);
    procedure.name = words.sentence(4);
    procedure.method = words.sentence(12);
    procedure.keywords = {words.sentence(3), words.sentence(3)};
    procedure.templates = {words.sentence(12)};
    procedure.questions = {words.sentence(12), words.sentence(12)};
    pack->procedures.push_back(std::move(procedure));
  }
  return pack;
}

const velk::Pack* pack_for(int which) {
  static const std::unique_ptr<velk::Pack> model = model_pack();
  static const std::unique_ptr<velk::Pack> full = full_size_pack();
  return which == 0 ? model.get() : full.get();
}

void search(benchmark::State& state, const char* query) {
  const velk::Pack* pack = pack_for(static_cast<int>(state.range(0)));
  if (!pack) {
    state.SkipWithError("no model pack");
    return;
  }
  velk::search_capabilities(*pack, query, 20);  // builds the index once
  state.counters["vocabulary"] = static_cast<double>(velk::reader_index(*pack)->vocabulary.size());
  for (auto _ : state) benchmark::DoNotOptimize(velk::search_capabilities(*pack, query, 20));
}

// Argument 0: the model pack of the source tree; 1: the synthetic full-size pack.
#define SEARCH_BENCH(name, query) \
  BENCHMARK_CAPTURE(search, name, query)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)

SEARCH_BENCH(word, "energy ");
SEARCH_BENCH(word_typed, "pendulum");
SEARCH_BENCH(prefix_typed, "pe");
SEARCH_BENCH(typo, "pendlum ");
SEARCH_BENCH(two_typos, "kinetc enrgy");
SEARCH_BENCH(long_word_typo, "electromagnetik");
SEARCH_BENCH(plural_slip, "lense");
SEARCH_BENCH(twelve_words, "what is the kinetic energy of a pendulum swinging at a frequency of");

// Every keystroke of the twelve-word query in turn, as it is typed; "worst_us" is the slowest
// keystroke (the fastest of its runs), the time that must stay far below a frame.
void BM_TwelveWordKeystrokes(benchmark::State& state) {
  const velk::Pack* pack = pack_for(static_cast<int>(state.range(0)));
  if (!pack) {
    state.SkipWithError("no model pack");
    return;
  }
  const std::string query = "what is the kinetic energy of a pendulum swinging at a frequency of";
  velk::search_capabilities(*pack, query, 20);
  std::vector<double> fastest(query.size(), std::numeric_limits<double>::infinity());
  for (auto _ : state) {
    for (std::size_t n = 1; n <= query.size(); ++n) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(velk::search_capabilities(*pack, std::string_view(query).substr(0, n), 20));
      const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
      fastest[n - 1] = std::min(fastest[n - 1], took.count());
    }
  }
  state.counters["worst_us"] = *std::max_element(fastest.begin(), fastest.end());
}
BENCHMARK(BM_TwelveWordKeystrokes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildReaderIndex(benchmark::State& state) {
  const velk::Pack* pack = pack_for(static_cast<int>(state.range(0)));
  if (!pack) {
    state.SkipWithError("no model pack");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(velk::build_reader_index(*pack));
}
BENCHMARK(BM_BuildReaderIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}}  // namespace
