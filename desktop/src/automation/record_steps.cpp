// The recording side of the run driver:
//
//   helpers      caption seconds, typing chunks, wait frames, pictures as RGBA
//   dispatch     App-level steps (glide, typing, reveal, hold) and the video-only steps
//   typing       one chunk a held picture, then the step itself
//   pictures     the held picture after a step, and the first picture of a recording
#include "automation/record_steps.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "app/app.h"
#include "app/perform.h"
#include "automation/pointer.h"
#include "automation/run_driver.h"
#include "automation/run_turn.h"
#include "automation/targets.h"
#include "record/speech.h"
#include "record/cards.h"
#include "record/compose.h"
#include "record/finish.h"
#include "record/frames.h"
#include "platform/window.h"
#include "velk/text.h"

namespace telmor {
namespace {

constexpr float kRevealSeconds = 0.4f;
constexpr float kTitleSeconds = 3.0f;
constexpr float kZoomSeconds = 0.9f;
constexpr float kHighlightSeconds = 1.5f;
constexpr std::string_view kRecordingRuns = "a recording is running already (record stop first)";

using Done = velk::Result<std::monostate>;

// A frame operation's outcome as a step's: null on success.
StepOutcome as_outcome(const Done& done) {
  if (!done) return velk::fail(done.error());
  return velk::Json();
}

velk::Result<Picture> window_picture(const ScreenshotReply& reply) {
  // A reply without an image becomes an error, with the reply's own text if it has one.
  if (!reply.image) return velk::fail(reply.error.empty() ? "the picture has no pixels" : reply.error);
  VELK_TRY(image, picture_pixels(*reply.image));
  return Picture{static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height),
                 std::move(image.rgba)};
}

velk::Result<FractionRect> region_fractions(Turn& turn, std::string_view region) {
  // Dereferences the run's recording, so a recording must be running here.
  return region_in_source(*turn.run.recording, turn.app, turn.context, region);
}

float hold_of(const AutomationRun& run, const Step& step) { return step.hold.value_or(run.default_hold); }

// ---------------------------------------------------------------------------------------------
// App-level steps

void perform_and_hold(Turn& turn, const Step& step) {
  velk::Result<velk::Json> reply = perform_action(turn.app, turn.context, step.action);
  // A failed action is reported at once, without settling or holding a picture.
  if (!reply) {
    report(turn, reply);
    return;
  }
  // Copied after the action, which may have changed it.
  if (turn.run.recording) turn.run.recording->dark = turn.app.dark;
  settle_after_step(turn.run, step.wait, std::move(*reply), hold_of(turn.run, step), turn.now);
}

void start_typing(Turn& turn, Step step, std::string_view text, bool into_ask_box) {
  std::vector<std::string> chunks = typing_chunks(text);
  // The typing time is shared evenly: four chunks stay 0.4 seconds each, fourteen about 0.11.
  const float chunk_seconds = kTypingSeconds / static_cast<float>(std::max<std::size_t>(chunks.size(), 1));
  // Fixed before the step is moved into the phase, so the hold is already settled when typing
  // ends.
  step.hold = hold_of(turn.run, step);
  turn.run.phase = Typing{std::deque<std::string>(chunks.begin(), chunks.end()), std::move(step), chunk_seconds,
                          into_ask_box};
}

// A Set step whose input row is off screen: the row is brought into view and the step taken
// again after a short hold, without a report.
bool reveal_input(Turn& turn, const Step& step, const Set& set) {
  const CapabilityPage* page = capability_page(turn.app);
  if (page == nullptr) return false;
  const InputField* field = find_input_field(page->info.inputs, set.input);
  if (field == nullptr) return false;
  const std::optional<std::string> symbol = input_to_reveal(turn.run, turn.app, step, field->symbol);
  if (!symbol) return false;
  set_page_text(turn.app, *symbol);
  // Marks the action as put back, which makes input_to_reveal answer none when the step comes
  // round again.
  turn.run.retried_action = turn.run.action_text;
  // The step will be counted again when it is retaken, so this count is taken back. It goes to the
  // front of the queue to stay ahead of the steps already waiting.
  --turn.run.step;
  turn.run.front_queue.push_front(step);
  // The boxed Idle is what keeps this silent: hold_picture goes on to that phase instead of
  // reporting, and the next step taken is the one just put back.
  settle_then(turn.run, HoldPicture{velk::Json(), std::make_shared<BoxedPhase>(BoxedPhase{Idle{}}), kRevealSeconds},
              turn.now);
  return true;
}

std::optional<std::string_view> typed_text(const Action& action) {
  if (const auto* search = std::get_if<Search>(&action)) return search->text;
  if (const auto* ask = std::get_if<Ask>(&action)) return ask->question;
  return std::nullopt;
}

void recorded_app_step(Turn& turn, Step& step) {
  // Revealing comes before the glide, since the pointer needs a target on screen. The glide in
  // turn comes before the action, so the video shows the pointer arriving before anything changes.
  if (const auto* set = std::get_if<Set>(&step.action); set != nullptr && reveal_input(turn, step, *set)) return;
  if (Done glided = move_pointer_to_target(turn.run, turn.app, turn.context, step); !glided) {
    report(turn, velk::fail(glided.error()));
    return;
  }
  // Text that is empty or only spaces has nothing to type, and the step is performed directly.
  if (std::optional<std::string_view> text = typed_text(step.action); text && !velk::trim_unicode(*text).empty()) {
    const bool into_ask_box = std::holds_alternative<Ask>(step.action);
    // The text is a view into the step, which is moved away in the next call, so it is copied
    // first.
    const std::string typed(*text);
    start_typing(turn, std::move(step), typed, into_ask_box);
    return;
  }
  perform_and_hold(turn, step);
}

// ---------------------------------------------------------------------------------------------
// Video-only steps

StepOutcome title_step(Turn& turn, const Title& title) {
  Recording& recording = *turn.run.recording;
  float seconds = title.seconds.value_or(kTitleSeconds);
  velk::Json reply;
  if (title.narrate) {
    // The narration comes before the card because its length can stretch the card. The last
    // argument is the block flag that a Narrate step sets itself.
    VELK_TRY_ASSIGN(reply, narrate_sentence(&recording, turn.run.narration, turn.run.silent_notice, *title.narrate,
                                            std::nullopt, false));
    const velk::Json* spoken = reply.find("seconds");
    const double narrated = spoken != nullptr && spoken->is_number() ? spoken->as_double() : 0.0;
    // The card lasts at least as long as the speech: with the default 3 seconds, a narration of
    // 4.2 gives 4.2 and one of 2 leaves 3. A missing or non-finite length changes nothing.
    if (std::isfinite(narrated)) seconds = std::max(seconds, static_cast<float>(narrated));
  }
  recording.dark = turn.app.dark;
  std::optional<std::string_view> chapter;
  if (title.chapter) chapter = *title.chapter;
  VELK_TRY_VOID(draw_title_card(recording, title.title, title.subtitle, seconds, chapter));
  return reply;
}

StepOutcome zoom_step(Turn& turn, const Zoom& zoom) {
  std::optional<FractionRect> target;
  // Without a region the target stays empty and is passed on as none.
  if (zoom.region) VELK_TRY_ASSIGN(target, region_fractions(turn, *zoom.region));
  return as_outcome(animate_zoom(*turn.run.recording, target, zoom.seconds.value_or(kZoomSeconds)));
}

StepOutcome highlight_step(Turn& turn, const Highlight& highlight) {
  VELK_TRY(rect, region_fractions(turn, highlight.region));
  return as_outcome(show_highlight(*turn.run.recording, rect, highlight.seconds.value_or(kHighlightSeconds)));
}

StepOutcome stop_step(Turn& turn) {
  Recording recording = std::move(*turn.run.recording);
  // Moving the value out leaves the optional engaged, so it is reset explicitly. This happens
  // before the stop, so the run is no longer recording even when stopping fails.
  turn.run.recording.reset();
  VELK_TRY(stopped, stop_recording(std::move(recording)));
  return recording_reply(std::move(stopped));
}

// The video-only steps and the run's own that differ while recording; none for the rest.
std::optional<StepOutcome> recorded_run_step(Turn& turn, const Action& action) {
  AutomationRun& run = turn.run;
  Recording& recording = *run.recording;
  // An empty optional means the step is not handled here and goes as it does without a recording.
  // A failure is different: it is an outcome, and it gets reported.
  return std::visit(
      [&](const auto& a) -> std::optional<StepOutcome> {
        using A = std::decay_t<decltype(a)>;
        // The wait becomes frames of video rather than time slept.
        if constexpr (std::is_same_v<A, Wait>) return as_outcome(emit_wait_frames(run, a.ms));
        else if constexpr (std::is_same_v<A, RecordStart>) return StepOutcome(velk::fail(std::string(kRecordingRuns)));
        else if constexpr (std::is_same_v<A, RecordStop>) return stop_step(turn);
        else if constexpr (std::is_same_v<A, Caption>) {
          return as_outcome(draw_caption_svg(recording, a.text, a.seconds.value_or(caption_seconds(a.text))));
        } else if constexpr (std::is_same_v<A, Title>) return title_step(turn, a);
        else if constexpr (std::is_same_v<A, Narrate>) {
          std::optional<std::string_view> caption;
          if (a.caption) caption = *a.caption;
          return narrate_sentence(&recording, run.narration, run.silent_notice, a.text, caption, a.block);
        } else if constexpr (std::is_same_v<A, Chapter>) return as_outcome(chapter_at_frame(recording, a.title));
        else if constexpr (std::is_same_v<A, Zoom>) return zoom_step(turn, a);
        else if constexpr (std::is_same_v<A, Highlight>) return highlight_step(turn, a);
        else return std::nullopt;
      },
      action);
}

}  // namespace

float caption_seconds(std::string_view text) {
  // 13 words stay 13 / 2.6 + 1 = 6 seconds. Up to three words fall under the minimum and stay 2.5.
  return std::max(static_cast<float>(word_count(text)) / 2.6f + 1.0f, 2.5f);
}

// Collects the word ends, then picks at most kTypingChunks of them, spread evenly. "a b c" gives
// "a", "a b" and "a b c". An empty text gives one empty chunk, so the result is never empty. Two
// spaces in a row count as an extra word end.
std::vector<std::string> typing_chunks(std::string_view text) {
  // Word k ends before the k-th space, the last word at the end of the text.
  std::vector<std::size_t> ends;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == ' ') ends.push_back(at);
  }
  ends.push_back(text.size());
  const std::size_t words = ends.size();
  const std::size_t n = std::min(words, kTypingChunks);
  std::vector<std::string> chunks;
  for (std::size_t j = 1; j <= n; ++j) {
    // j * words / n rounded up, so the last chunk always reaches the last word. With 20 words in
    // 14 chunks the first prefixes end at words 2, 3 and 5, and the last at (280 + 13) / 14 = 20.
    const std::size_t word = (j * words + n - 1) / n;
    chunks.emplace_back(text.substr(0, ends[word - 1]));
  }
  return chunks;
}

velk::Result<std::monostate> emit_wait_frames(AutomationRun& run, std::uint64_t milliseconds) {
  if (!run.recording) return std::monostate{};
  Recording& recording = *run.recording;
  const float frames = static_cast<float>(recording.fps) * static_cast<float>(milliseconds) / 1000.0f;
  // Halves round up: 250 ms at 30 fps is 7.5 frames and writes 8. Zero milliseconds write none.
  const std::uint64_t n = frames > 0.0f ? static_cast<std::uint64_t>(std::round(frames)) : 0;
  for (std::uint64_t i = 0; i < n; ++i) VELK_TRY_VOID(write_video_frame(recording));
  return std::monostate{};
}

velk::Json recording_reply(velk::Json report) {
  velk::Json reply = velk::Json::object();
  reply.set("recording", std::move(report));
  return reply;
}

bool perform_recorded_step(Turn& turn, Step& step) {
  if (std::holds_alternative<Resize>(step.action)) return false;
  // This depends on the order of the alternatives in Action: those before Resize are App-level
  // steps, and CopyAnswer is named separately. An alternative added before Resize takes this path
  // too.
  if (step.action.index() < Action(Resize{}).index() || std::holds_alternative<CopyAnswer>(step.action)) {
    recorded_app_step(turn, step);
    return true;
  }
  std::optional<StepOutcome> outcome = recorded_run_step(turn, step.action);
  if (!outcome) return false;
  // These steps write their own frames, so they are reported in the same turn without settling the
  // window.
  report(turn, *outcome);
  return true;
}

// Shows one prefix and boxes the rest as the phase to return to. Once the window has settled and
// its picture is held, hold_picture restores that phase and this runs again, until no chunk is
// left and the step itself is performed.
void type_next_chunk(Turn& turn, Typing typing) {
  if (typing.chunks.empty()) {
    perform_and_hold(turn, typing.step);
    return;
  }
  std::string chunk = std::move(typing.chunks.front());
  typing.chunks.pop_front();
  if (typing.into_ask_box) {
    // A chunk is the whole text so far, so it replaces the box's text instead of being added to
    // it.
    turn.app.ask_text = std::move(chunk);
  } else {
    turn.app.search_text = std::move(chunk);
    turn.app.search_selection = 0;
  }
  // Read out before typing is moved into the box below.
  const float seconds = typing.chunk_seconds;
  settle_then(turn.run, HoldPicture{velk::Json(), std::make_shared<BoxedPhase>(BoxedPhase{std::move(typing)}), seconds},
              turn.now);
}

void hold_picture(Turn& turn, HoldPicture work, const ScreenshotReply& reply) {
  AutomationRun& run = turn.run;
  if (run.recording) {
    velk::Result<Picture> picture = window_picture(reply);
    if (!picture) {
      report(turn, velk::fail(picture.error()));
      return;
    }
    // The new picture has to be in place before the hold, which writes frames of it.
    set_source_picture(*run.recording, *picture);
    run.recording->dark = turn.app.dark;
    if (Done held = hold_seconds(*run.recording, work.seconds); !held) {
      report(turn, velk::fail(held.error()));
      return;
    }
  }
  // With a phase to go on to, the step is not finished: nothing is reported and the reply is
  // dropped.
  if (work.then) {
    run.phase = std::move(work.then->phase);
    return;
  }
  report(turn, std::move(work.reply));
}

void begin_recording(Turn& turn, const StartRecording& work, const ScreenshotReply& reply) {
  velk::Result<Picture> picture = window_picture(reply);
  if (!picture) {
    report(turn, velk::fail(picture.error()));
    return;
  }
  const RecordSettings settings{work.path.string(), work.fps, work.hold, work.pointer, work.frames};
  velk::Result<Recording> recording = start_recording(settings, turn.app.dark, *picture);
  if (!recording) {
    report(turn, velk::fail(recording.error()));
    return;
  }
  recording->narration = turn.run.narration;
  // Stored only after the start succeeded, so a failed start leaves the run without a recording.
  // The local value is moved from here, which is why the sizes below are read from the run.
  turn.run.recording = std::move(*recording);
  velk::Json answer = velk::Json::object();
  answer.set("recording", velk::Json(work.path.string()));
  answer.set("width", velk::Json(static_cast<unsigned long long>(turn.run.recording->width)));
  answer.set("height", velk::Json(static_cast<unsigned long long>(turn.run.recording->height)));
  answer.set("fps", velk::Json(static_cast<unsigned long long>(turn.run.recording->fps)));
  report(turn, answer);
}

}  // namespace telmor
