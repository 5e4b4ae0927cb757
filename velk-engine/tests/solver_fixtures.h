// The packs the solver tests run on: the shared fixture (uniform_motion, weight, the two
// procedures) and the solver's own relations for the evaluation cases. Loaded once.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "velk/input_value.h"
#include "velk/json.h"
#include "velk/pack.h"

namespace velk::testing {

inline Pack load_fixture(const char* name) {
  std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/velk-engine/tests/data/packs/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  Result<Pack> pack = load_pack(text.str());
  EXPECT_TRUE(pack.ok()) << name << ": " << (pack ? "" : pack.error());
  return pack ? std::move(pack).value() : Pack{};
}

// uniform_motion, weight, two_resistors_series_parallel, uniform_acceleration_state.
inline const Pack& basic_pack() {
  static const Pack pack = load_fixture("basic.json");
  return pack;
}

// Handmade relations: quadratic_root, signed_power, log_ratio(_plain), difference(_unchecked),
// velocity_time, thin_lens, temperature_shift.
inline const Pack& cases_pack() {
  static const Pack pack = load_fixture("solver_cases.json");
  return pack;
}

// A relation of a pack copy, to change for one test.
inline Relation& relation_of(Pack& pack, std::string_view key) {
  for (Relation& r : pack.relations) {
    if (r.key == key) return r;
  }
  ADD_FAILURE() << "no relation " << key;
  return pack.relations.front();
}

inline InputValue str(std::string text) { return InputValue{std::move(text)}; }
inline InputValue integer(std::int64_t n) { return InputValue{n}; }
inline InputValue real(double x) { return InputValue{x}; }
inline InputValue json_value(Json value) { return InputValue{std::move(value)}; }

}  // namespace velk::testing
