// Every capability with a diagram gets it from its worked example through the engine's figures
// entry, and every diagram document renders with librsvg's own converter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "diagram_test_support.h"
#include "figures_draw/diagram_table.h"
#include "velk/figkit.h"
#include "velk/figures.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using testing::contains;
using testing::model_description;
using testing::worked_example_request;

// Walks the diagram table, sends each key's worked example through figures_for once, and strikes
// the returned slugs off the set built from the table's rows for that key. Matched drawings are
// written to a folder emptied beforehand, and whatever stays in the set is reported as missing.
// rsvg-convert then turns the files into one PDF; without it the test is skipped at that point,
// after the drawing checks have run.
TEST(DiagramWorkedExamples, EveryDiagramIsDrawnFinitelyAndRenders) {
  const std::filesystem::path folder = std::filesystem::path(CORVEL_BINARY_DIR) / "diagrams-worked";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::vector<std::string> files;
  std::set<std::string> done;
  for (const DiagramRow& row : diagram_table()) {
    const std::string key(row.key);
    if (!done.insert(key).second) continue;
    const velk::Result<velk::Json> figures = velk::parse_json(velk::figures_for(model(), worked_example_request(key)));
    ASSERT_TRUE(figures.ok()) << key;
    std::set<std::string> expected;
    for (const DiagramRow& other : diagram_table()) {
      if (other.key != row.key) continue;
      // With its underscores turned into hyphens, thin_lens with the kind ray-diagram gives
      // thin-lens-ray-diagram.
      std::string slug = key + "-" + std::string(other.kind);
      for (char& ch : slug) ch = ch == '_' ? '-' : ch;
      expected.insert(slug);
    }
    for (const velk::Json& figure : figures->as_array()) {
      const std::string slug = figure["slug"].string_or();
      // Erasing a match also keeps a repeated slug from being counted twice in files.
      if (!expected.erase(slug)) continue;  // a plot or a generic figure
      const std::string& svg = figure["svg"].as_string();
      for (const char* bad : {"nan", "NaN", "inf"}) EXPECT_FALSE(contains(svg, bad)) << slug << " holds " << bad;
      files.push_back(slug + ".svg");
      // The temporary stream closes at the end of this statement, so the file is complete before
      // the converter reads it.
      std::ofstream(folder / files.back(), std::ios::binary) << svg;
    }
    for (const std::string& slug : expected) ADD_FAILURE() << key << " lacks " << slug;
  }
  EXPECT_EQ(files.size(), diagram_table().size());
  if (std::system("command -v rsvg-convert > /dev/null 2>&1") != 0) GTEST_SKIP() << "rsvg-convert is not installed";
  std::string command = "cd '" + folder.string() + "' && rsvg-convert -f pdf -o all.pdf";
  for (const std::string& file : files) command += " '" + file + "'";
  EXPECT_EQ(std::system((command + " 2> errors.txt").c_str()), 0);
  std::ifstream errors(folder / "errors.txt");
  const std::string text((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
  // A converter can warn and still exit with 0, so its error output has to be empty too.
  EXPECT_EQ(text, "");
}

}}  // namespace
}  // namespace corvel
