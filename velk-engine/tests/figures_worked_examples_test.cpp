// The figures of every worked example of the bundled model: each document is drawn by librsvg's
// own converter, and the capabilities that get no figure are listed with the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "figures_fixture.h"
#include "worked_example_request.h"
#include "velk/figkit.h"
#include "velk/figures.h"
#include "velk/solve_request.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::plain_model;

struct WorkedExample {
  std::string key;
  std::string request;
};

// Every solved worked example as a request of SI values.
std::vector<WorkedExample> worked_examples() {
  std::vector<WorkedExample> examples;
  const Result<Json> document = parse_json(testing::model_pack_text());
  if (!document) return examples;
  for (const Json& form : (*document)["forms"].as_array()) {
    if (form["outcome"].string_or() != "SOLVED") continue;
    examples.push_back({form["key"].string_or(), testing::worked_example_request(form)});
  }
  return examples;
}

TEST(FiguresWorkedExamples, EveryFigureRendersAndEveryCapabilityIsAccountedFor) {
  const std::vector<WorkedExample> examples = worked_examples();
  ASSERT_GT(examples.size(), 400u);
  const bool render = std::system("command -v rsvg-convert > /dev/null 2>&1") == 0;
  const std::filesystem::path folder = std::filesystem::path(CORVEL_BINARY_DIR) / "figures-worked";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::map<std::string, std::size_t> figures_per_key;
  std::size_t written = 0;
  for (const WorkedExample& example : examples) {
    reference_solve_cache().reset();
    const Result<Json> parsed = parse_json(figures_for(plain_model(), example.request));
    ASSERT_TRUE(parsed.ok()) << example.request;
    figures_per_key[example.key] += parsed->size();
    EXPECT_LE(parsed->size(), 4u) << example.request;  // no domain hook here: generic figures only
    for (const Json& figure : parsed->as_array()) {
      const std::string& svg = figure["svg"].as_string();
      EXPECT_FALSE(has_non_finite_text(svg)) << example.request;
      std::ofstream(folder / (std::to_string(written++) + ".svg"), std::ios::binary) << svg;
    }
  }
  std::vector<std::string> without;
  for (const auto& [key, count] : figures_per_key) {
    if (count == 0) without.push_back(key);
  }
  // An answer of one named number whose inputs move it always gets a sweep, so a capability
  // without figures is one whose every worked example failed to re-solve around its inputs.
  std::string note = "capabilities without a generic figure: " + std::to_string(without.size());
  for (const std::string& key : without) note += "\n  " + key;
  std::printf("%s\n", note.c_str());
  EXPECT_TRUE(without.empty()) << note;
  if (!render) GTEST_SKIP() << "rsvg-convert is not installed";
  // One converter per hundred documents (multi-page PDF), three at a time; a batch that fails
  // is listed with its files.
  const std::filesystem::path failures = folder / "failures.txt";
  const std::string command = "cd '" + folder.string() + "' && ls *.svg | xargs -n 100 -P 3 sh -c " +
                              "'rsvg-convert -f pdf -o batch-$$.pdf \"$@\" 2>/dev/null || echo \"$@\"' _ > '" +
                              failures.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream listed(failures);
  const std::string failed((std::istreambuf_iterator<char>(listed)), std::istreambuf_iterator<char>());
  EXPECT_EQ(failed, "") << written << " documents written";
  EXPECT_GT(written, examples.size());
}

}}  // namespace
}  // namespace velk
