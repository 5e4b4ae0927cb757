/*
 * Runs whole courses through run_course with a fake child program and a fake FFmpeg, and judges
 * them by exit code, printed lines and files on disk. A run reads the course, makes the output
 * folder, then for each selected lesson writes a script, starts the child, keeps its step log and
 * publishes the result, and ends with a closing line and course.json. Exit code 0 means every
 * selected lesson worked, 1 that a lesson failed and 2 that the course could not be started. The
 * fake tools are steered through environment variables, which the tests set only for a scope.
 */
#include <gtest/gtest.h>

#include <limits>

#include "course/course.h"
#include "course_support.h"
#include "json_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

namespace fs = std::filesystem;
using course_test::FakeTools;
using record_test::logged_runs;
using record_test::read_text;
using record_test::ScopedEnv;
using record_test::TempFolder;
using record_test::write_text;
using shell_test::lines_of;
using velk::Json;

// A course run on the stand-ins, with what it printed.
struct CourseOutcome {
  // Starts at a value that is none of the exit codes 0, 1 and 2 the tests expect.
  int code = -1;
  std::string out, err;
};

// Collects both output streams as they are printed. Nothing is added between the pieces, so the
// line ends that the tests split on come from the run itself.
CourseOutcome run_with(const FakeTools& tools, const CourseOptions& options) {
  CourseOutcome outcome;
  const CoursePrinter printer{[&](std::string_view line) { outcome.out += line; },
                              [&](std::string_view line) { outcome.err += line; }};
  // The callback captures its own copy of the path and hands it out as the child program to start.
  const fs::path child = tools.child;
  outcome.code = run_course(options, [child]() -> velk::Result<std::string> { return child.string(); }, printer);
  return outcome;
}

// An empty "only" list selects every lesson. Headless is off here, and the test that needs it
// switches it on afterwards.
CourseOptions options_for(const fs::path& course, const fs::path& out, std::vector<std::string> only = {}) {
  return CourseOptions{course.string(), out.string(), false, std::move(only)};
}

// The first lesson has no title and so shows the fallback to its id; the second has an id that
// must be turned into the slug "forces-motion" for its folder and files.
constexpr std::string_view kTwoLessons = R"({"course":"Mechanics","description":"Two short lessons.",
  "lessons":[{"id":"intro","steps":["wait 1"]},{"id":"Forces & Motion","title":"Forces and motion","steps":["wait 1"]}]})";

TEST(CourseRun, RendersEveryLessonAndSumsThem) {
  FakeTools tools;
  TempFolder folder;
  write_text(folder / "c.json", std::string(kTwoLessons));
  const CourseOutcome outcome = run_with(tools, options_for(folder / "c.json", folder / "out"));
  EXPECT_EQ(outcome.code, 0) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.err, "");
  // One line for each lesson in course order, then the closing line with the sum 3.0 + 3.0 = 6.0.
  const std::vector<std::string> lines = lines_of(outcome.out);
  ASSERT_EQ(lines.size(), 3u);
  const Json first = json(lines[0]);
  EXPECT_EQ(first["lesson"], json(R"("intro")"));
  EXPECT_EQ(first["ok"], json("true"));
  EXPECT_EQ(first["result"]["id"], json(R"("intro")"));
  EXPECT_EQ(first["result"]["title"], json(R"("intro")"));
  EXPECT_EQ(first["result"]["seconds"], json("3.0"));
  EXPECT_EQ(first["result"]["metadata"], json(R"("intro/intro.metadata.json")"));
  EXPECT_EQ(json(lines[1])["lesson"], json(R"("forces-motion")"));
  EXPECT_EQ(lines[2], R"({"done":true,"lessons":2,"total_seconds":6.0,"ok":true})");

  // The run uses resolved paths, and a temporary folder may lie behind a symbolic link, so the
  // expected paths are resolved too. This can only happen after the run, since canonical fails on
  // a path that does not exist.
  const fs::path out = fs::canonical(folder / "out");
  const fs::path lesson = out / "forces-motion";
  for (const char* name : {"forces-motion.script.json", "forces-motion.log.jsonl", "forces-motion.mp4",
                           "forces-motion.thumbnail.png", "forces-motion.contact.png", "forces-motion.metadata.json"}) {
    EXPECT_TRUE(fs::exists(lesson / name)) << name;
  }
  // The child ran exactly with the script and the lesson folder.
  const auto children = logged_runs(tools.child_log());
  ASSERT_EQ(children.size(), 2u);
  // The whole argument list is compared, so this also shows that no --headless is passed when it
  // was not asked for.
  EXPECT_EQ(children[1], (std::vector<std::string>{"--script", (lesson / "forces-motion.script.json").string(), "--out",
                                                   lesson.string()}));
  // One FFmpeg run a lesson for its 25 grabs, the first the thumbnail's at 0.4 of the video.
  const auto runs = logged_runs(tools.ffmpeg_log());
  ASSERT_EQ(runs.size(), 2u);
  // The video is the sixth logged argument; a change in the order of the FFmpeg arguments before
  // it breaks this index.
  EXPECT_EQ(runs[1][5], (lesson / "forces-motion.mp4").string());
  const std::vector<course_test::LoggedGrab> grabs = course_test::logged_grabs(runs[1]);
  ASSERT_EQ(grabs.size(), 25u);
  EXPECT_EQ(grabs[0], (course_test::LoggedGrab{"1.200", "1280:720", (lesson / "thumb-frame.png").string()}));
  // The last sheet frame fits the middle of the last of 24 equal slices: 3.0 * 23.5 / 24 = 2.9375,
  // written as 2.938.
  EXPECT_EQ(grabs[24], (course_test::LoggedGrab{"2.938", "384:216", (lesson / "sheet23.png").string()}));
  // The single frames are only needed to build the two pictures and must be gone once the lesson
  // is published.
  for (const fs::directory_entry& entry : fs::directory_iterator(lesson)) {
    EXPECT_EQ(entry.path().string().find("sheet"), std::string::npos) << entry.path();
  }
  EXPECT_FALSE(fs::exists(lesson / "thumb-frame.png"));

  const Json summary = json(read_text(out / "course.json"));
  EXPECT_EQ(summary["course"], json(R"("Mechanics")"));
  EXPECT_EQ(summary["description"], json(R"("Two short lessons.")"));
  EXPECT_EQ(summary["lessons"].size(), 2u);
  EXPECT_EQ(summary["lessons"][1], json(lines[1])["result"]);
  // Comparing the tail as text shows that the sum keeps its decimal, 6.0 and not 6, and that these
  // two members come last.
  EXPECT_EQ(velk::write_json(summary).substr(velk::write_json(summary).find("\"total_seconds\"")),
            R"("total_seconds":6.0,"ok":true})");
  const Json metadata = json(read_text(lesson / "forces-motion.metadata.json"));
  EXPECT_EQ(metadata["privacy"], json(R"("private")"));
  EXPECT_EQ(metadata["made_for_kids"], json("false"));
  EXPECT_EQ(metadata["category_id"], json(R"("27")"));
  EXPECT_EQ(metadata["made_with"], json(R"("TELMOR Corvel 1.5.0")"));
  EXPECT_EQ(metadata["description"], json(R"("\n\nChapters\n1. Start")")) << "the chapters fit";
  EXPECT_EQ(read_text(lesson / "forces-motion.log.jsonl").back(), '\n');
  EXPECT_EQ(lines_of(read_text(lesson / "forces-motion.log.jsonl")).size(), 3u);
}

// These failures concern the course as a whole, so they go to the error stream with exit code 2
// and print no lesson line. The course is checked before the output folder is made, so a bad
// course leaves nothing behind.
TEST(CourseRun, CourseFilesThatCannotBeReadExitWith2) {
  FakeTools tools;
  TempFolder folder;
  write_text(folder / "object.json", R"({"lessons":{}})");
  write_text(folder / "list.json", R"([{"id":"a"}])");
  write_text(folder / "text.json", R"({"lessons":"a"})");
  write_text(folder / "broken.json", "{\"lessons\": [\n");
  write_text(folder / "blocker", "");
  const std::string base = folder.path.string();
  struct Row {
    std::string course, out, err;
  };
  // A "lessons" member that is an object or a text is refused like an absent one, and so is a
  // course that is itself a list. The broken file's row holds only the start of the message,
  // because the parser's own detail follows it.
  const Row rows[] = {
      {base + "/nope.json", base + "/out", "could not read the course " + base + "/nope.json: No such file or directory\n"},
      {base + "/object.json", base + "/out", base + "/object.json: the course has no \"lessons\" list\n"},
      {base + "/list.json", base + "/out", base + "/list.json: the course has no \"lessons\" list\n"},
      {base + "/text.json", base + "/out", base + "/text.json: the course has no \"lessons\" list\n"},
      {base + "/broken.json", base + "/out", "could not read the course " + base + "/broken.json: "},
  };
  for (const Row& row : rows) {
    const CourseOutcome outcome = run_with(tools, CourseOptions{row.course, row.out, false, {}});
    EXPECT_EQ(outcome.code, 2) << row.course;
    // Cutting the output to the expected length makes this a prefix check, which the row for the
    // broken file needs.
    EXPECT_EQ(outcome.err.substr(0, row.err.size()), row.err);
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(fs::exists(folder / "out")) << "nothing is made";
  }
  EXPECT_NE(run_with(tools, options_for(folder / "broken.json", folder / "out")).err.find(" at line "), std::string::npos);
  write_text(folder / "empty.json", R"({"lessons":[]})");
  // The course must be valid here, or the run would stop before it tries the folder. The blocker
  // is a plain file, so no folder can be made below it.
  const CourseOutcome blocked = run_with(tools, options_for(folder / "empty.json", folder / "blocker" / "out"));
  EXPECT_EQ(blocked.code, 2);
  EXPECT_EQ(blocked.err, "could not make " + base + "/blocker/out: Not a directory\n");
}

// The first and third lessons fail before a child runs, one for want of an id and the other of
// steps. Both are reported in their place, the middle one still renders, and the exit code becomes
// 1.
TEST(CourseRun, FailedLessonsAreReportedAndTheRestGoOn) {
  FakeTools tools;
  TempFolder folder;
  write_text(folder / "c.json", R"({"lessons":[{"title":"no id","steps":[]},{"id":"ok","steps":[]},{"id":"s"}]})");
  const CourseOutcome outcome = run_with(tools, options_for(folder / "c.json", folder / "out"));
  EXPECT_EQ(outcome.code, 1);
  const std::vector<std::string> lines = lines_of(outcome.out);
  ASSERT_EQ(lines.size(), 4u);
  // Without an id there is no name to report, so the line carries the slug fallback "lesson".
  EXPECT_EQ(lines[0], R"({"lesson":"lesson","ok":false,"error":"a lesson has no \"id\""})");
  EXPECT_EQ(json(lines[1])["ok"], json("true"));
  EXPECT_EQ(lines[2], R"j({"lesson":"s","ok":false,"error":"lesson s: give \"script\" (a file) or \"steps\" (a list)"})j");
  // The closing line counts and sums only the lessons that worked: 1 of 3, with 3.0 s.
  EXPECT_EQ(lines[3], R"({"done":true,"lessons":1,"total_seconds":3.0,"ok":false})");
  const Json summary = json(read_text(fs::path(folder / "out") / "course.json"));
  EXPECT_EQ(summary["ok"], json("false"));
  EXPECT_EQ(summary["course"], json("null"));
  EXPECT_EQ(summary["lessons"].size(), 1u);
}

// Both sides are compared as slugs, so "Intro" finds "INTRO!" through "intro". A name that matches
// nothing, such as "nothing", is passed over without an error.
TEST(CourseRun, OnlySelectsBySlugAndKeepsTheNumbering) {
  FakeTools tools;
  TempFolder folder;
  write_text(folder / "c.json", R"({"lessons":[{"id":"a","steps":[]},{"id":"INTRO!","steps":[]},{"id":"c","steps":[]}]})");
  const CourseOutcome outcome = run_with(tools, options_for(folder / "c.json", folder / "out", {"nothing", "Intro"}));
  EXPECT_EQ(outcome.code, 0);
  const std::vector<std::string> lines = lines_of(outcome.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json(lines[0])["lesson"], json(R"("intro")"));
  const Json metadata = json(read_text(fs::path(folder / "out") / "intro" / "intro.metadata.json"));
  // The number is the lesson's place in the whole course, not in the selection, so rendering one
  // lesson alone gives it the same numbering as a full run.
  EXPECT_EQ(metadata["lesson"], json("2"));
  EXPECT_EQ(metadata["of"], json("3"));
  EXPECT_FALSE(fs::exists(folder / "out" / "a"));

  // Selecting no lesson at all is still a success: the closing line and the summary are written
  // with an empty list and a sum of 0.0.
  const CourseOutcome none = run_with(tools, options_for(folder / "c.json", folder / "none", {"zzz"}));
  EXPECT_EQ(none.code, 0);
  EXPECT_EQ(none.out, "{\"done\":true,\"lessons\":0,\"total_seconds\":0.0,\"ok\":true}\n");
  EXPECT_EQ(read_text(folder / "none" / "course.json"),
            "{\n  \"course\": null,\n  \"description\": null,\n  \"lessons\": [],\n  \"total_seconds\": 0.0,\n  \"ok\": true\n}\n");
}

// A lesson only counts when the child reports no failed step, exits with 0 and reports its
// recording. The last row shows that exit code 0 alone is not enough.
TEST(CourseRun, ChildOutcomesJudgeTheLesson) {
  FakeTools tools;
  TempFolder folder;
  write_text(folder / "c.json", R"({"lessons":[{"id":"l","steps":["compute"]}]})");
  // The output folder does not exist yet, so only the temporary folder can be resolved here; the
  // rest is appended.
  const fs::path log = fs::canonical(folder.path) / "out" / "l" / "l.log.jsonl";
  struct Row {
    std::string mode, error;
  };
  // A failed step is named with its number and reason; otherwise the message gives the exit code.
  // Each one ends with the path of the log, where the child's lines can be read.
  const Row rows[] = {
      {"step-fails", "lesson l: step 1: compute (no capability is open); the log is " + log.string()},
      {"exit3", "lesson l: the script did not finish (exit code: 3); the log is " + log.string()},
      {"no-recording", "lesson l: the script did not finish (exit code: 0); the log is " + log.string()},
  };
  for (const Row& row : rows) {
    ScopedEnv mode("FAKE_CHILD_MODE", row.mode);
    const CourseOutcome outcome = run_with(tools, options_for(folder / "c.json", folder / "out"));
    EXPECT_EQ(outcome.code, 1) << row.mode;
    const std::vector<std::string> lines = lines_of(outcome.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json(lines[0])["error"], Json(row.error)) << row.mode;
  }
}

// A line that is not JSON is still kept in the log and does not fail the lesson. Reading ends at a
// line that is not valid text, so what the child prints after it never reaches the log.
TEST(CourseRun, StepLogKeepsEveryLineUpToOneThatIsNotText) {
  FakeTools tools;
  TempFolder folder;
  write_text(folder / "c.json", R"({"lessons":[{"id":"l","steps":[]}]})");
  ScopedEnv mode("FAKE_CHILD_MODE", "messy");
  const CourseOutcome outcome = run_with(tools, options_for(folder / "c.json", folder / "out"));
  EXPECT_EQ(outcome.code, 0) << outcome.out;
  const std::string recording = read_text(folder / "out" / "l" / "l.log.jsonl");
  const std::vector<std::string> lines = lines_of(recording);
  ASSERT_EQ(lines.size(), 3u) << recording;
  EXPECT_EQ(lines[0], R"({"step":1,"action":"wait 1","ok":true})");
  EXPECT_EQ(lines[1], "not json at all");
  EXPECT_EQ(recording.find("unseen"), std::string::npos);
}

// A folder stands where the log should go, so opening it fails. The absent child log then proves
// the order: a child is not started when its steps could not be recorded.
TEST(CourseRun, TheStepLogIsMadeBeforeTheChildStarts) {
  FakeTools tools;
  TempFolder folder;
  write_text(folder / "c.json", R"({"lessons":[{"id":"l","steps":[]}]})");
  fs::create_directories(folder / "out" / "l" / "l.log.jsonl");
  const CourseOutcome outcome = run_with(tools, options_for(folder / "c.json", folder / "out"));
  EXPECT_EQ(outcome.code, 1);
  const fs::path log = fs::canonical(folder.path) / "out" / "l" / "l.log.jsonl";
  EXPECT_EQ(json(lines_of(outcome.out)[0])["error"], Json("could not write " + log.string() + ": Is a directory"));
  EXPECT_FALSE(fs::exists(tools.child_log())) << "no child was started";
}

TEST(CourseRun, WithoutFfmpegTheLessonFails) {
  FakeTools tools;
  TempFolder folder;
  write_text(folder / "c.json", R"({"lessons":[{"id":"l","steps":[]}]})");
  // Both ways to find FFmpeg are closed, the variable and the search path. Otherwise the outcome
  // would depend on what is installed on the machine.
  ScopedEnv no_ffmpeg("TELMOR_FFMPEG", std::nullopt);
  ScopedEnv path("PATH", (folder / "empty-path").string());
  const CourseOutcome outcome = run_with(tools, options_for(folder / "c.json", folder / "out"));
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(lines_of(outcome.out)[0],
            R"j({"lesson":"l","ok":false,"error":"ffmpeg is needed for a course (thumbnails, contact sheets)"})j");
}

TEST(CourseRun, HeadlessIsPassedOnAndOnlyArgsAreRead) {
  FakeTools tools;
  TempFolder folder;
  write_text(folder / "c.json", R"({"lessons":[{"id":"l","steps":[]}]})");
  CourseOptions options = options_for(folder / "c.json", folder / "out");
  options.headless = true;
  EXPECT_EQ(run_with(tools, options).code, 0);
  EXPECT_EQ(logged_runs(tools.child_log())[0].back(), "--headless");
  // The last --only has no value after it and is ignored, as are other options and their values.
  EXPECT_EQ(only_args({"--only", "a", "--course", "c.json", "--only", "b", "--only"}),
            (std::vector<std::string>{"a", "b"}));
  // A value is not skipped once it is taken. The first --only takes the second as its value, and
  // the second is then read as an option again and takes "x".
  EXPECT_EQ(only_args({"--only", "--only", "x"}), (std::vector<std::string>{"--only", "x"}));
  // The sum 3.23459 is rounded to three decimals, a whole number keeps its .0, and infinity, which
  // JSON cannot express, becomes null.
  EXPECT_EQ(velk::write_json(total_seconds_json(1.23449 + 2.0001)), "3.235");
  EXPECT_EQ(velk::write_json(total_seconds_json(12)), "12.0");
  EXPECT_EQ(velk::write_json(total_seconds_json(std::numeric_limits<double>::infinity())), "null");
}

// The program's own --course: its messages name the file as it was given.
TEST(CourseRun, TheProgramRefusesCoursesItCannotRead) {
  struct Row {
    std::vector<std::string> arguments;
    std::string err;
  };
  // The names are relative and must come back in the message as typed, not as resolved paths.
  const Row rows[] = {
      {{"--course", "nope.json"}, "could not read the course nope.json: No such file or directory\n"},
      {{"--course", "c.json", "--only", "a"}, "c.json: the course has no \"lessons\" list\n"},
  };
  for (const Row& row : rows) {
    // A new run for each row gives it a folder of its own, so the check for an output folder is
    // not affected by the row before.
    shell_test::ProgramRun run;
    write_text(run.folder() / "c.json", R"({"lessons":{}})");
    const shell_test::Outcome outcome = run.run(row.arguments);
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(outcome.err, row.err);
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(fs::exists(run.folder() / "course")) << "no output folder";
  }
}

}}  // namespace
}  // namespace telmor
