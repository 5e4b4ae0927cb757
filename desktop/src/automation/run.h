// The state of one script or control run, which the App holds and hands to the run driver each
// frame: where the steps come from, the step being worked on and the work that waits for it.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "action/action_json.h"
#include "automation/control_input.h"
#include "velk/json.h"

namespace telmor {

using RunClock = std::chrono::steady_clock;
using Instant = RunClock::time_point;

// The work of a step that waits for the settled window.
struct SendReport {
  velk::Json reply;
};
struct SaveScreenshot {
  std::filesystem::path path;
  std::optional<std::string> region;
};
struct WriteState {
  std::optional<std::filesystem::path> file;  // none: the report goes into the reply
};
struct Interpret {
  std::string phrase;
  bool run = true;
};
using AfterSettle = std::variant<SendReport, SaveScreenshot, WriteState, Interpret>;

// Nothing pending: the next step is taken in this frame.
struct Idle {};
// The step was performed; its work waits until the window has settled.
struct Settling {
  AfterSettle after;
  Instant last_busy;
  Instant started;
  std::uint32_t frames_waited = 0;
  bool wait = true;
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
// The run has ended; nothing leaves this phase.
struct Finished {};
using StepPhase = std::variant<Idle, Settling, Sleeping, Resizing, AwaitingPicture, Finished>;

// Steps given up front, or lines arriving on standard input.
using ScriptQueue = std::deque<Step>;
using StepSource = std::variant<ScriptQueue, ControlReceiver>;

inline constexpr std::uint32_t kDefaultFps = 30;
inline constexpr float kDefaultHold = 1.2f;

struct AutomationRun {
  std::deque<Step> front_queue;  // run before any step of the source: the actions of a phrase
  std::string action_text;       // of the step being worked on
  std::filesystem::path output_folder = ".";
  StepSource source = ScriptQueue{};
  StepPhase phase = Idle{};
  std::uint64_t step = 0;  // steps taken, a control line that did not read included
  std::uint32_t default_fps = kDefaultFps;
  float default_hold = kDefaultHold;
  bool pointer = true;
  bool frames = false;
  bool failed = false;
  bool scripted = false;  // a script run; else a control run

  bool finished() const { return std::holds_alternative<Finished>(phase); }
};

}  // namespace telmor
