// A worker that a test leaves running (a computation the test's page started) reads the model and
// the word lists; the test program, like the program itself, waits for it before its statics
// are destroyed.
#include <gtest/gtest.h>

#include <chrono>

#include "front/workers.h"

namespace { namespace CORVEL_UNITY_ID {

class WorkersEndBeforeExit : public ::testing::Environment {
 public:
  void TearDown() override { EXPECT_TRUE(telmor::wait_for_workers(std::chrono::seconds(120))); }
};

const ::testing::Environment* const kWorkersEndBeforeExit =
    ::testing::AddGlobalTestEnvironment(new WorkersEndBeforeExit);

}}  // namespace
