// Questions worded as students and teachers word them, none of them a documented form: each file
// under data/worded_questions holds a list of {"q", "outcome", "key", "target", "inputs", "implied",
// "unused", "value", "reason"} (outcome SOLVED when left out; value is the answer in the target's SI
// unit). An answered case names the values it is solved from, stated ("inputs") and implied by its
// wording ("implied"), and the stated ones its relation leaves aside, which the reply names ("unused"); tools/model/corpus_answers.py works its value out from them by the formula, apart
// from the program, and here the reader must place exactly those values and give that value. One
// test per file, named by its stem, so that ctest runs the files side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "velk/ask.h"
#include "velk/json.h"
#include "velk/num.h"
#include "ask_test_support.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using velk::Json;

const std::filesystem::path kFolder = std::filesystem::path(CORVEL_SOURCE_DIR) / "corvel/tests/data/worded_questions";

Json read_cases(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  velk::Result<Json> cases = velk::parse_json(text.str());
  EXPECT_TRUE(cases.ok()) << file << ": " << (cases ? "" : cases.error());
  return cases ? std::move(cases).value() : Json::array();
}

// A value placed on a symbol: a text as written, or a number (a documented form's SI value).
bool same_input(const Json& a, const Json& b) {
  const std::optional<double> x = a.number_or_none();
  const std::optional<double> y = b.number_or_none();
  return x && y ? *x == *y : a == b;
}

// The reply's placed values against the case's stated and implied ones; empty when they agree.
std::string input_miss(const Json& c, const Json& reply) {
  if (!c["inputs"].is_object()) return "no inputs: give the case its values (tools/model/corpus_answers.py fill)";
  std::vector<const velk::JsonMember*> want;
  for (const char* source : {"inputs", "implied"}) {
    if (c[source].is_object()) {
      for (const velk::JsonMember& m : c[source].as_object()) want.push_back(&m);
    }
  }
  const velk::JsonObject got = reply["inputs"].is_object() ? reply["inputs"].as_object() : velk::JsonObject{};
  bool same = got.size() == want.size();
  for (const velk::JsonMember* m : want) {
    const Json* placed = reply["inputs"].is_object() ? reply["inputs"].find(m->key) : nullptr;
    same = same && placed != nullptr && same_input(*placed, m->value);
  }
  return same ? std::string() : "inputs " + velk::write_json(reply["inputs"]);
}

// Why the reply is not what the case expects; empty when it is.
std::string miss(const Json& c, const Json& reply) {
  const std::string message = text(reply["message"]);
  const std::string outcome = c["outcome"].string_or("SOLVED");
  if (text(reply["outcome"]) != outcome) return text(reply["outcome"]) + " as " + text(reply["capability"]) + ": " + message;
  if (c.find("key") && text(reply["capability"]) != text(c["key"])) return "read as " + text(reply["capability"]) + ": " + message;
  if (c.find("target") && text(reply["target"]) != text(c["target"])) return "target " + text(reply["target"]);
  if (outcome == "SOLVED") {
    if (std::string why = input_miss(c, reply); !why.empty()) return why;
  }
  if (const std::optional<double> want = c["value"].number_or_none()) {
    const std::optional<double> got = reply["answer"]["value"].number_or_none();
    // The formula's value, which the engine reaches to float noise.
    const double tolerance = c["tolerance"].number_or_none().value_or(1e-9);
    if (!got || std::fabs(*got - *want) > tolerance * std::max(std::fabs(*want), 1e-300)) {
      return "value " + (got ? velk::float_repr(*got) : std::string("none"));
    }
  }
  if (c.find("reason") && message.find(text(c["reason"])) == std::string::npos) return "message: " + message;
  if (c["unused"].is_array()) {
    for (const Json& value : c["unused"].as_array()) {
      if (message.find("stated " + text(value)) == std::string::npos) return "unused " + text(value) + " not named: " + message;
    }
  }
  return {};
}

// The data files' names, as the build found them in the folder ("a.json,b.json"): a file added or
// removed changes the list, so the program is rebuilt and ctest lists its tests anew.
std::vector<std::string> case_files() {
  std::vector<std::string> names;
  std::string_view list = CORVEL_WORDED_QUESTION_FILES;
  while (!list.empty()) {
    const std::size_t comma = std::min(list.find(','), list.size());
    names.emplace_back(list.substr(0, comma));
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  return names;
}

// The file's stem; test names take letters, digits and "_" only.
std::string test_name(const testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class AskWordedQuestions : public testing::TestWithParam<std::string> {};

TEST_P(AskWordedQuestions, EachIsReadAsExpected) {
  const std::filesystem::path file = kFolder / GetParam();
  const Json cases = read_cases(file);
  std::string misses;
  for (const Json& c : cases.as_array()) {
    const std::string question = text(c["q"]);
    const std::string why = miss(c, velk::ask(model(), question));
    if (!why.empty()) misses += "  " + file.filename().string() + ": " + question + "\n    " + why + "\n";
  }
  EXPECT_GT(cases.size(), 0u);
  EXPECT_TRUE(misses.empty()) << misses;
}

INSTANTIATE_TEST_SUITE_P(Files, AskWordedQuestions, testing::ValuesIn(case_files()), test_name);

}}  // namespace
}  // namespace corvel
