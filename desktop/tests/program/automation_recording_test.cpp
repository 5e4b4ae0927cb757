// The run driver while recording, frame by frame on an App without a window and with a picture
// of the window in every frame: the frames each step adds to the video, the glide, typing, the
// reveal of an input off screen, title cards that last as long as their narration, and the
// recording's start and stop.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "automation/pointer.h"
#include "automation/record_steps.h"
#include "automation/run_driver.h"
#include "record_support.h"
#include "shell/launch.h"
#include "platform/input_gate.h"
#include "velk/json.h"
#include "window_run_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using namespace std::chrono_literals;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

Step text_step(const std::string& line) {
  velk::Result<Action> action = parse_action_text(line);
  EXPECT_TRUE(action.ok()) << line;
  return Step{action.ok() ? *action : Action(Home{}), std::nullopt, true};
}

class RecordingRun : public ::testing::Test {
 protected:
  void SetUp() override { exit_code.store(0); }
  void TearDown() override {
    exit_code.store(0);
    if (gui != nullptr) ImGui::DestroyContext(gui);
  }

  // A script run whose first step records into nothing (no file, no encoder).
  void script(std::uint32_t fps, bool pointer, std::vector<Step> steps) {
    run.scripted = true;
    run.pointer = pointer;
    run.narration = empty_narration_settings();
    ScriptQueue queue{Step{RecordStart{"", fps}, std::nullopt, true}};
    for (Step& step : steps) queue.push_back(std::move(step));
    run.source = std::move(queue);
  }
  void script(std::uint32_t fps, bool pointer, const std::vector<std::string>& lines) {
    std::vector<Step> steps;
    for (const std::string& line : lines) steps.push_back(text_step(line));
    script(fps, pointer, std::move(steps));
  }

  // A window of kWidth x kHeight points at one pixel a point, with one region on screen.
  void window_with_region(const std::string& name, Rect rect) {
    gui = ImGui::CreateContext();
    ImGui::GetIO().DisplaySize = ImVec2(kWidth, kHeight);
    app->previous_regions.regions[name] = rect;
  }

  // Frames 50 ms apart, each with a picture of the window, until the run has finished; the
  // report lines written, in order.
  std::vector<velk::Json> run_to_end() {
    auto image = std::make_shared<FrameImage>();
    image->width = kWidth;
    image->height = kHeight;
    image->rgba.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0x80);
    std::vector<velk::Json> reports;
    RunClock::duration at = 0ms;
    for (int frame = 0; frame < 3000 && !run.finished(); ++frame, at += 50ms) {
      RawInput input;
      input.events.emplace_back(ScreenshotReply{image, {}});
      context.input().begin_frame(std::move(input));
      app->last_edit.reset();  // an edit's recomputation is over by the next frame
      ::testing::internal::CaptureStdout();
      run_automation_frame(run, *app, context, start + at);
      for (const velk::Json& report : shell_test::reports_of(::testing::internal::GetCapturedStdout())) {
        reports.push_back(report);
      }
    }
    EXPECT_TRUE(run.finished());
    return reports;
  }

  std::unique_ptr<App> app = std::make_unique<App>(make_worker_channel());
  WindowContext context;
  AutomationRun run;
  Instant start = RunClock::now();
  ImGuiContext* gui = nullptr;
};

// The video frames at the end of each step after the first, from its "video_seconds".
std::vector<long> frames_after_steps(const std::vector<velk::Json>& reports, std::uint32_t fps) {
  std::vector<long> frames;
  for (const velk::Json& report : reports) {
    const velk::Json* step = report.find("step");
    const velk::Json* seconds = report.find("video_seconds");
    if (step == nullptr || seconds == nullptr || step->as_double() < 2) continue;
    frames.push_back(std::lround(seconds->as_double() * fps));
  }
  return frames;
}

TEST_F(RecordingRun, EachStepAddsItsFramesOfVideo) {
  struct Row {
    std::uint32_t fps;
    std::vector<std::string> steps;
    std::vector<long> frames;  // after each step
  };
  const std::vector<Row> rows = {
      // the held picture after a step: round(30 x 1.2)
      {30, {"home"}, {36}},
      // three chunks of typing, 1.6 s in all, then the held answer
      {30, {"search kinetic energy"}, {84}},
      {25, {"wait 2000"}, {50}},
      {30, {"wait 2000", "home"}, {60, 96}},
      // a caption shows over the frames that follow; a title card lets it finish, then writes its own
      {30, {"caption Hello 2s", "title Intro", "title Outro 1s"}, {0, 150, 180}},
      {30, {"chapter One", "zoom out", "zoom out 2s"}, {0, 27, 87}},
      // a step of the run itself is not held
      {30, {"wait idle", "state"}, {0, 0}},
  };
  for (const Row& row : rows) {
    run = AutomationRun{};
    script(row.fps, false, row.steps);
    const std::vector<velk::Json> reports = run_to_end();
    EXPECT_EQ(frames_after_steps(reports, row.fps), row.frames) << row.steps.front();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(shell_test::text_of(reports.back()), "{\"done\":true,\"step\":" +
                                                       std::to_string(row.steps.size() + 1) + ",\"ok\":true}");
  }
}

TEST_F(RecordingRun, RecordStartAndStopReportTheVideo) {
  script(30, false, {"home", "record stop", "caption after"});
  const std::vector<velk::Json> reports = run_to_end();
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(velk::write_json(reports[0]),
            R"({"step":1,"action":"record start  30","ok":true,"recording":"","width":64,"height":48,"fps":30,"video_seconds":0.0})");
  EXPECT_EQ(velk::write_json(reports[1]), R"({"step":2,"action":"home","ok":true,"video_seconds":1.2})");
  const velk::Json& stopped = reports[2];
  EXPECT_EQ(shell_test::text_of(stopped["action"]), "record stop");
  EXPECT_EQ(stopped.find("video_seconds"), nullptr);
  EXPECT_EQ(velk::write_json(stopped["recording"]).substr(0, 60),
            R"({"frames":36,"fps":30,"seconds":1.2,"width":64,"height":48,")");
  // Nothing is recorded any more.
  EXPECT_EQ(velk::write_json(reports[3]),
            R"({"step":4,"action":"caption \"after\"","ok":true,"note":"not recording: this shows only in a video"})");
  EXPECT_EQ(velk::write_json(reports[4]), R"({"done":true,"step":4,"ok":true})");
}

TEST_F(RecordingRun, ASecondRecordStartFailsAndTheRecordingStopsAtTheEnd) {
  script(30, false, {"record start again.mp4"});
  const std::vector<velk::Json> reports = run_to_end();
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(velk::write_json(reports[1]),
            R"x({"step":2,"action":"record start again.mp4","ok":false,"error":"a recording is running already (record stop first)","video_seconds":0.0})x");
  EXPECT_EQ(shell_test::text_of(reports[2]["action"]), "record stop");
  EXPECT_TRUE(reports[2]["ok"].as_bool());
  EXPECT_EQ(velk::write_json(reports[3]), R"({"done":true,"step":2,"ok":false})");
  EXPECT_EQ(exit_code.load(), 1);
}

TEST_F(RecordingRun, PointerGlidesToATargetOnScreenRingsItAndClicks) {
  window_with_region("home_button", Rect{10, 6, 30, 18});
  script(30, true, {"home"});
  const std::vector<velk::Json> reports = run_to_end();
  // 21 frames of glide, 11 of the click, 36 of the held picture.
  EXPECT_EQ(frames_after_steps(reports, 30), (std::vector<long>{68}));
}

TEST_F(RecordingRun, GlideLeavesThePointerOnTheTargetWithItsRing) {
  window_with_region("search_box", Rect{16, 12, 48, 24});
  run.recording = Recording{};
  run.recording->fps = 1;
  run.recording->source = record_test::solid_picture(kWidth, kHeight, 0, 0, 0);
  run.recording->width = kWidth;
  run.recording->height = kHeight;
  ASSERT_TRUE(move_pointer_to_target(run, *app, context, text_step("search x")).ok());
  const Recording& recording = *run.recording;
  // At 1 fps: one frame of glide, the ring from frame 0 to 2, no frame after the click.
  EXPECT_EQ(recording.frames_written, 1u);
  ASSERT_TRUE(recording.highlight);
  EXPECT_EQ(std::make_pair(recording.highlight->start, recording.highlight->end), std::make_pair(std::uint64_t{0}, std::uint64_t{2}));
  EXPECT_EQ(recording.highlight->rect, (FractionRect{0.25f, 0.25f, 0.5f, 0.25f}));
  ASSERT_TRUE(recording.pointer);
  EXPECT_FLOAT_EQ(recording.pointer->x, 0.25f + 0.86f * 0.5f);
  EXPECT_FLOAT_EQ(recording.pointer->y, 0.25f + 0.6f * 0.25f);
  ASSERT_TRUE(recording.click);
  EXPECT_EQ(recording.click->start, 1u);
}

TEST_F(RecordingRun, SetOnAnInputOffScreenIsRevealedOnceAndReportedOnce) {
  auto page = std::make_unique<CapabilityPage>();
  InputField field;
  field.symbol = "V";
  field.value = "1";
  page->info.inputs.push_back(field);
  app->page = std::move(page);
  script(30, true, {"set v 3"});
  const std::vector<velk::Json> reports = run_to_end();
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(velk::write_json(reports[1]), R"({"step":2,"action":"set v 3","ok":true,"video_seconds":1.6})");
  EXPECT_EQ(capability_page(*app)->reveal_input, "V");
}

TEST_F(RecordingRun, TitleLastsAsLongAsItsNarration) {
  const std::string ten_words = "one two three four five six seven eight nine ten";
  struct Row {
    std::optional<std::string> narration;
    float seconds;
    long frames;
  };
  const std::vector<Row> rows = {
      {std::nullopt, 1.0f, 30},
      {ten_words, 1.0f, 120},  // silent narration: 10 words at 2.5 a second
      {"short", 2.0f, 60},     // the narration's 0.8 s is shorter
  };
  for (const Row& row : rows) {
    run = AutomationRun{};
    script(30, false, std::vector<Step>{Step{Title{"Intro", "", row.narration, std::nullopt, row.seconds}, {}, true}});
    ::testing::internal::CaptureStderr();
    const std::vector<velk::Json> reports = run_to_end();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(frames_after_steps(reports, 30), (std::vector<long>{row.frames})) << row.frames;
  }
}

TEST_F(RecordingRun, HelpersCountWordsAndChunks) {
  struct CaptionRow {
    const char* text;
    float seconds;
  };
  for (const CaptionRow& row : {CaptionRow{"one", 2.5f}, CaptionRow{"", 2.5f},
                                CaptionRow{"a b c d e f g h i j", 10.0f / 2.6f + 1.0f}}) {
    EXPECT_FLOAT_EQ(caption_seconds(row.text), row.seconds) << row.text;
  }
  struct ChunkRow {
    std::string text;
    std::vector<std::string> chunks;
  };
  std::string fifteen;
  for (int i = 1; i <= 15; ++i) fifteen += (i > 1 ? " w" : "w") + std::to_string(i);
  const std::vector<ChunkRow> rows = {
      {"kinetic energy", {"kinetic", "kinetic energy"}},
      {"a  b", {"a", "a ", "a  b"}},  // two spaces make an empty word
      {fifteen, {}},
  };
  for (const ChunkRow& row : rows) {
    const std::vector<std::string> chunks = typing_chunks(row.text);
    if (!row.chunks.empty()) {
      EXPECT_EQ(chunks, row.chunks) << row.text;
    }
  }
  // Fifteen words: 14 chunks, the first of two words, each later one adding one.
  const std::vector<std::string> chunks = typing_chunks(fifteen);
  ASSERT_EQ(chunks.size(), 14u);
  EXPECT_EQ(chunks.front(), "w1 w2");
  EXPECT_EQ(chunks[1], "w1 w2 w3");
  EXPECT_EQ(chunks.back(), fifteen);
  std::string twenty_eight;
  for (int i = 1; i <= 28; ++i) twenty_eight += (i > 1 ? " x" : "x");
  const std::vector<std::string> pairs = typing_chunks(twenty_eight);
  ASSERT_EQ(pairs.size(), 14u);
  EXPECT_EQ(pairs.front(), "x x");
}

}}  // namespace
}  // namespace telmor
