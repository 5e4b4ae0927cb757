// The command line read into the window's options and its run: which run wins, what each run's
// steps are, and how a script's settings and recording meet the command line's.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/launch_options.h"
#include "shell/process_start.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Files by name; any other name is missing.
ReadText files(std::map<std::string, std::string> texts) {
  // The returned reader owns the texts, so it stays usable after the map passed in is gone.
  return [texts = std::move(texts)](const std::string& path) -> velk::Result<std::string> {
    const auto found = texts.find(path);
    // This wording comes back in the failure line for a missing script, which the last test
    // compares in full.
    if (found == texts.end()) return velk::fail("No such file or directory");
    return found->second;
  };
}

LaunchOptions options_of(const Arguments& arguments, const ReadText& read = files({})) {
  // By default no file can be read, so arguments that name a script need a reader of their own.
  velk::Result<LaunchOptions> options = launch_options(arguments, read);
  EXPECT_TRUE(options.ok()) << (options.ok() ? "" : options.error());
  // A helper that returns a value cannot use ASSERT, so after a failure the test goes on with
  // default options.
  return options.ok() ? *options : LaunchOptions{};
}

std::vector<Step> steps_of(const LaunchOptions& options) {
  // No run and a control run both give an empty list, so callers check the kind of run before
  // comparing steps.
  const auto* run = options.run ? std::get_if<ScriptRun>(&*options.run) : nullptr;
  return run != nullptr ? run->script.steps : std::vector<Step>{};
}

// The form in which a phrase, a screenshot option and a plain "home" in a script are all expected
// to arrive.
Step waiting(Action action) { return Step{std::move(action), std::nullopt, true}; }

// Scripts and courses saved with a byte-order mark read as the JSON after it.
TEST(LaunchOptions, ScriptTextLosesALeadingByteOrderMark) {
  // The process id in the name keeps test processes running at the same time from writing the same
  // file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("telmor-bom-" + std::to_string(::getpid()) + ".json");
  // The mark is dropped at the start of the file and nowhere else: inside the text it stays, and a
  // file with nothing but the mark reads as empty.
  const std::pair<std::string, std::string> rows[] = {
      {"\xEF\xBB\xBF[\"home\"]", "[\"home\"]"},
      {"\xEF\xBB\xBF", ""},
      {"[\"\xEF\xBB\xBF\"]", "[\"\xEF\xBB\xBF\"]"},
  };
  for (const auto& [bytes, text] : rows) {
    // The temporary stream replaces the previous row's content and is closed at the end of this
    // statement, so the bytes are written before the file is read. Binary mode keeps them
    // unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
    velk::Result<std::string> read = read_utf8_file(file.string());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, text);
  }
  std::filesystem::remove(file);
}

TEST(LaunchOptions, FirstRunOptionWinsAndEachRunMakesItsSteps) {
  const ReadText read = files({{"tour.json", R"(["home"])"}});
  struct Row {
    Arguments arguments;
    bool control;
    std::vector<Step> steps;
    std::string out;
  };
  // The order is script, control, phrase, then screenshot, whatever else is given. A phrase takes
  // a screenshot as its second step, but with --plan that step is dropped and the intent's flag
  // turns false. A run made from --screenshot alone keeps "." as its folder even when --out is
  // given.
  const std::vector<Row> rows = {
      {{"--script", "tour.json", "--control", "--screenshot", "a.png", "--out", "o"}, false, {waiting(Home{})}, "o"},
      {{"--control", "--do", "x", "--out", "o"}, true, {}, "o"},
      {{"--do", "open it", "--screenshot", "a.png"},
       false,
       {waiting(Intent{"open it", true}), waiting(Screenshot{"a.png", std::nullopt})},
       "."},
      {{"--do", "open it", "--plan", "--screenshot", "a.png", "--record", "v.mp4"},
       false,
       {waiting(Intent{"open it", false})},
       "."},
      {{"--screenshot", "a.png", "--out", "o"}, false, {waiting(Screenshot{"a.png", std::nullopt})}, "."},
  };
  for (const Row& row : rows) {
    const LaunchOptions options = options_of(row.arguments, read);
    ASSERT_TRUE(options.run) << row.arguments.front();
    if (row.control) {
      ASSERT_TRUE(std::holds_alternative<ControlRun>(*options.run));
      EXPECT_EQ(std::get<ControlRun>(*options.run).out_folder, row.out);
    } else {
      ASSERT_TRUE(std::holds_alternative<ScriptRun>(*options.run)) << row.arguments.front();
      EXPECT_EQ(steps_of(options), row.steps) << row.arguments.front();
      EXPECT_EQ(std::get<ScriptRun>(*options.run).out_folder, row.out) << row.arguments.front();
    }
  }
  // Neither --open nor --plan starts a run by itself.
  EXPECT_FALSE(options_of({"--open", "corvel/kinetic_energy", "--plan"}).run);
}

TEST(LaunchOptions, PhraseRunRecordsOnlyWhenNotPlanning) {
  const auto record_of = [](const Arguments& arguments) {
    const LaunchOptions options = options_of(arguments);
    // std::get throws if the phrase made another kind of run, which fails the test.
    return std::get<ScriptRun>(*options.run).script.record;
  };
  const std::optional<RecordSettings> recorded = record_of({"--do", "x", "--record", "v.mp4", "--fps", "24"});
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->file, "v.mp4");
  EXPECT_EQ(recorded->fps, 24u);
  EXPECT_FALSE(record_of({"--do", "x", "--record", "v.mp4", "--plan"}));
}

TEST(LaunchOptions, ScriptSettingsFillWhatTheCommandLineLeaves) {
  const ReadText read = files({{"s.json", R"({"size": "1000x700", "theme": "Dark", "renderer": "vk", "scale": 1.5,
                                            "steps": []})"}});
  const LaunchOptions from_script = options_of({"--script", "s.json"}, read);
  ASSERT_TRUE(from_script.size);
  EXPECT_EQ(from_script.size->width, 1000.0f);
  EXPECT_EQ(from_script.size->height, 700.0f);
  // The script says "Dark"; the theme is stored in lower case.
  EXPECT_EQ(from_script.theme, "dark");
  EXPECT_EQ(from_script.renderer, "vk");
  EXPECT_EQ(from_script.scale, 1.5f);

  // Each setting is given in both places here, and the command line's value wins.
  const LaunchOptions given = options_of(
      {"--script", "s.json", "--size", "800x600", "--theme", "light", "--renderer", "glow", "--scale", "2"}, read);
  EXPECT_EQ(given.size->width, 800.0f);
  EXPECT_EQ(given.theme, "light");
  EXPECT_EQ(given.renderer, "glow");
  EXPECT_EQ(given.scale, 2.0f);
  // Values that do not read leave the script's.
  const LaunchOptions unreadable = options_of({"--script", "s.json", "--size", "axb", "--scale", "9"}, read);
  EXPECT_EQ(unreadable.size->width, 1000.0f);
  EXPECT_EQ(unreadable.scale, 1.5f);
}

TEST(LaunchOptions, CommandLineRecordingMergesWithTheScripts) {
  RecordSettings script;
  script.file = "script.mp4";
  script.fps = 24;
  // The hold and the hidden pointer are not set by these arguments, so they must survive each
  // merge below.
  script.hold = 2.0f;
  script.pointer = false;
  struct Row {
    Arguments arguments;
    std::string file;
    std::uint32_t fps;
    bool frames;
  };
  // --record is what lets the other recording options take effect. A missing --fps then keeps the
  // script's 24, while an unreadable one such as "x" falls back to 30, not to 24.
  const std::vector<Row> rows = {
      {{}, "script.mp4", 24, false},
      {{"--fps", "50", "--frames"}, "script.mp4", 24, false},  // without --record the script's stays
      {{"--record", "v.mp4"}, "v.mp4", 24, false},
      {{"--record", "v.mp4", "--fps", "50"}, "v.mp4", 50, false},
      {{"--record", "v.mp4", "--fps", "x", "--frames"}, "v.mp4", 30, true},
  };
  for (const Row& row : rows) {
    const std::optional<RecordSettings> merged = merged_record(row.arguments, script);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->file, row.file);
    EXPECT_EQ(merged->fps, row.fps);
    EXPECT_EQ(merged->frames, row.frames);
    EXPECT_EQ(merged->hold, 2.0f);
    EXPECT_FALSE(merged->pointer);
  }
  // Without a script the defaults apply: a rate of 0 is refused in favour of 30, and the pointer
  // is shown.
  const std::optional<RecordSettings> alone = merged_record({"--record", "v.mp4", "--fps", "0"}, std::nullopt);
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->fps, 30u);
  EXPECT_TRUE(alone->pointer);
  // A frame rate alone does not ask for a recording, so there is nothing to merge.
  EXPECT_FALSE(merged_record({"--fps", "50"}, std::nullopt));
}

TEST(LaunchOptions, ScriptFailuresAreTheLinesForStandardError) {
  // "{}" is valid JSON, so the second failure comes from the missing list and not from parsing.
  const ReadText read = files({{"bad.json", "{}"}});
  velk::Result<LaunchOptions> missing = launch_options({"--script", "missing.json"}, read);
  ASSERT_FALSE(missing.ok());
  // The line joins the path as it was given with the reader's own error text.
  EXPECT_EQ(missing.error(), "could not read the script missing.json: No such file or directory");
  velk::Result<LaunchOptions> bad = launch_options({"--script", "bad.json"}, read);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "bad.json: the script has no \"steps\" list");
}

}}  // namespace
}  // namespace telmor
