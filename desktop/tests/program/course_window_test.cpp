// A real course under Xvfb with the real FFmpeg: the program renders one lesson as a child run
// and publishes it, and a lesson whose step fails is reported with its log.
#include <gtest/gtest.h>

#include <string>

#include "record_support.h"
#include "platform/png_file.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

constexpr const char* kCourse = R"({"course":"Mechanics",
  "defaults":{"size":"640x480","renderer":"glow","record":{"fps":5,"hold":0.4,"pointer":false}},
  "lessons":[{"id":"Intro","steps":["title Intro 1s","open corvel/kinetic_energy"]},
             {"id":"c","steps":["compute"]}]})";

TEST(CourseWindow, RendersALessonAndReportsAFailedStep) {
  if (!xvfb_available()) GTEST_SKIP() << "xvfb-run is not installed";
  if (!record_test::program_on_path("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  ProgramRun run;
  // A lesson is a child run and an ffmpeg run of 25 grabs: slow under the sanitizers on a busy machine.
  run.set_time_limit(std::chrono::seconds(240));
  write_text(run.folder() / "c.json", kCourse);
  const Outcome outcome = run.run_in_window_system({"--course", "c.json", "--out", "out", "--headless"});
  ASSERT_EQ(outcome.exit_code, 1) << outcome.out << outcome.err;
  const std::vector<velk::Json> lines = reports_of(outcome.out);
  ASSERT_EQ(lines.size(), 3u) << outcome.out;
  EXPECT_EQ(text_of(lines[0]["ok"]), "true") << outcome.out << outcome.err;
  EXPECT_EQ(keys_of(lines[0]["result"]), (std::vector<std::string>{"id", "title", "seconds", "metadata",
                                                                   "chapters_youtube_ok", "spoken", "loudness_lufs",
                                                                   "digest", "render_seconds"}));
  const fs::path out = fs::canonical(run.folder() / "out");
  EXPECT_EQ(text_of(lines[1]["error"]), "lesson c: step 2: compute (no capability is open (open one first)); the log is " +
                                            (out / "c" / "c.log.jsonl").string());
  EXPECT_EQ(text_of(lines[2]), R"({"done":true,"lessons":1,"total_seconds":)" +
                                   text_of(lines[0]["result"]["seconds"]) + R"(,"ok":false})");

  const fs::path intro = out / "intro";
  EXPECT_EQ(png_size(intro / "intro.thumbnail.png"), std::make_pair(1280u, 720u));
  EXPECT_EQ(png_size(intro / "intro.contact.png"), std::make_pair(2360u, 1024u));
  const velk::Result<telmor::FrameImage> thumbnail = telmor::read_png_file((intro / "intro.thumbnail.png").string());
  ASSERT_TRUE(thumbnail.ok());
  const std::size_t bar = (452u * 1280u + 100u) * 4u;  // the accent bar under a one-line title
  EXPECT_GT(thumbnail->rgba[bar], 200);
  EXPECT_LT(thumbnail->rgba[bar + 1], 90);
  const velk::Json metadata = read_json(intro / "intro.metadata.json");
  EXPECT_EQ(text_of(metadata["made_with"]), "TELMOR Corvel 1.5.0");
  EXPECT_EQ(text_of(metadata["video"]["width"]), "640");
  EXPECT_EQ(text_of(metadata["files"]["video"]), "intro.mp4");
  const velk::Json summary = read_json(out / "course.json");
  EXPECT_EQ(summary["lessons"].size(), 1u);
  EXPECT_EQ(text_of(summary["ok"]), "false");
}

}}  // namespace
}  // namespace shell_test
