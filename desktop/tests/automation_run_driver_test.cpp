// The run driver frame by frame on an App without a window, on a clock of the test's own: the
// settle rule, waits, resizes, pictures, control lines and the end of a run, as the report lines
// that each frame writes.
#include <gtest/gtest.h>
#include <imgui.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "automation/run_driver.h"
#include "shell/launch.h"
#include "platform/png_file.h"
#include "platform/input_gate.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using namespace std::chrono_literals;

std::string file_text(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

class RunDriver : public ::testing::Test {
 protected:
  void SetUp() override { exit_code.store(0); }
  void TearDown() override { exit_code.store(0); }

  void script(const std::vector<std::string>& lines) {
    ScriptQueue steps;
    for (const std::string& line : lines) {
      velk::Result<Action> action = parse_action_text(line);
      ASSERT_TRUE(action.ok()) << line;
      steps.push_back(Step{*action, std::nullopt, true});
    }
    run.scripted = true;
    run.source = std::move(steps);
  }
  void script_steps(std::vector<Step> steps) {
    run.scripted = true;
    run.source = ScriptQueue(steps.begin(), steps.end());
  }

  // One frame at the given time after the start; what it wrote on standard output.
  std::string frame(RunClock::duration at) {
    RawInput input;
    for (ScreenshotReply& picture : std::exchange(pictures, {})) input.events.emplace_back(std::move(picture));
    context.input().begin_frame(std::move(input));
    ::testing::internal::CaptureStdout();
    run_automation_frame(run, *app, context, start + at);
    return ::testing::internal::GetCapturedStdout();
  }
  // Frames every `step` from `from` until one writes something; the time of that frame.
  std::optional<RunClock::duration> first_output(RunClock::duration from, RunClock::duration step,
                                                 RunClock::duration until, std::string* text = nullptr) {
    for (RunClock::duration at = from; at <= until; at += step) {
      std::string out = frame(at);
      if (!out.empty()) {
        if (text != nullptr) *text = out;
        return at;
      }
    }
    return std::nullopt;
  }

  std::unique_ptr<App> app = std::make_unique<App>(make_worker_channel());
  WindowContext context;
  AutomationRun run;
  Instant start = RunClock::now();
  std::vector<ScreenshotReply> pictures;
};

TEST_F(RunDriver, WaitIdleReportsNoSoonerThanSixFramesAnd120Ms) {
  script({"wait idle", "wait idle"});
  EXPECT_EQ(frame(0ms), "");  // taken and performed
  // Frames 1 ms apart: the clock decides.
  EXPECT_EQ(first_output(1ms, 1ms, 1s), 120ms);
  // Frames 50 ms apart: the sixth frame after the step decides.
  std::string line;
  EXPECT_EQ(frame(200ms), "");  // the next step is taken
  EXPECT_EQ(first_output(250ms, 50ms, 2s, &line), 500ms);
  EXPECT_EQ(line, "{\"step\":2,\"action\":\"wait idle\",\"ok\":true}\n");
}

TEST_F(RunDriver, BusyWindowRestartsTheSettleClockAndTimesOutAfter120s) {
  script({"wait idle", "state"});
  app->last_edit = App::Clock::now();  // an edit waits for its recomputation
  frame(0ms);
  EXPECT_EQ(first_output(10ms, 10ms, 500ms), std::nullopt);
  app->last_edit.reset();
  EXPECT_EQ(first_output(510ms, 10ms, 1s), 620ms);  // 120 ms after the last busy frame at 500 ms

  app->asking = true;
  std::string line;
  ASSERT_EQ(frame(1s), "");
  ASSERT_TRUE(first_output(2s, 10s, 200s, &line));
  EXPECT_EQ(line.substr(0, 43), "{\"step\":2,\"action\":\"state\",\"ok\":true,\"state");

  script({"wait idle"});
  frame(300s);
  EXPECT_EQ(first_output(301s, 10s, 500s, &line), 421s);
  EXPECT_EQ(line, "{\"step\":3,\"action\":\"wait idle\",\"ok\":false,\"error\":\"the window did not become idle within 120 s\"}\n"
                  "{\"done\":true,\"step\":3,\"ok\":false}\n");
  EXPECT_EQ(exit_code.load(), 1);
}

// The frame that brings a worker's result comes long after the last busy one: it draws the
// result, and the step reports in a later frame.
TEST_F(RunDriver, ResultAfterALongWaitIsDrawnBeforeTheStepReports) {
  script({"wait idle"});
  app->asking = true;
  for (int ms = 0; ms <= 100; ms += 10) ASSERT_EQ(frame(std::chrono::milliseconds(ms)), "");
  app->asking = false;
  EXPECT_EQ(frame(5s), "");
  EXPECT_EQ(frame(5010ms), "{\"step\":1,\"action\":\"wait idle\",\"ok\":true}\n");
}

TEST_F(RunDriver, StepThatDoesNotWaitIsReportedInTheNextFrame) {
  app->asking = true;
  script_steps({Step{Home{}, std::nullopt, false}});
  EXPECT_EQ(frame(0ms), "");
  EXPECT_EQ(frame(1ms), "{\"step\":1,\"action\":\"home\",\"ok\":true}\n");
}

TEST_F(RunDriver, WaitSleepsItsTimeAndReportsInTheFrameAfter) {
  script({"wait 500"});
  frame(0ms);
  EXPECT_EQ(first_output(100ms, 100ms, 1s), 600ms);  // 500 ms ends the sleep, the next frame reports
}

TEST_F(RunDriver, QuitReportsFirstThenEndsTheRunAndLeavesLaterStepsUntaken) {
  script({"home", "quit", "compute"});
  EXPECT_EQ(first_output(0ms, 50ms, 1s), 300ms);
  EXPECT_EQ(frame(350ms), "{\"step\":2,\"action\":\"quit\",\"ok\":true}\n{\"done\":true,\"step\":2,\"ok\":true}\n");
  EXPECT_TRUE(run.finished());
  EXPECT_TRUE(context.close_requested());
  EXPECT_EQ(frame(450ms), "");
  EXPECT_EQ(exit_code.load(), 0);
}

TEST_F(RunDriver, StepsWithoutAWindowOrRecordingAnswerAtOnce) {
  struct Row {
    const char* line;
    const char* report;
  };
  const Row rows[] = {
      {"caption \"hello\"", R"x({"step":1,"action":"caption \"hello\"","ok":true,"note":"not recording: this shows only in a video")x"},
      {"zoom out", R"x({"step":1,"action":"zoom out","ok":true,"note":"not recording: this shows only in a video")x"},
      {"record stop", R"x({"step":1,"action":"record stop","ok":false,"error":"nothing is being recorded")x"},
  };
  for (const Row& row : rows) {
    run = AutomationRun{};
    run.source = make_control_channel().receiver;
    velk::Result<Action> action = parse_action_text(row.line);
    ASSERT_TRUE(action.ok()) << row.line;
    run.front_queue.push_back(Step{*action, std::nullopt, true});
    std::string out = frame(0ms);
    ASSERT_FALSE(out.empty()) << row.line;
    EXPECT_EQ(out.substr(0, out.find(",\"state\"")), row.report);
  }
}

TEST_F(RunDriver, PhraseStepsReportTheirPlanAndQueueItOnlyWhenTheyRun) {
  const std::string question = "A 3 kg ball moves at 4 m/s. What is its kinetic energy?";
  for (const bool runs : {false, true}) {
    run = AutomationRun{};
    script_steps({Step{Intent{question, runs}, std::nullopt, true}});
    std::string line;
    ASSERT_TRUE(first_output(0ms, 50ms, 1s, &line));
    velk::Result<velk::Json> report = velk::parse_json(line.substr(0, line.find('\n')));
    ASSERT_TRUE(report.ok()) << line;
    EXPECT_TRUE((*report)["ok"].as_bool()) << line;
    ASSERT_EQ((*report)["plan"].size(), 1u) << line;
    EXPECT_EQ((*report)["plan"][0].as_string(), format_action(Ask{question}));
    EXPECT_EQ((*report)["runs"].as_bool(), runs);
    EXPECT_EQ(report->find("say"), nullptr);
    ASSERT_EQ(run.front_queue.size(), runs ? 1u : 0u);
    if (runs) {
      EXPECT_EQ(run.front_queue.front(), (Step{Ask{question}, std::nullopt, true}));
    }
  }
}

TEST_F(RunDriver, PhraseStepThatIsNotUnderstoodFailsTheScript) {
  script_steps({Step{Intent{"please", true}, std::nullopt, true}});
  std::string line;
  ASSERT_TRUE(first_output(0ms, 50ms, 1s, &line));
  velk::Result<velk::Json> report = velk::parse_json(line.substr(0, line.find('\n')));
  ASSERT_TRUE(report.ok()) << line;
  EXPECT_FALSE((*report)["ok"].as_bool());
  EXPECT_EQ((*report)["error"].as_string().rfind("Not understood: \"please\". It understands: ", 0), 0u) << line;
  EXPECT_TRUE(run.front_queue.empty());
}

TEST_F(RunDriver, ControlLinesBlankDroppedBadReportedEndStopsWithoutDoneLine) {
  ControlChannel channel = make_control_channel();
  run.source = std::move(channel.receiver);
  for (const char* line : {"   ", "{", "home"}) channel.sender.send(ControlLine{line});
  channel.sender.send(ControlEnd{});
  EXPECT_EQ(frame(0ms), "");  // the blank line: no step, nothing printed
  std::string bad = frame(10ms);
  EXPECT_EQ(bad.rfind(R"x({"step":1,"action":"{","ok":false,"error":"not valid JSON: )x", 0), 0u) << bad;
  EXPECT_NE(bad.find(",\"state\":{\"app\":"), std::string::npos);
  EXPECT_FALSE(run.finished());
  std::string home;
  ASSERT_TRUE(first_output(20ms, 50ms, 1s, &home));
  EXPECT_EQ(home.substr(0, 40), R"({"step":2,"action":"home","ok":true,"sta)");
  EXPECT_EQ(frame(2s), "");  // the end mark
  EXPECT_TRUE(run.finished());
  EXPECT_TRUE(context.close_requested());
  EXPECT_EQ(exit_code.load(), 0);
}

// What the frame just run asked of the window: a frame at once, one after a delay, or none.
struct FrameAsk {
  bool now = false;
  std::optional<std::chrono::milliseconds> after;
};
FrameAsk frame_ask(WindowContext& context) {
  FrameAsk ask;
  ask.now = context.take_repaint();
  if (const auto deadline = context.repaint_deadline()) {
    ask.after = std::chrono::ceil<std::chrono::milliseconds>(*deadline - WindowContext::Clock::now());
  }
  context.clear_deadline();
  return ask;
}

// The driver asks for a frame only when it has something to look at: no poll of an idle control
// run, and no frames back to back while a step waits for the window to settle.
TEST_F(RunDriver, FramesOnlyWhenThereIsSomethingToLookAt) {
  ControlChannel channel = make_control_channel();
  run.source = std::move(channel.receiver);
  (void)frame_ask(context);

  // Idle with nothing on standard input: the input thread's wake brings the next frame.
  EXPECT_EQ(frame(0ms), "");
  FrameAsk ask = frame_ask(context);
  EXPECT_FALSE(ask.now);
  EXPECT_FALSE(ask.after);

  // A line taken: the window is idle, so the next look is when the quiet time is over.
  channel.sender.send(ControlLine{"wait idle"});
  EXPECT_EQ(frame(10ms), "");
  ask = frame_ask(context);
  EXPECT_FALSE(ask.now);
  ASSERT_TRUE(ask.after);
  EXPECT_GT(*ask.after, 60ms);
  EXPECT_LE(*ask.after, 121ms);

  // While a question is read the driver waits for the worker's wake, with only the time limit
  // as a last look.
  app->asking = true;
  EXPECT_EQ(frame(50ms), "");
  ask = frame_ask(context);
  EXPECT_FALSE(ask.now);
  ASSERT_TRUE(ask.after);
  EXPECT_GT(*ask.after, 100s);
  app->asking = false;

  // Quiet long enough but too few frames yet: the remaining frames follow at once.
  EXPECT_EQ(frame(400ms), "");
  EXPECT_TRUE(frame_ask(context).now);
  std::string report;
  ASSERT_TRUE(first_output(410ms, 10ms, 1s, &report));
  EXPECT_EQ(report.rfind(R"({"step":1,"action":"wait idle","ok":true)", 0), 0u) << report;
  // After a report the channel is looked at once more: a second line may already wait.
  EXPECT_TRUE(frame_ask(context).now);
}

TEST_F(RunDriver, ControlLinePastTheLimitIsAFailedStep) {
  ControlChannel channel = make_control_channel();
  run.source = std::move(channel.receiver);
  channel.sender.send(ControlLine{"", true});
  const std::string report = frame(0ms);
  EXPECT_EQ(report.rfind(R"({"step":1,"action":"","ok":false,"error":"the line is longer than 1 MiB; control lines are at most that long")", 0), 0u) << report;
  EXPECT_FALSE(run.finished());
}

TEST_F(RunDriver, ScreenshotWaitsForAPictureAskedForAfterSettling) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("run-driver-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  run.output_folder = folder;
  script({"screenshot shots/a.png 1,0,2,2", "screenshot b.png"});
  auto image = std::make_shared<FrameImage>();
  image->width = 4;
  image->height = 2;
  image->rgba.assign(4 * 2 * 4, 0xff);
  for (RunClock::duration at = 0ms; at <= 350ms; at += 50ms) frame(at);  // settled, then the picture asked for
  pictures.push_back(ScreenshotReply{image, {}});
  const std::string saved = frame(400ms);
  EXPECT_EQ(saved, "{\"step\":1,\"action\":\"screenshot shots/a.png 1,0,2,2\",\"ok\":true,\"file\":\"" +
                       (folder / "shots" / "a.png").string() + "\",\"width\":2,\"height\":2,\"renderer\":\"glow\"}\n");
  const velk::Result<FrameImage> written = read_png_file((folder / "shots" / "a.png").string());
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(std::make_pair(written->width, written->height), std::make_pair(2, 2));

  // A picture that comes unasked is dropped; one asked for and never delivered ends the step.
  for (RunClock::duration at = 450ms; at <= 750ms; at += 50ms) frame(at);
  pictures.push_back(ScreenshotReply{image, {}});
  EXPECT_EQ(frame(800ms), "");
  std::string line;
  EXPECT_EQ(first_output(1s, 1s, 30s, &line), 21s);
  EXPECT_EQ(line.substr(0, line.find('\n')),
            R"x({"step":2,"action":"screenshot b.png","ok":false,"error":"the renderer gave no picture of the window"})x");
  std::filesystem::remove_all(folder);
}

TEST_F(RunDriver, StateFileThatCannotBeWrittenFailsTheStep) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("run-state-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "file") << "";
  run.output_folder = folder;
  script({"state deep/s.json", "state file/s.json"});
  std::string line;
  ASSERT_TRUE(first_output(0ms, 50ms, 1s, &line));
  EXPECT_EQ(line, "{\"step\":1,\"action\":\"state deep/s.json\",\"ok\":true,\"file\":\"" +
                      (folder / "deep" / "s.json").string() + "\"}\n");
  const std::string written = file_text(folder / "deep" / "s.json");
  EXPECT_EQ(written.substr(0, 2), "{\n");
  EXPECT_EQ(written.substr(written.size() - 2), "}\n");
  ASSERT_TRUE(first_output(1s, 50ms, 2s, &line));
  EXPECT_EQ(line.substr(0, line.find('\n')), "{\"step\":2,\"action\":\"state file/s.json\",\"ok\":false,\"error\":\"could not write " +
                                                (folder / "file" / "s.json").string() + ": Not a directory\"}");
  std::filesystem::remove_all(folder);
}

TEST_F(RunDriver, ResizeThatTheWindowCannotTakeIsReportedWithTheRealSizeAndANote) {
  ImGuiContext* gui = ImGui::CreateContext();
  ImGui::GetIO().DisplaySize = ImVec2(800.4f, 600.0f);
  script({"resize 900x600", "resize 800x600"});
  std::string line;
  EXPECT_EQ(frame(0ms), "");
  // Frames 1 ms apart: 600 frames, then the settle rule.
  ASSERT_TRUE(first_output(1ms, 1ms, 2s, &line));
  EXPECT_EQ(line, "{\"step\":1,\"action\":\"resize 900x600\",\"ok\":true,\"width\":800.0,\"height\":600.0,"
                  "\"note\":\"the window could not take that size here (the screen may be smaller)\"}\n");
  ASSERT_TRUE(first_output(2s, 50ms, 5s, &line));
  EXPECT_EQ(line, "{\"step\":2,\"action\":\"resize 800x600\",\"ok\":true,\"width\":800.0,\"height\":600.0}\n");
  ImGui::DestroyContext(gui);
}

}}  // namespace
}  // namespace telmor
