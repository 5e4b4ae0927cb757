// The propagation macros: the value on success, the callee's failure unchanged otherwise, for the
// default Failure and for any other failure type.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "velk/result.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

struct Code {
  int number = 0;
};

Result<int> half(int n) {
  if (n % 2 != 0) return fail(std::to_string(n) + " is odd");
  return n / 2;
}

Result<int> quarter(int n) {
  VELK_TRY(h, half(n));
  VELK_TRY(q, half(h));
  return q;
}

Result<std::string, Code> checked(int n) {
  if (n < 0) return Code{n};
  return std::to_string(n);
}

Result<std::size_t, Code> digits(int n) {
  std::string text;
  VELK_TRY_ASSIGN(text, checked(n));
  return text.size();
}

Result<std::monostate, Code> check_both(int a, int b) {
  VELK_TRY_VOID(checked(a));
  VELK_TRY_VOID(checked(b));
  return std::monostate{};
}

TEST(ResultPropagation, PassesTheValueOrTheFirstFailure) {
  EXPECT_EQ(*quarter(12), 3);
  EXPECT_EQ(quarter(6).error(), "3 is odd");
  EXPECT_EQ(quarter(5).error(), "5 is odd");

  EXPECT_EQ(*digits(1234), 4u);
  EXPECT_EQ(digits(-7).error().number, -7);

  EXPECT_TRUE(check_both(1, 2).ok());
  EXPECT_EQ(check_both(-1, -2).error().number, -1);
  EXPECT_EQ(check_both(1, -2).error().number, -2);
}

}}  // namespace
}  // namespace velk
