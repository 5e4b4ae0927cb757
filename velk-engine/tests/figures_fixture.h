// The bundled model pack for the figures tests, read from the source tree (the engine's tests
// do not link the domain library), and models with a test figure hook.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "velk/model.h"
#include "velk/pack.h"

namespace velk::testing {

inline std::string model_pack_text() {
  std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/corvel/src/model_pack.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline const Pack& model_pack() {
  static const Pack pack = [] {
    Result<Pack> loaded = load_pack(model_pack_text());
    EXPECT_TRUE(loaded.ok()) << (loaded ? "" : loaded.error());
    return loaded ? std::move(loaded).value() : Pack{};
  }();
  return pack;
}

// The bundled pack without a figure hook.
inline const Model& plain_model() {
  static const Model model{model_pack(), {}};
  return model;
}

inline Model hooked_model(FigureHook hook) { return Model{model_pack(), std::move(hook)}; }

inline constexpr const char* kKineticRequest = R"({"key":"kinetic_energy","inputs":{"m":"3 kg","v":"4 m/s"}})";

}  // namespace velk::testing
