#include "engine/inline_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

std::vector<std::string> contents(const InlineList<std::string, 2>& list) { return {list.begin(), list.end()}; }

// Within its capacity a list keeps its values in place or, past the inline room, on the heap.
TEST(InlineList, KeepsValuesUpToItsCapacity) {
  for (std::size_t capacity : {1u, 2u, 5u}) {
    InlineList<std::string, 2> list(capacity);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < capacity; ++i) {
      const std::string value(20 + i, char('a' + i));
      if (i % 2 == 0) {
        list.push_back(value);
      } else {
        list.append() = value;
      }
      expected.push_back(value);
    }
    EXPECT_EQ(contents(list), expected) << "capacity " << capacity;
  }
}

// Two values into a list of two, then one more, by either way of adding.
void overfill_by_push_back() {
  InlineList<int, 2> list(2);
  list.push_back(1);
  list.append() = 2;
  list.push_back(3);
}

void overfill_on_the_heap_by_append() {
  InlineList<int, 2> list(3);
  for (int i = 0; i < 3; ++i) list.push_back(i);
  list.append() = 4;
}

TEST(InlineListDeathTest, AValuePastTheCapacityStopsTheProgram) {
#if defined(NDEBUG) && !defined(VELK_CHECK_PROMISES)
  GTEST_SKIP() << "a release build does not check the promise";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(overfill_by_push_back(), "broken promise: count_ < slots_.size\\(\\)");
  EXPECT_DEATH(overfill_on_the_heap_by_append(), "broken promise");
}

}}  // namespace
}  // namespace velk
