#include "velk/text.h"

#include <gtest/gtest.h>

#include <string>

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// ASCII and Unicode blanks, mixed in either order; other bytes (malformed UTF-8 too) stay.
TEST(TextTrim, CutsUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  const Case cases[] = {
      {"m/s", "m/s"},
      {" m/s", "m/s"},
      {"\t\n m/s \r\n", "m/s"},
      {"\u00a0 m/s \u2003", "m/s"},
      {" \u00a0\u3000 kg\u00a0 \u2009", "kg"},
      {"\u00b5s ", "\u00b5s"},
      {" \u00b5s", "\u00b5s"},
      {"   ", ""},
      {" \u00a0 ", ""},
      {"", ""},
      {" \xff ", "\xff"},
      {"\x1c" "a", "\x1c" "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(trim_unicode(c.text), c.trimmed) << c.text;
  EXPECT_EQ(trim_unicode_start(" \u00a0x "), "x ");
  EXPECT_EQ(trim_unicode_end(" x\u00a0 "), " x");
}

}}  // namespace
}  // namespace velk
