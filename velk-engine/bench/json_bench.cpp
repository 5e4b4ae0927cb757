/*
 * Times parse_json and write_json on a generated document. The parser gets the text itself, while
 * the writer gets a value parsed once ahead of its loop, so only the writing counts there. Nothing
 * in the text is random, so each run works on the same bytes.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "velk/json.h"

namespace { namespace CORVEL_UNITY_ID {

// A document shaped like the model pack: about 640 KB of relations with symbols and expression trees.
std::string pack_like_document() {
  std::string text = "{\"kinds\":{";
  for (int i = 0; i < 54; ++i) {
    if (i) text += ',';
    text += "\"kind" + std::to_string(i) + "\":{\"dim\":[\"1\",\"-2\",\"0\",\"0\",\"1/2\",\"0\",\"0\",\"0\"],\"unit\":\"kg*m^2/s^2\"}";
  }
  text += "},\"relations\":[";
  // The size ends this loop, not a count: a relation is added while the text is under 640000
  // bytes, so the result passes that mark by less than one relation plus the closing brackets.
  for (int i = 0; text.size() < 640000; ++i) {
    // The comma goes before each entry but the first, since JSON allows none after the last.
    if (i) text += ',';
    text += "{\"key\":\"relation_" + std::to_string(i) +
            "\",\"name\":\"A relation with a fairly long descriptive name\",\"order\":[\"m\",\"v\",\"KE\"],"
            "\"symbols\":{\"KE\":{\"kind\":\"energy\",\"role\":\"output\",\"sign\":\"nonneg\"},"
            "\"m\":{\"kind\":\"mass\",\"default\":{\"value\":1.5,\"unit\":\"kg\"}},\"v\":{\"kind\":\"speed\"}},"
            "\"solve\":{\"KE\":{\"expr\":{\"*\":[{\"q\":[1,2]},{\"s\":\"m\"},{\"^\":[{\"s\":\"v\"},{\"n\":2}]}]}},"
            "\"v\":{\"expr\":{\"*\":[{\"n\":1.4142135623730951},{\"^\":[{\"*\":[{\"s\":\"KE\"},{\"^\":[{\"s\":\"m\"},{\"n\":-1}]}]},{\"q\":[1,2]}]}]}}},"
            "\"assumptions\":[\"no friction\",\"point mass\"],\"questions\":[\"A 3 kg object moves at 4 m/s. What is its kinetic energy?\"]}";
  }
  text += "]}";
  return text;
}

void BM_ParsePackSizedDocument(benchmark::State& state) {
  const std::string text = pack_like_document();
  for (auto _ : state) {
    velk::Result<velk::Json> value = velk::parse_json(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParsePackSizedDocument)->Unit(benchmark::kMillisecond);

void BM_WriteCompact(benchmark::State& state) {
  // There is no error branch here: value() relies on the generator writing valid JSON, so edits to
  // its strings must keep quotes and brackets balanced.
  const velk::Json value = velk::parse_json(pack_like_document()).value();
  for (auto _ : state) benchmark::DoNotOptimize(velk::write_json(value));
}
BENCHMARK(BM_WriteCompact)->Unit(benchmark::kMillisecond);

}}  // namespace
