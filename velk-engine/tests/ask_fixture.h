// The question reader's fixture pack and small helpers shared by its tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "velk/json.h"
#include "velk/pack.h"

namespace velk::ask_fixture {

// A pack file of the source tree, by its path there.
inline Pack source_pack(const std::string& path) {
  std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  Result<Pack> result = load_pack(text.str());
  if (!result) ADD_FAILURE() << path << ": " << result.error();
  return result ? std::move(result).value() : Pack{};
}

// Loaded once and kept, so that the reader-index cache sees one pack at one address.
inline const Pack& pack() {
  static const Pack loaded = source_pack("velk-engine/tests/data/packs/ask_forms.json");
  return loaded;
}

inline Json json(std::string_view text) {
  Result<Json> value = parse_json(text);
  if (!value) ADD_FAILURE() << value.error() << " in " << text;
  return value ? std::move(value).value() : Json();
}

// The pack's documented form whose question is `q`.
inline const Json& form(std::string_view q) {
  for (const Json& f : pack().forms) {
    if (f["q"].string_or() == q) return f;
  }
  ADD_FAILURE() << "no form " << q;
  static const Json none;
  return none;
}

inline std::vector<std::string> member_names(const Json& object) {
  std::vector<std::string> names;
  if (object.is_object()) {
    for (const JsonMember& m : object.as_object()) names.push_back(m.key);
  }
  return names;
}

}  // namespace velk::ask_fixture
