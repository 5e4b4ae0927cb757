/*
 * Checks the steps that turn a lesson of a course into the script its child program runs: naming
 * the lesson, merging settings, resolving paths and finding the steps. A lesson first yields a
 * source, from its inline steps or from a script file, and lesson_script then lays that source
 * over the course defaults. Results are mostly compared as written JSON, so the order of members
 * counts as well as their values.
 */
#include <gtest/gtest.h>

#include "course/lesson_script.h"
#include "json_support.h"
#include "record_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

namespace fs = std::filesystem;
using record_test::TempFolder;
using velk::Json;

// Letters become lower case, and each run of characters other than ASCII letters, digits and
// underscores becomes one hyphen, with none left at the ends. "a--b---c" thus gives "a-b-c". If
// nothing remains, as with "--" or an id wholly in another alphabet, the slug is "lesson", so it
// is never empty.
TEST(CourseSlug, NamesLessonsOnDisk) {
  struct Row {
    std::string_view id;
    std::string_view slug;
  };
  const Row rows[] = {
      {"Intro: Forces & Motion", "intro-forces-motion"},
      {"Forces & Motion", "forces-motion"},
      {"INTRO!", "intro"},
      {"__a__", "__a__"},
      {"--", "lesson"},
      {"", "lesson"},
      {"  Lesson 3  ", "lesson-3"},
      {"\u2003Caf\u00e9 \u00fcber\u00a0x\u2003", "caf-ber-x"},
      {"a--b---c", "a-b-c"},
      {"\u6f22\u5b57", "lesson"},
  };
  for (const Row& row : rows) EXPECT_EQ(slugify(row.id), row.slug) << row.id;
}

// The merge goes one level deep: an object in the overlay replaces the one in the base, so {"x":1}
// under "a" is lost and not combined. Replaced members keep their place and new ones go to the
// end. Anything that is not an object counts as an empty one.
TEST(CourseScript, MergesObjectsKeepingTheBaseOrder) {
  struct Row {
    std::string_view base, overlay, merged;
  };
  const Row rows[] = {
      {R"({"fps":24,"hold":2})", R"({"hold":0.5,"file":"x.mp4"})", R"({"fps":24,"hold":0.5,"file":"x.mp4"})"},
      {R"({"a":{"x":1}})", R"({"a":{"y":2}})", R"({"a":{"y":2}})"},
      {R"("clip.mp4")", R"({"fps":10})", R"({"fps":10})"},
      {R"({"fps":10})", R"([1,2])", R"({"fps":10})"},
      {"null", "null", "{}"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(velk::write_json(merge_json_objects(json(row.base), json(row.overlay))), row.merged) << row.base;
  }
}

// Only "voice", "piper" and "pronunciations" are treated as paths, and only when they are texts.
// Thus "pad":"x.txt" stays as it is although it looks like a file name, absolute paths are kept,
// and a value that is not an object comes back unchanged.
TEST(CourseScript, ResolvesOnlyTheNarrationPathTexts) {
  const Json resolved = resolve_narration_paths(
      json(R"({"voice":"voices/a.onnx","piper":"/opt/piper","pronunciations":"p.json","cache":7,"pad":"x.txt"})"),
      "/course");
  EXPECT_EQ(velk::write_json(resolved),
            R"({"voice":"/course/voices/a.onnx","piper":"/opt/piper","pronunciations":"/course/p.json","cache":7,"pad":"x.txt"})");
  EXPECT_EQ(resolve_narration_paths(json(R"("voices/a.onnx")"), "/course"), json(R"("voices/a.onnx")"));
  EXPECT_EQ(resolve_relative_path("/course", "/abs/file.json"), "/abs/file.json");
  EXPECT_EQ(resolve_relative_path("/course", "scripts/a.json"), "/course/scripts/a.json");
}

// The lesson script of a lesson in the course folder, with the output folder /out.
velk::Result<Json> script_of(const fs::path& folder, std::string_view course, std::string_view lesson) {
  const Json lesson_json = json(lesson);
  // An error from finding the source is returned at once, so the tests see the failures of both
  // stages through one result.
  VELK_TRY(source, lesson_source(lesson_json, "l", folder));
  return lesson_script(json(course), source, "l", folder, "/out");
}

// Settings are merged from the weakest to the strongest: the course defaults, then the script
// file, then the recording's file name, which is always taken from the slug.
TEST(CourseScript, BuildsTheChildsScriptFromDefaultsAndTheScriptFile) {
  TempFolder folder;
  fs::create_directories(folder / "scripts");
  // This file sets "x.mp4" as its recording, yet the result must say "l.mp4". Its "cache":false
  // must survive, because the default cache folder is only filled in where none is given.
  record_test::write_text(folder / "scripts" / "full.json",
                          R"({"steps":["wait 1"],"record":{"hold":0.5,"file":"x.mp4"},"theme":"light",
                              "narration":{"voice":"v.onnx","cache":false},"scale":2})");
  record_test::write_text(folder / "list.json", R"(["wait 1","wait 2"])");
  record_test::write_text(folder / "bare.json", R"({"steps":[],"record":"clip.mp4"})");
  const std::string base = folder.path.string();
  // The relative voice path belongs to the course folder, whereas one in a script file belongs to
  // that file's folder. Paths therefore have to be resolved before the two are merged.
  const std::string defaults =
      R"({"defaults":{"record":{"fps":24,"hold":2},"size":"640x480","theme":"dark","narration":{"voice":"voices/a.onnx"}}})";
  struct Row {
    std::string_view course, lesson;
    std::string expected;
  };
  // In the first row "size":"1x1" on the lesson has no effect. In the second, the script file wins
  // over inline steps, hold 2 becomes 0.5, and fps 24 remains from the defaults. The last two show
  // a bare list used as the steps, and odd "defaults" and "record" values treated as empty.
  const Row rows[] = {
      // Inline steps take the window settings from the defaults only.
      {defaults, R"({"id":"l","steps":["wait 1"],"size":"1x1"})",
       R"({"size":"640x480","theme":"dark","record":{"fps":24,"hold":2,"file":"l.mp4"},"narration":{"voice":")" + base +
           R"(/voices/a.onnx","cache":"/out/tts-cache"},"steps":["wait 1"]})"},
      // A script file overrides the defaults member by member, its paths against its own folder.
      {defaults, R"({"id":"l","script":"scripts/full.json","steps":"ignored"})",
       R"({"size":"640x480","theme":"light","scale":2,"record":{"fps":24,"hold":0.5,"file":"l.mp4"},"narration":{"voice":")" +
           base + R"(/scripts/v.onnx","cache":false},"steps":["wait 1"]})"},
      {"{}", R"({"id":"l","script":"list.json"})",
       R"({"record":{"file":"l.mp4"},"narration":{"cache":"/out/tts-cache"},"steps":["wait 1","wait 2"]})"},
      {R"({"defaults":"odd"})", R"({"id":"l","script":"bare.json"})",
       R"({"record":{"file":"l.mp4"},"narration":{"cache":"/out/tts-cache"},"steps":[]})"},
  };
  for (const Row& row : rows) {
    const velk::Result<Json> script = script_of(folder.path, row.course, row.lesson);
    ASSERT_TRUE(script.ok()) << script.error();
    EXPECT_EQ(velk::write_json(*script), row.expected) << row.lesson;
  }
}

// Every message starts with the lesson's slug, so a failure in a long course can be traced to its
// lesson.
TEST(CourseScript, RefusesLessonsWithoutSteps) {
  TempFolder folder;
  record_test::write_text(folder / "broken.json", "{\"steps\": [");
  record_test::write_text(folder / "nosteps.json", R"({"theme":"dark"})");
  const std::string base = folder.path.string();
  struct Row {
    std::string_view lesson;
    std::string error;
  };
  // A "script" that is not a text and "steps" that are not a list count as not given, so that row
  // gets the same message as a lesson with neither. A file that parses but has no steps gets a
  // message of its own.
  const Row rows[] = {
      {R"({"id":"l","script":"missing.json"})",
       "lesson l: could not read " + base + "/missing.json: No such file or directory"},
      {R"({"id":"l","script":"broken.json"})", "lesson l: " + base + "/broken.json: "},
      {R"({"id":"l"})", R"(lesson l: give "script" (a file) or "steps" (a list))"},
      {R"({"id":"l","script":7,"steps":{"a":1}})", R"(lesson l: give "script" (a file) or "steps" (a list))"},
      {R"({"id":"l","script":"nosteps.json"})", R"(lesson l: the script has no "steps")"},
  };
  for (const Row& row : rows) {
    const velk::Result<Json> script = script_of(folder.path, "{}", row.lesson);
    ASSERT_FALSE(script.ok()) << row.lesson;
    // Only the start is compared, since the parser adds its own detail after the name of the
    // broken file.
    EXPECT_EQ(script.error().substr(0, row.error.size()), row.error);
    EXPECT_GE(script.error().size(), row.error.size());
  }
}

}}  // namespace
}  // namespace telmor
