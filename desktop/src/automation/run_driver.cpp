// The run driver's phases, in the order a step meets them:
//
//   taking a step    the front queue, then the script or a control line
//   dispatch         App-level actions through perform_action, the run's own actions here
//   settling         the settle rule, then the step's work
//   sleeping, resizing, awaiting a picture
#include "automation/run_driver.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cmath>
#include <fstream>
#include <system_error>
#include <type_traits>

#include "app/app.h"
#include "app/reveal_region.h"
#include "app/operations.h"
#include "app/perform.h"
#include "automation/record_steps.h"
#include "automation/run_report.h"
#include "automation/run_turn.h"
#include "automation/state_report.h"
#include "automation/targets.h"
#include "intent/interpret.h"
#include "platform/png_file.h"
#include "platform/whole_file.h"
#include "platform/input_gate.h"
#include "velk/text.h"

namespace telmor {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kSettleFrames = 5;  // the work runs once more frames than this have passed
constexpr auto kSettleQuiet = 120ms;
constexpr auto kSettleLimit = 120s;
constexpr auto kPictureLimit = 20s;
constexpr auto kResizeLimit = 10s;
constexpr std::uint32_t kResizeFrames = 600;

constexpr std::string_view kNotRecording = "not recording: this shows only in a video";
velk::Json note(std::string_view text) {
  velk::Json reply = velk::Json::object();
  reply.set("note", velk::Json(text));
  return reply;
}

// ---------------------------------------------------------------------------------------------
// Settle work

StepOutcome state_reply(Turn& turn, const std::optional<std::filesystem::path>& file) {
  velk::Json state = state_report(turn.app, turn.context);
  if (!file) {
    velk::Json reply = velk::Json::object();
    reply.set("state", std::move(state));
    return reply;
  }
  const std::string shown = file->string();
  if (auto written = write_whole_file(*file, velk::write_json_pretty(state) + "\n"); !written) {
    return velk::fail(fmt::format("could not write {}: {}", shown, written.error()));
  }
  velk::Json reply = velk::Json::object();
  reply.set("file", velk::Json(shown));
  return reply;
}

// The plan of a phrase; a run puts its actions at the front of the queue, in their order.
StepOutcome interpreted_phrase(Turn& turn, const Interpret& work) {
  IntentResult result = interpret_phrase(work.phrase, state_report(turn.app, turn.context));
  if (const auto* error = std::get_if<PhraseError>(&result)) return velk::fail(error->sentence);
  IntentPlan& plan = std::get<IntentPlan>(result);
  velk::Json lines = velk::Json::array();
  for (std::string& line : format_actions(plan.actions)) lines.push_back(velk::Json(std::move(line)));
  velk::Json reply = velk::Json::object();
  reply.set("plan", std::move(lines));
  reply.set("runs", velk::Json(work.run));
  if (plan.say) reply.set("say", velk::Json(*plan.say));
  if (work.run) {
    for (auto action = plan.actions.rbegin(); action != plan.actions.rend(); ++action) {
      turn.run.front_queue.push_front(Step{std::move(*action), std::nullopt, true});
    }
  }
  return reply;
}

bool is_png_name(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png";
}

StepOutcome saved_screenshot(Turn& turn, const SaveScreenshot& work, const ScreenshotReply& picture) {
  if (!picture.image) return velk::fail(picture.error.empty() ? "the picture has no pixels" : picture.error);
  VELK_TRY(image, picture_pixels(*picture.image));
  if (work.region) {
    VELK_TRY(rect, resolve_region(*work.region, turn.app.previous_regions.regions, turn.context.pixels_per_point(),
                                  static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height)));
    VELK_TRY_ASSIGN(image, crop_picture(image, rect));
  }
  const std::string shown = work.path.string();
  if (!is_png_name(work.path)) return velk::fail(fmt::format("could not save {}: only PNG files are written (.png)", shown));
  if (auto written = write_png_file(shown, image); !written) {
    return velk::fail(fmt::format("could not save {}: {}", shown, written.error()));
  }
  velk::Json reply = velk::Json::object();
  reply.set("file", velk::Json(shown));
  reply.set("width", velk::Json(image.width));
  reply.set("height", velk::Json(image.height));
  reply.set("renderer", velk::Json(log_name(turn.app.active_renderer)));
  return reply;
}

// A region of the page that the last frame did not draw is brought into view once, as a user
// would scroll to it, and the picture is taken after the window has settled again.
bool bring_region_into_view(Turn& turn, SaveScreenshot& work) {
  if (!work.region || work.brought_into_view || turn.app.previous_regions.regions.contains(*work.region)) return false;
  work.brought_into_view = true;
  return reveal_region(turn.app, *work.region);
}

template <class W>
bool bring_region_into_view(Turn&, W&) {
  return false;
}

void run_settle_work(Turn& turn, AfterSettle after, bool timed_out) {
  std::visit(
      [&](auto& work) {
        using W = std::decay_t<decltype(work)>;
        if constexpr (std::is_same_v<W, SendReport>) {
          if (timed_out) {
            report(turn, velk::fail("the window did not become idle within 120 s"));
          } else {
            report(turn, std::move(work.reply));
          }
        } else if constexpr (std::is_same_v<W, WriteState>) {
          report(turn, state_reply(turn, work.file));
        } else if constexpr (std::is_same_v<W, Interpret>) {
          report(turn, interpreted_phrase(turn, work));
        } else if (bring_region_into_view(turn, work)) {
          settle_then(turn.run, std::move(work), turn.now);
        } else {
          // Screenshots, held pictures and the start of a recording need the window's picture.
          turn.run.phase = AwaitingPicture{std::move(work), turn.now, false};
        }
      },
      after);
}

// ---------------------------------------------------------------------------------------------
// Phases

void settle(Turn& turn, Settling phase) {
  ++phase.frames_waited;
  // The edit delay gathers a burst of edits into one computation; a step that waits for the
  // settled window is followed by no other edit meanwhile, so its edit is computed at once.
  // A video shows the delay as a user would meet it.
  if (phase.wait && turn.app.last_edit && !turn.run.recording) start_compute(turn.app, turn.context);
  // No frames are drawn while the window waits for a worker, so the frame that brings its result
  // may come long after the last busy one: quiet needs a frame that was idle already.
  const bool busy = app_is_busy(turn.app);
  if (busy) phase.last_busy = turn.now;
  const bool quiet = !busy && !phase.was_busy && phase.frames_waited > kSettleFrames &&
                     turn.now - phase.last_busy >= kSettleQuiet;
  phase.was_busy = busy;
  if (!phase.wait || quiet) {
    run_settle_work(turn, std::move(phase.after), false);
  } else if (turn.now - phase.started > kSettleLimit) {
    run_settle_work(turn, std::move(phase.after), true);
  } else {
    turn.run.phase = std::move(phase);
  }
}

void sleep(Turn& turn, Sleeping phase) {
  if (turn.now >= phase.until) {
    turn.run.phase = Settling{std::move(phase.after), turn.now, turn.now, 0, false};
    return;
  }
  turn.context.request_repaint_after(std::chrono::ceil<std::chrono::milliseconds>(phase.until - turn.now));
  turn.run.phase = std::move(phase);
}

void resize(Turn& turn, Resizing phase) {
  const auto [width, height] = content_size();
  const bool matches = std::fabs(width - phase.width) < 1.0f && std::fabs(height - phase.height) < 1.0f;
  if (!matches && phase.frames <= kResizeFrames && turn.now - phase.started <= kResizeLimit) {
    ++phase.frames;
    turn.run.phase = phase;
    return;
  }
  velk::Json reply = velk::Json::object();
  reply.set("width", velk::Json(static_cast<double>(std::round(width))));
  reply.set("height", velk::Json(static_cast<double>(std::round(height))));
  if (!matches) reply.set("note", "the window could not take that size here (the screen may be smaller)");
  settle_after_step(turn.run, true, std::move(reply), phase.hold, turn.now);
}

void await_picture(Turn& turn, AwaitingPicture phase) {
  if (turn.picture != nullptr && phase.requested) {
    if (auto* screenshot = std::get_if<SaveScreenshot>(&phase.after)) {
      report(turn, saved_screenshot(turn, *screenshot, *turn.picture));
    } else if (auto* hold = std::get_if<HoldPicture>(&phase.after)) {
      hold_picture(turn, std::move(*hold), *turn.picture);
    } else if (auto* start = std::get_if<StartRecording>(&phase.after)) {
      begin_recording(turn, *start, *turn.picture);
    }
    return;
  }
  if (turn.picture == nullptr && phase.requested && turn.now - phase.since > kPictureLimit) {
    report(turn, velk::fail("the renderer gave no picture of the window"));
    return;
  }
  // A picture that came unasked shows an earlier frame: ask for one of this frame.
  if (!phase.requested || turn.picture != nullptr) turn.context.request_screenshot();
  phase.requested = true;
  turn.run.phase = std::move(phase);
}

// ---------------------------------------------------------------------------------------------
// Dispatch

bool is_app_action(const Action& action) {
  return action.index() <= Action(Resize{}).index() || std::holds_alternative<CopyAnswer>(action);
}

void perform_step(Turn& turn, Step step) {
  AutomationRun& run = turn.run;
  ++run.step;
  run.action_text = format_action(step.action);
  const float hold = step.hold.value_or(run.default_hold);
  if (run.recording && perform_recorded_step(turn, step)) return;
  if (is_app_action(step.action)) {
    velk::Result<velk::Json> reply = perform_action(turn.app, turn.context, step.action);
    if (const auto* asked = std::get_if<Resize>(&step.action)) {
      run.phase = Resizing{turn.now, asked->width, asked->height, 0, hold};
    } else if (!reply) {
      report(turn, reply);
    } else {
      settle_after_step(run, step.wait, std::move(*reply), hold, turn.now);
    }
    return;
  }
  std::visit(
      [&](auto& action) {
        using A = std::decay_t<decltype(action)>;
        if constexpr (std::is_same_v<A, Wait>) {
          run.phase = Sleeping{SendReport{}, turn.now + std::chrono::milliseconds(action.ms)};
        } else if constexpr (std::is_same_v<A, WaitIdle>) {
          settle_then(run, SendReport{}, turn.now);
        } else if constexpr (std::is_same_v<A, Screenshot>) {
          velk::Result<std::filesystem::path> path = output_path(run.output_folder, action.file);
          if (!path) return report(turn, path.failure());
          settle_then(run, SaveScreenshot{std::move(*path), action.region}, turn.now);
        } else if constexpr (std::is_same_v<A, State>) {
          std::optional<std::filesystem::path> file;
          if (action.file) {
            velk::Result<std::filesystem::path> path = output_path(run.output_folder, *action.file);
            if (!path) return report(turn, path.failure());
            file = std::move(*path);
          }
          run.phase = Settling{WriteState{std::move(file)}, turn.now, turn.now, 0, step.wait};
        } else if constexpr (std::is_same_v<A, Quit>) {
          report(turn, velk::Json());
          if (!run.finished()) finish_run(run, turn.context);
        } else if constexpr (std::is_same_v<A, Intent>) {
          settle_then(run, Interpret{action.text, action.run}, turn.now);
        } else if constexpr (std::is_same_v<A, RecordStart>) {
          run.default_fps = action.fps.value_or(run.default_fps);
          std::filesystem::path path;  // an empty name records nothing
          if (!action.file.empty()) {
            velk::Result<std::filesystem::path> named = output_path(run.output_folder, action.file);
            if (!named) return report(turn, named.failure());
            path = std::move(*named);
          }
          settle_then(run, StartRecording{std::move(path), run.default_fps, run.default_hold, run.pointer, run.frames},
                      turn.now);
        } else if constexpr (std::is_same_v<A, RecordStop>) {
          report(turn, velk::fail("nothing is being recorded"));
        } else {
          report(turn, note(kNotRecording));  // captions, titles, narration, chapters, zoom, highlights
        }
      },
      step.action);
}

// A control line that does not read is still a step: it is counted and reported.
void take_control_line(Turn& turn, ControlReceiver& receiver) {
  std::optional<ControlMessage> message = receiver.try_receive();
  if (!message) {
    turn.found_no_line = true;
    return;
  }
  const auto* line = std::get_if<ControlLine>(&*message);
  if (line == nullptr) {
    finish_run(turn.run, turn.context);
    return;
  }
  if (line->too_long) {
    ++turn.run.step;
    turn.run.action_text.clear();
    report(turn, velk::fail(fmt::format("the line is longer than {} MiB; control lines are at most that long",
                                        kControlLineLimit >> 20)));
    return;
  }
  std::optional<velk::Result<Step>> step = parse_control_line(line->text);
  if (!step) return;
  if (*step) {
    perform_step(turn, std::move(**step));
    return;
  }
  ++turn.run.step;
  turn.run.action_text = std::string(velk::trim_unicode(line->text));
  report(turn, step->failure());
}

void take_next_step(Turn& turn) {
  AutomationRun& run = turn.run;
  if (!run.front_queue.empty()) {
    Step step = std::move(run.front_queue.front());
    run.front_queue.pop_front();
    perform_step(turn, std::move(step));
  } else if (auto* queue = std::get_if<ScriptQueue>(&run.source)) {
    if (queue->empty()) {
      finish_run(run, turn.context);
      return;
    }
    Step step = std::move(queue->front());
    queue->pop_front();
    perform_step(turn, std::move(step));
  } else {
    take_control_line(turn, std::get<ControlReceiver>(run.source));
  }
}

// What settling still waits for, as the time of the frame that should look again; none when an
// event will bring that frame (a worker's result, the end of the edit delay).
std::optional<Instant> settle_check(const Settling& phase, const App& app, Instant now) {
  if (!phase.wait) return now;
  // Clicks and scrolls are carried out by the next frames themselves.
  if (!app.actions.empty() || app.scroll_request) return now;
  if (app_is_busy(app)) return phase.started + kSettleLimit;
  const Instant quiet = phase.last_busy + kSettleQuiet;
  return quiet > now ? quiet : now;
}

// Frames only when there is something to look at: the next step of a script, a control line
// that may already wait, the end of a settle wait, a picture. An idle control run waits for its
// input thread, which wakes the window with every line.
void ask_for_next_frame(const Turn& turn) {
  const AutomationRun& run = turn.run;
  WindowContext& context = turn.context;
  if (run.finished()) return;
  // A recording keeps its frame rate.
  if (run.recording) return context.request_repaint();
  if (std::holds_alternative<Idle>(run.phase)) {
    if (run.scripted || !turn.found_no_line) context.request_repaint();
    return;
  }
  if (const auto* settling = std::get_if<Settling>(&run.phase)) {
    const std::optional<Instant> when = settle_check(*settling, turn.app, turn.now);
    if (!when) return;
    if (*when <= turn.now) return context.request_repaint();
    return context.request_repaint_after(std::chrono::ceil<std::chrono::milliseconds>(*when - turn.now));
  }
  // Sleeping asked for its own frame at its end.
  if (std::holds_alternative<Sleeping>(run.phase)) return;
  context.request_repaint();
}

}  // namespace

void settle_after_step(AutomationRun& run, bool wait, velk::Json reply, float hold, Instant now) {
  // While recording the settled window is held in the video, so the step always waits for it.
  if (run.recording) {
    run.phase = Settling{HoldPicture{std::move(reply), nullptr, hold}, now, now, 0, true};
  } else {
    run.phase = Settling{SendReport{std::move(reply)}, now, now, 0, wait};
  }
}

void settle_then(AutomationRun& run, AfterSettle after, Instant now) {
  run.phase = Settling{std::move(after), now, now, 0, true};
}

velk::Result<std::filesystem::path> output_path(const std::filesystem::path& folder, std::string_view file) {
  VELK_TRY_VOID(check_file_name(file));
  VELK_TRY_VOID(check_file_name(folder.native()));
  const std::filesystem::path name{std::string(file)};
  std::filesystem::path path = name.is_absolute() ? name : folder / name;
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  return path;
}

std::array<float, 2> content_size() {
  if (ImGui::GetCurrentContext() == nullptr) return {0, 0};
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  return {size.x, size.y};
}

void run_automation_frame(AutomationRun& run, App& app, WindowContext& context) {
  run_automation_frame(run, app, context, RunClock::now());
}

void run_automation_frame(AutomationRun& run, App& app, WindowContext& context, Instant now) {
  const std::vector<ScreenshotReply>& pictures = context.input().screenshot_replies();
  Turn turn{run, app, context, now, pictures.empty() ? nullptr : &pictures.front()};
  StepPhase phase = std::exchange(run.phase, Idle{});
  std::visit(
      [&](auto& current) {
        using P = std::decay_t<decltype(current)>;
        if constexpr (std::is_same_v<P, Idle>) take_next_step(turn);
        if constexpr (std::is_same_v<P, Settling>) settle(turn, std::move(current));
        if constexpr (std::is_same_v<P, Sleeping>) sleep(turn, std::move(current));
        if constexpr (std::is_same_v<P, Resizing>) resize(turn, current);
        if constexpr (std::is_same_v<P, AwaitingPicture>) await_picture(turn, std::move(current));
        if constexpr (std::is_same_v<P, Typing>) type_next_chunk(turn, std::move(current));
        if constexpr (std::is_same_v<P, Finished>) run.phase = Finished{};
      },
      phase);
  ask_for_next_frame(turn);
}

}  // namespace telmor
