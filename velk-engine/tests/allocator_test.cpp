// The programs' heap is mimalloc's (the sanitizer builds keep their own).
#include <gtest/gtest.h>

#if !defined(__SANITIZE_ADDRESS__)
#include <mimalloc.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace { namespace CORVEL_UNITY_ID {

TEST(ProgramAllocator, MallocAndNewAllocateFromMimalloc) {
  const auto text = std::make_unique<std::string>(100, 'x');
  EXPECT_TRUE(mi_is_in_heap_region(text.get()));
  EXPECT_TRUE(mi_is_in_heap_region(text->data()));
  void* block = std::malloc(24);
  EXPECT_TRUE(mi_is_in_heap_region(block));
  std::free(block);
}

}}  // namespace
#endif
