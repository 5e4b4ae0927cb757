// JSON values written as text in test tables.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "velk/json.h"

namespace telmor {

// The parsed text; a text that does not parse fails the test and gives null.
inline velk::Json json(std::string_view text) {
  velk::Result<velk::Json> value = velk::parse_json(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? *value : velk::Json();
}

}  // namespace telmor
