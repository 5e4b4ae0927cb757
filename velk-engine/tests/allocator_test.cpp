// The programs' heap is mimalloc's (the sanitizer builds keep their own).
#include <gtest/gtest.h>

#if defined(CORVEL_MIMALLOC)
#include <mimalloc.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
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

// The "THPeligible" line of the mapping in /proc/self/smaps that holds `address`.
std::string huge_page_eligibility(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t low = 0, high = 0;
    char dash = 0;
    if (std::istringstream range(line); range >> std::hex >> low >> dash >> high && dash == '-') {
      inside = low <= at && at < high;
    } else if (inside && line.rfind("THPeligible:", 0) == 0) {
      return line.substr(line.find_first_not_of(' ', 12));
    }
  }
  return "";
}

bool huge_pages_on_request() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(setting, text);
  return text.find("[never]") == std::string::npos && !text.empty();
}

// Even the first block, made by the C++ runtime before main, lies in a segment meant for
// 2 MiB pages.
TEST(ProgramAllocator, HeapIsMappedForHugePages) {
  EXPECT_TRUE(mi_option_is_enabled(mi_option_large_os_pages));
  if (!huge_pages_on_request()) GTEST_SKIP() << "transparent huge pages are off on this system";
  const auto small = std::make_unique<char[]>(64);
  EXPECT_EQ(huge_page_eligibility(small.get()), "1");
}

}}  // namespace
#endif
