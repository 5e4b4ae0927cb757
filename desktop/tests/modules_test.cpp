// The libraries include one another only downwards (velk-engine < corvel < desktop), and the
// desktop's modules include one another only downwards, in the order desktop/src/README.md lists
// them, and every module folder is listed there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Checks the include rules by reading the sources as text, without building anything. One helper
// reads the module order from the README, another lists the folders on disk, and the tests compare
// the two and match the include lines of the .h and .cpp files against them by regex. A module's
// position in the README serves as its level, so moving a line there changes which includes pass.
// Broken rules are gathered as "path:line" text and shown together.
const std::filesystem::path kRoot = CORVEL_SOURCE_DIR;
const std::filesystem::path kSource = kRoot / "desktop" / "src";

// The modules in their written order: lines "- `name` — ...", the bottom first.
std::vector<std::string> written_order() {
  std::ifstream file(kSource / "README.md");
  // The name must open the line in backticks and use lower-case letters and underscores; other
  // README lines are passed over.
  const std::regex entry(R"(^- `([a-z_]+)`)");
  std::vector<std::string> order;
  std::smatch match;
  for (std::string line; std::getline(file, line);) {
    if (std::regex_search(line, match, entry)) order.push_back(match[1]);
  }
  // Stays empty if the README cannot be opened, since the read loop then never runs.
  return order;
}

std::set<std::string> module_folders() {
  std::set<std::string> folders;
  // Not recursive: folders nested inside a module are no modules of their own.
  for (const auto& entry : std::filesystem::directory_iterator(kSource)) {
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  }
  return folders;
}

TEST(DesktopModules, EveryFolderIsListedOnce) {
  const std::vector<std::string> order = written_order();
  ASSERT_FALSE(order.empty()) << "no modules listed in " << (kSource / "README.md");
  const std::set<std::string> listed(order.begin(), order.end());
  // The set drops repeats, so three lines naming two modules give 2 against 3.
  EXPECT_EQ(listed.size(), order.size()) << "a module is listed twice";
  // Fails both ways: for a folder without a line and for a line without a folder.
  EXPECT_EQ(listed, module_folders());
}

TEST(DesktopModules, IncludesGoOnlyDown) {
  const std::vector<std::string> order = written_order();
  std::map<std::string, std::size_t> level;
  // emplace keeps the first position of a name listed twice.
  for (std::size_t i = 0; i < order.size(); ++i) level.emplace(order[i], i);
  const std::set<std::string> folders = module_folders();
  // Captures what stands before the first slash: "app/view.h" gives app, while <vector> has no
  // slash and does not match.
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^/">]+)/[^">]+[">])");

  std::vector<std::string> faults;
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    const std::filesystem::path relative = entry.path().lexically_relative(kSource);
    const std::string own = relative.begin()->string();
    // A path of one component is a file lying directly in src; it has no level, so its includes
    // are not read.
    if (relative == relative.filename()) {
      faults.push_back(relative.string() + ": outside every module");
      continue;
    }
    ++files;
    std::ifstream file(entry.path());
    std::size_t number = 0;
    std::smatch match;
    for (std::string line; std::getline(file, line);) {
      ++number;
      if (!std::regex_search(line, match, include)) continue;
      const std::string named = match[1];
      // Other libraries (velk/, corvel/, GLFW/, ...) are no folder here.
      if (!folders.contains(named)) continue;
      const std::string where = relative.string() + ":" + std::to_string(number) + ": ";
      if (!level.contains(named)) {
        faults.push_back(where + "includes the unlisted module " + named);
      } else if (!level.contains(own)) {
        // Both names are looked up before the comparison, so at() below cannot throw.
        faults.push_back(where + "belongs to the unlisted module " + own);
      } else if (level.at(named) > level.at(own)) {
        faults.push_back(where + own + " includes " + named + ", which lies above it");
      }
    }
  }
  // Keeps a scan that met few files from passing for want of faults.
  EXPECT_GT(files, 100u);
  std::string text;
  for (const std::string& fault : faults) text += fault + "\n";
  EXPECT_TRUE(faults.empty()) << text;
}

// The first folder of every quoted or bracketed include of the folder's sources, with its place.
std::vector<std::pair<std::string, std::string>> included_folders(const std::filesystem::path& folder) {
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^/">]+)/[^">]+[">])");
  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream file(entry.path());
    std::size_t number = 0;
    std::smatch match;
    for (std::string line; std::getline(file, line);) {
      ++number;
      if (std::regex_search(line, match, include)) {
        // The place is given from the root, because the callers scan folders of several libraries.
        found.emplace_back(match[1], entry.path().lexically_relative(kRoot).string() + ":" + std::to_string(number));
      }
    }
  }
  return found;
}

TEST(LibraryLayers, EngineAndDomainIncludeNothingAbove) {
  // The libraries above each folder: the domain library's headers and the desktop's modules.
  std::set<std::string> desktop_modules = module_folders();
  // A copy, so that "corvel" is forbidden to the engine but not to corvel's own rows.
  std::set<std::string> above_engine = desktop_modules;
  above_engine.insert("corvel");
  const struct {
    const char* folder;
    const std::set<std::string>& above;
  } rows[] = {
      {"velk-engine/src", above_engine},
      {"velk-engine/include", above_engine},
      {"corvel/src", desktop_modules},
      {"corvel/include", desktop_modules},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.folder);
    const std::vector<std::pair<std::string, std::string>> includes = included_folders(kRoot / row.folder);
    // A folder without a matching include would otherwise pass unchecked.
    EXPECT_FALSE(includes.empty());
    std::string faults;
    for (const auto& [named, where] : includes) {
      if (row.above.contains(named)) faults += where + ": includes " + named + "/, which lies above it\n";
    }
    EXPECT_TRUE(faults.empty()) << faults;
  }
}

}}  // namespace
}  // namespace telmor
