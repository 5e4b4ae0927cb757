// Step report lines and the lines that end a run, written exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "automation/step_report.h"
#include "json_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// A StepOutcome holds either the JSON an action replied with or a failure text; reply and error
// build one of each.
StepOutcome reply(std::string_view text) { return json(text); }
StepOutcome error(std::string text) { return velk::fail(std::move(text)); }

// An object reply adds its members after "ok", while null or an array such as [1] adds nothing. A
// failure adds "error", then come the state and the video time. In the last case the reply's "ok"
// overrides the default true without moving it.
TEST(AutomationStepReport, Lines) {
  const velk::Json state = json(R"({"view":"home"})");
  struct Case {
    std::uint64_t step;
    const char* action;
    StepOutcome outcome;
    std::optional<double> seconds;
    const velk::Json* state;
    const char* line;
  };
  // The R"j( delimiter is needed where the text itself contains a bracket followed by a quote,
  // which would end a plain R"( literal early.
  const std::vector<Case> cases = {
      {1, "home", reply("null"), {}, nullptr, R"({"step":1,"action":"home","ok":true})"},
      {2, "search energy", reply(R"({"results": 3})"), {}, nullptr, R"({"step":2,"action":"search energy","ok":true,"results":3})"},
      {3, "copy answer", reply(R"({"copied": "E = 24 J"})"), {}, nullptr,
       R"({"step":3,"action":"copy answer","ok":true,"copied":"E = 24 J"})"},
      {4, "compute", error("no capability is open (open one first)"), {}, nullptr,
       R"j({"step":4,"action":"compute","ok":false,"error":"no capability is open (open one first)"})j"},
      {4, "compute", error("no capability is open (open one first)"), {}, &state,
       R"j({"step":4,"action":"compute","ok":false,"error":"no capability is open (open one first)","state":{"view":"home"}})j"},
      {5, "home", reply("[1]"), 2.5, nullptr, R"({"step":5,"action":"home","ok":true,"video_seconds":2.5})"},
      {6, "{oops", error("not valid JSON: x"), {}, nullptr, R"({"step":6,"action":"{oops","ok":false,"error":"not valid JSON: x"})"},
      // A reply's own "state" takes the place of the report taken after the step, in its place.
      {7, "state", reply(R"({"state": 1, "ok": false})"), 12.0, &state,
       R"({"step":7,"action":"state","ok":false,"state":{"view":"home"},"video_seconds":12.0})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(report_line(step_report(c.step, c.action, c.outcome, c.seconds, c.state)), std::string(c.line) + "\n") << c.line;
  }
}

// Frames divided by the rate, rounded to three decimals: 1/30 gives 0.033, 1/2000 is 0.0005 and
// rounds up to 0.001, and 1/3000 falls to 0.0. A rate of 0 counts as 1, so 3 frames give 3.0.
TEST(AutomationStepReport, VideoSeconds) {
  struct Case {
    std::uint64_t frames;
    std::uint32_t fps;
    const char* text;
  };
  const std::vector<Case> cases = {
      {75, 30, "2.5"}, {1, 30, "0.033"}, {360, 30, "12.0"}, {0, 30, "0.0"}, {3, 0, "3.0"}, {1, 2000, "0.001"}, {1, 3000, "0.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(velk::write_json(velk::Json(video_seconds(c.frames, c.fps))), c.text) << c.frames << " at " << c.fps;
  }
}

// The second argument of done_report says whether something failed, so true gives "ok":false.
// Unlike a step's reply, the recording's reply is nested whole, under "recording".
TEST(AutomationStepReport, EndOfRun) {
  EXPECT_EQ(report_line(done_report(1, false)), "{\"done\":true,\"step\":1,\"ok\":true}\n");
  EXPECT_EQ(report_line(done_report(4, true)), "{\"done\":true,\"step\":4,\"ok\":false}\n");
  EXPECT_EQ(report_line(record_stop_report(reply(R"({"file": "v.mp4", "frames": 75})"))),
            "{\"action\":\"record stop\",\"ok\":true,\"recording\":{\"file\":\"v.mp4\",\"frames\":75}}\n");
  EXPECT_EQ(report_line(record_stop_report(error("ffmpeg failed"))),
            "{\"action\":\"record stop\",\"ok\":false,\"error\":\"ffmpeg failed\"}\n");
}

TEST(AutomationStepReport, WritesWholeLines) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  write_report(file, step_report(1, "home", reply("null")));
  write_report(file, done_report(1, false));
  // Needed between writing and reading the same stream, and it moves the position back to the
  // first line.
  std::rewind(file);
  char buffer[256] = {};
  const std::size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  EXPECT_EQ(std::string(buffer, length), "{\"step\":1,\"action\":\"home\",\"ok\":true}\n{\"done\":true,\"step\":1,\"ok\":true}\n");
}

TEST(AutomationStepReport, IgnoresWriteFailures) {
  std::FILE* closed = std::fopen("/dev/null", "r");  // a stream that cannot be written
  ASSERT_NE(closed, nullptr);
  // Passes if the call simply returns. The second write meets a stream whose first write has
  // already failed.
  write_report(closed, done_report(1, false));
  write_report(closed, done_report(2, false));
  std::fclose(closed);
  // A null stream is accepted as well, so a caller without an output file needs no check of its
  // own.
  write_report(nullptr, done_report(1, false));
}

}}  // namespace
}  // namespace telmor
