/*
 * Runs one frame: takes in what the workers sent, starts a computation that is due, draws, then
 * performs the queued actions. update() is the entry, and its order matters: messages are applied
 * before drawing so that this frame shows them, and actions run after it so that they do not
 * change state halfway through the layout. Worker messages carry a serial, and one that no longer
 * matches the app's is dropped, so late replies to a replaced computation or question do nothing.
 * Figure slots hold texture handles, which are released explicitly before they are cleared or
 * replaced.
 */
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "app/frame.h"
#include "app/operations.h"
#include "app/perform.h"
#include "platform/log.h"
#include "platform/input_gate.h"

namespace telmor {
namespace {

// A texture the renderer could not make is logged; the figure then shows without its picture.
std::optional<TextureHandle> uploaded(WindowContext& context, const std::string& name, const FigureImage& image) {
  velk::Result<TextureHandle> texture = context.upload_texture(name, RgbaView{image.width, image.height, image.pixels});
  if (!texture) {
    log_line(texture.error());
    return std::nullopt;
  }
  return *texture;
}

// Each side is at least 1, so {0, 240} becomes {1, 240} and the layout gets no empty or negative
// size.
std::array<float, 2> display_size(const FigureImage& image) {
  return {std::max(image.svg_size[0], 1.0f), std::max(image.svg_size[1], 1.0f)};
}

// Both slots of a figure can hold a texture. The handles must be released before the clear, which
// would otherwise discard the only record of them here.
void release_figures(WindowContext& context, CapabilityPage& page) {
  for (FigureView& view : page.figures) {
    for (FigureSlot* slot : {&view.inline_slot, &view.enlarged_slot}) {
      if (slot->texture) context.release_texture(*slot->texture);
    }
  }
  page.figures.clear();
}

// The figures of the latest result: each is drawn at the size it is shown once the section
// lays it out, unless a picture came with it.
void show_figures(App& app, WindowContext& context, CapabilityPage& page, std::uint64_t serial,
                  std::vector<ResultFigure>& figures, bool dark) {
  release_figures(context, page);
  for (std::size_t index = 0; index < figures.size(); ++index) {
    FigureView view;
    view.figure = std::move(figures[index]);
    // A provisional size from the figure itself; a picture that came along replaces it below with
    // its own.
    view.size = {std::max(view.figure.size[0], 1.0f), std::max(view.figure.size[1], 1.0f)};
    if (const auto& image = view.figure.image) {
      // For serial 7 and index 0 the name is "fig-7-0-first". take_figure ends its names in "true"
      // or "false", so a later drawing of the same figure gets a different name while this texture
      // is still held.
      view.inline_slot.texture = uploaded(context, fmt::format("fig-{}-{}-first", serial, index), *image);
      view.size = display_size(*image);
      view.inline_slot.width = image->width;
      view.inline_slot.dark = dark;
      view.figure.image.reset();  // the texture holds it now
    }
    page.figures.push_back(std::move(view));
  }
  // The selection survives a new result if its index still exists: 3 of two figures falls back to
  // 0.
  if (page.selected_figure >= page.figures.size()) page.selected_figure = 0;
  // The request is used up here even when its index is out of range, so it cannot apply to a later
  // result.
  const std::optional<std::size_t> enlarge = std::exchange(app.pending_enlarge, std::nullopt);
  if (enlarge && *enlarge < page.figures.size()) app.enlarged_figure = enlarge;
}

// Ignored when no capability is open or a newer computation has started. The result is moved out
// of the message, so the message is spent afterwards.
void take_computed(App& app, WindowContext& context, Computed& message) {
  CapabilityPage* page = capability_page(app);
  if (page == nullptr || message.serial != app.compute_serial) return;
  page->computing = false;
  page->result = std::move(message.result);
  page->result_serial = message.serial;
  // The figures of the result it replaces stay on screen until the new ones are listed.
  page->figures_pending = message.figures_follow;
  // The figures then come in a FiguresListed message with the same serial, handled by
  // take_figures_listed.
  if (message.figures_follow) return;
  show_figures(app, context, *page, message.serial, message.figures, message.dark);
}

void take_figures_listed(App& app, WindowContext& context, FiguresListed& message) {
  CapabilityPage* page = capability_page(app);
  // figures_pending lets one list through per result; a second with the same serial is ignored.
  if (page == nullptr || message.serial != app.compute_serial || !page->figures_pending) return;
  page->figures_pending = false;
  show_figures(app, context, *page, message.serial, message.figures, app.dark);
  // Drawings already under way count as in flight.
  for (std::size_t index = 0; index < page->figures.size() && index < message.drawing.size(); ++index) {
    // A width of 0 means nothing is being drawn for that figure. With {0, 640}, only the second
    // slot is marked, as a drawing 640 wide.
    if (message.drawing[index] == 0) continue;
    FigureSlot& slot = page->figures[index].inline_slot;
    slot.pending = message.dark;
    slot.drawing_width = message.drawing[index];
  }
}

void take_figure(App& app, WindowContext& context, const FigureDrawn& message) {
  CapabilityPage* page = capability_page(app);
  if (page == nullptr || message.serial != app.compute_serial || message.index >= page->figures.size()) return;
  FigureView& view = page->figures[message.index];
  FigureSlot& slot = message.enlarged ? view.enlarged_slot : view.inline_slot;
  // The in-flight marks are cleared before the image is looked at, so a failed drawing does not
  // leave the slot waiting.
  slot.pending.reset();
  slot.drawing_width.reset();
  std::optional<TextureHandle> texture;
  if (message.image) {
    const std::string name =
        fmt::format("fig-{}-{}-{}", message.serial, message.index, message.enlarged ? "true" : "false");
    texture = uploaded(context, name, *message.image);
  }
  // A failed drawing or upload keeps the texture on hand.
  if (texture) {
    // The old texture goes only after the new one has been made, so the slot is not left without a
    // picture in between.
    if (slot.texture) context.release_texture(*slot.texture);
    slot.texture = texture;
  }
  // Set after a failure too: the width and theme then describe the attempt, not the texture that
  // was kept.
  slot.width = message.width;
  slot.dark = message.dark;
  slot.failed = !texture;
}

void take_answer_message(App& app, WindowContext& context, Answered& message);

// The computation that the answer starts is the one the timing follows.
void follow_answer_computation(App& app, std::uint64_t serial_before) {
  // A changed serial shows that handling the answer started a computation; if it went from 4 to 5,
  // the timing follows 5. Unchanged, the timing is left as it was.
  if (app.timing && app.compute_serial != serial_before) app.timing->serial = app.compute_serial;
}

void take_answer(App& app, WindowContext& context, Answered& message) {
  // An answer to a question that has since been replaced is dropped whole, before it touches any
  // state.
  if (message.request != app.ask_serial) return;
  const std::uint64_t serial_before = app.compute_serial;
  // Available only while take_answer_message runs and opens the capability. The reset after it
  // keeps this result from reaching a capability opened later.
  app.answer_computed = std::move(message.computed);
  take_answer_message(app, context, message);
  app.answer_computed.reset();
  follow_answer_computation(app, serial_before);
}

void take_answer_message(App& app, WindowContext& context, Answered& message) {
  app.asking = false;
  app.last_question = std::move(message.question);
  if (auto* not_read = std::get_if<QuestionNotRead>(&message.result)) {
    app.reading.reset();
    app.not_read = NotRead{std::move(not_read->message), std::move(not_read->hits)};
    if (!app.not_read->hits.empty()) {
      // A copy, because open_capability receives the whole app and a reference into app.not_read
      // would rely on it leaving that alone.
      const SearchHit first = app.not_read->hits.front();
      // Its worked example is something to edit, not the question's answer.
      if (CapabilityPage* page = open_capability(app, context, first.model, first.key, true)) {
        page->answers_form_only = true;
      }
    }
    return;
  }
  app.not_read.reset();
  // The other alternative has returned above, so this std::get cannot throw.
  app.reading = std::move(std::get<QuestionReading>(message.result));
  const SearchHit hit = app.reading->hit;
  go_to_capability(app, context, hit.model, hit.key);
}

// ---------------------------------------------------------------------------------------------
// Timing of the latest question

double milliseconds_between(App::Clock::time_point from, App::Clock::time_point to) {
  return std::max(std::chrono::duration<double, std::milli>(to - from).count(), 0.0);
}

// A mark of an earlier frame gets that frame's presentation time.
void resolve_timing(App& app, const WindowContext& context) {
  if (!app.timing) return;
  QuestionTiming& timing = *app.timing;
  const std::optional<App::Clock::time_point> presented = context.last_presented();
  if (!presented) return;
  const auto resolve = [&](std::optional<std::uint64_t>& frame, std::optional<TimingMark>& mark) {
    // The frame that made the mark must be over before its presentation time can be read.
    // Submitted in frame 100 and marked in 112, it resolves once frame_number() is past 112 and
    // counts 12 frames. Clearing the frame number keeps it from being measured again.
    if (!frame || *frame >= context.frame_number()) return;
    mark = TimingMark{milliseconds_between(timing.submitted, *presented), *frame - timing.submitted_frame};
    frame.reset();
  };
  resolve(timing.card_frame, timing.card);
  resolve(timing.figures_frame, timing.figures);
}

// After the layout: whether this frame shows the answer card or the final figures of the latest
// question's computation for the first time.
void note_timing(App& app, const WindowContext& context) {
  if (!app.timing || !app.timing->serial) return;
  QuestionTiming& timing = *app.timing;
  const CapabilityPage* page = capability_page(app);
  // The serial check keeps an older result, still on screen while the new one is computed, from
  // counting as the answer.
  if (page == nullptr || app.regions.layout.empty() || !page->result || page->result_serial != *timing.serial) return;
  if (!timing.card && !timing.card_frame) timing.card_frame = context.frame_number();
  // The figures need more than the card: their list must have arrived and this frame's layout must
  // have reported them final.
  if (!timing.figures && !timing.figures_frame && !page->figures_pending && app.regions.figures_final) {
    timing.figures_frame = context.frame_number();
  }
}

// Ctrl+Enter works even while a text field has the keyboard, and is consumed so that the field
// does not see it. Plain Enter counts only when no field wants text, and is left unconsumed.
void compute_shortcut(App& app, InputGate& input) {
  if (app.enlarged_figure || capability_page(app) == nullptr) return;
  if (input.consume_key(Key::Enter, Modifier::Ctrl)) {
    app.actions.push_back(Compute{});
  } else if (!ImGui::GetIO().WantTextInput && input.key_pressed(Key::Enter)) {
    app.actions.push_back(Compute{});
  }
}

void perform_actions(App& app, WindowContext& context) {
  // The queue is emptied first, so an action pushed by perform_action waits for the next frame and
  // does not disturb this loop. A failed action is logged and the rest still run.
  std::vector<Action> actions = std::exchange(app.actions, {});
  for (const Action& action : actions) {
    velk::Result<velk::Json> done = perform_action(app, context, action);
    if (!done) log_line(fmt::format("{}: {}", format_action(action), done.error()));
    context.request_repaint();
  }
}

}  // namespace

void drain_workers(App& app, WindowContext& context) {
  while (std::optional<WorkerMessage> message = app.worker_receiver.try_receive()) {
    // The message is visited as non-const because some handlers move its contents out.
    std::visit(
        [&](auto& m) {
          using M = std::decay_t<decltype(m)>;
          // There is no final else: a message type without a branch here compiles and is dropped.
          if constexpr (std::is_same_v<M, Computed>) take_computed(app, context, m);
          if constexpr (std::is_same_v<M, FigureDrawn>) take_figure(app, context, m);
          if constexpr (std::is_same_v<M, Answered>) take_answer(app, context, m);
          if constexpr (std::is_same_v<M, FiguresListed>) take_figures_listed(app, context, m);
        },
        *message);
  }
}

// Waits for a pause in editing: the delay counts from the last edit, so each newer edit pushes the
// computation back.
void recompute_when_due(App& app, WindowContext& context, App::Clock::time_point now) {
  if (!app.last_edit) return;
  const auto elapsed = std::max(now - *app.last_edit, App::Clock::duration::zero());
  if (elapsed >= kRecomputeDelay) {
    start_compute(app, context);
  } else {
    // Rounded up: 120.3 ms left becomes 121. Rounding down could wake the window just before the
    // time and need another wait.
    context.request_repaint_after(
        std::chrono::ceil<std::chrono::milliseconds>(kRecomputeDelay - elapsed));
  }
}

void update(App& app, WindowContext& context) {
  resolve_timing(app, context);
  drain_workers(app, context);
  // Last frame's regions move aside before anything is drawn, since the whole-row scopes read them
  // while this frame fills a fresh set.
  app.previous_regions = std::exchange(app.regions, new_frame_regions());
  if (app.driver) {
    // app.driver is null while frame() runs, so the driver cannot be destroyed through the app in
    // the middle of its own call.
    std::unique_ptr<AppDriver> driver = std::move(app.driver);
    driver->frame(app, context);
    app.driver = std::move(driver);
  }
  const Palette& palette = palette_for(app.dark);
  InputGate& input = context.input();
  // Shortcuts are consumed before draw_frame, ahead of the widgets; they only set flags or queue
  // actions.
  if (input.consume_key(Key::K, Modifier::Ctrl)) app.focus_search = true;
  if (input.consume_key(Key::L, Modifier::Ctrl)) app.focus_ask = true;
  compute_shortcut(app, input);
  recompute_when_due(app, context, App::Clock::now());
  draw_frame(app, context, palette);
  note_timing(app, context);
  perform_actions(app, context);
}

}  // namespace telmor
