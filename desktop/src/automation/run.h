// The state of one script or control run, which the App holds and hands to the run driver each
// frame: where the steps come from, the step being worked on and the work that waits for it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "action/action_json.h"
#include "automation/control_input.h"
#include "narrate/settings.h"
#include "record/recording.h"
#include "velk/json.h"

namespace telmor {

// 0 at start; the application and the automation store the run's result while the window runs,
// and the process exits with it when the window closes normally.
extern std::atomic<int> exit_code;

using RunClock = std::chrono::steady_clock;
using Instant = RunClock::time_point;

// The work of a step that waits for the settled window.
struct SendReport {
  velk::Json reply;
};
struct SaveScreenshot {
  std::filesystem::path path;
  std::optional<std::string> region;
  bool brought_into_view = false;  // the region was off screen and has been asked for once
};
struct WriteState {
  std::optional<std::filesystem::path> file;  // none: the report goes into the reply
};
struct Interpret {
  std::string phrase;
  bool run = true;
};
// Recording only: the settled window's picture is held in the video for the seconds; then the
// phase goes on (typing, revealing) or, without one, the step is reported with the reply.
struct BoxedPhase;
struct HoldPicture {
  velk::Json reply;  // null while typing or revealing
  std::shared_ptr<BoxedPhase> then;
  float seconds = 0;
};
// The settled window's picture starts the recording.
struct StartRecording {
  std::filesystem::path path;
  std::uint32_t fps = 30;
  float hold = 1.2f;
  bool pointer = true;
  bool frames = false;
};
using AfterSettle = std::variant<SendReport, SaveScreenshot, WriteState, Interpret, HoldPicture, StartRecording>;

// Nothing pending: the next step is taken in this frame.
struct Idle {};
// The step was performed; its work waits until the window has settled.
struct Settling {
  AfterSettle after;
  Instant last_busy;
  Instant started;
  std::uint32_t frames_waited = 0;
  bool wait = true;
  bool was_busy = false;  // at the frame before
};
// A Wait step.
struct Sleeping {
  AfterSettle after;
  Instant until;
};
// A Resize step waits for the window to take the size.
struct Resizing {
  Instant started;
  float width = 0;  // points
  float height = 0;
  std::uint32_t frames = 0;
  float hold = 0;
};
// The work needs a picture of the window.
struct AwaitingPicture {
  AfterSettle after;
  Instant since;
  bool requested = false;
};
// A Search or Ask step typed into its box while recording, a few words a held picture.
struct Typing {
  std::deque<std::string> chunks;  // the prefixes still to show, shortest first
  Step step;                       // its hold set
  float chunk_seconds = 0;
  bool into_ask_box = false;
};
// The run has ended; nothing leaves this phase.
struct Finished {};
using StepPhase = std::variant<Idle, Settling, Sleeping, Resizing, AwaitingPicture, Typing, Finished>;
struct BoxedPhase {
  StepPhase phase;
};

// Steps given up front, or lines arriving on standard input.
using ScriptQueue = std::deque<Step>;
using StepSource = std::variant<ScriptQueue, ControlReceiver>;

inline constexpr std::uint32_t kDefaultFps = 30;
inline constexpr float kDefaultHold = 1.2f;

struct AutomationRun {
  std::optional<Recording> recording;
  std::deque<Step> front_queue;  // run before any step of the source: the actions of a phrase
  std::string action_text;       // of the step being worked on
  std::filesystem::path output_folder = ".";
  NarrationSettings narration;  // copied into every recording that starts
  StepSource source = ScriptQueue{};
  std::optional<std::string> retried_action;  // the last Set step put back to bring its input on screen
  StepPhase phase = Idle{};
  std::uint64_t step = 0;  // steps taken, a control line that did not read included
  std::uint32_t default_fps = kDefaultFps;
  float default_hold = kDefaultHold;
  bool pointer = true;
  bool frames = false;
  bool failed = false;
  bool scripted = false;  // a script run; else a control run
  bool silent_notice = false;  // the notice of silent narration has been printed

  bool finished() const { return std::holds_alternative<Finished>(phase); }
};

}  // namespace telmor
