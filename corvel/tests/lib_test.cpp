/*
 * Checks loading of the model pack: the compiled-in document must match its JSON source byte for
 * byte and parse into the single Model that model() returns. ModelOnce is tried on its own
 * instances with small inline documents, so those tests do not depend on the pack in the build.
 * Its loader must run once however many threads arrive together, and run again after a call that
 * threw.
 */
#include "corvel/lib.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "velk/fault.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

bool has_document() { return model_pack_document().find_first_not_of(" \t\r\n") != std::string_view::npos; }

TEST(ModelStatic, CompiledInPackLoads) {
  if (!has_document()) GTEST_SKIP() << "no model pack document in this build";
  std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/corvel/src/model_pack.json", std::ios::binary);
  std::ostringstream file;
  file << in.rdbuf();
  EXPECT_EQ(model_pack_document(), file.str());

  const velk::Model& m = model();
  EXPECT_EQ(&m, &model());
  EXPECT_EQ(m.pack.model, "corvel");
  EXPECT_NE(m.pack.relation("uniform_motion"), nullptr);
  EXPECT_NE(m.pack.procedure("uniform_acceleration_state"), nullptr);
}

TEST(ModelStatic, ConcurrentFirstCallsLoadOnce) {
  std::atomic<int> loads{0};
  ModelOnce once([&loads] {
    ++loads;
    // Long enough for every other thread to reach the guard while this one loads.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return init_model(R"({"kinds": {}, "relations": [], "model": "m"})");
  });
  // The vector keeps its size from here on, so the slot references held by the threads stay valid,
  // and no two threads write the same slot.
  std::vector<const velk::Model*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&once, &slot] { slot = &once.get(); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(loads.load(), 1);
  for (const velk::Model* m : seen) EXPECT_EQ(m, seen[0]);
  EXPECT_EQ(seen[0]->pack.model, "m");
  EXPECT_FALSE(static_cast<bool>(seen[0]->figure_hook));
}

TEST(ModelStatic, FailedLoadIsAFaultAndIsRetried) {
  int loads = 0;
  ModelOnce once([&loads] {
    ++loads;
    // Loads 1 and 2 lack "kinds" and fault; load 3 succeeds and is kept, so the count ends at 3.
    return init_model(loads < 3 ? R"({"relations": []})" : R"({"kinds": {}, "relations": []})");
  });
  for (int attempt = 1; attempt <= 2; ++attempt) {
    try {
      (void)once.get();
      FAIL() << "no fault";
    } catch (const velk::ProgramFault& fault) {
      EXPECT_EQ(std::string(fault.what()), "the bundled model data is valid: no kinds");
    }
    EXPECT_EQ(loads, attempt);
  }
  const velk::Model& built = once.get();
  EXPECT_EQ(&built, &once.get());
  EXPECT_EQ(loads, 3);
}

// Here "kinds" is present, but "x" in the order has no entry in the empty symbols, and that
// lookup's message arrives unprefixed.
TEST(ModelStatic, DocumentFaultPassesThrough) {
  try {
    (void)init_model(R"({"kinds": {}, "relations": [{"order": ["x"], "symbols": {}}]})");
    FAIL() << "no fault";
  } catch (const velk::ProgramFault& fault) {
    EXPECT_STREQ(fault.what(), "no entry found for key");
  }
}

}}  // namespace
}  // namespace corvel
