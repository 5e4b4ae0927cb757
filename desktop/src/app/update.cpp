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

std::array<float, 2> display_size(const FigureImage& image) {
  return {std::max(image.svg_size[0], 1.0f), std::max(image.svg_size[1], 1.0f)};
}

void take_computed(App& app, WindowContext& context, Computed& message) {
  CapabilityPage* page = capability_page(app);
  if (page == nullptr || message.serial != app.compute_serial) return;
  page->computing = false;
  page->result = std::move(message.result);
  for (FigureView& view : page->figures) {
    for (FigureSlot* slot : {&view.inline_slot, &view.enlarged_slot}) {
      if (slot->texture) context.release_texture(*slot->texture);
    }
  }
  page->figures.clear();
  for (std::size_t index = 0; index < message.figures.size(); ++index) {
    FigureView view;
    view.figure = std::move(message.figures[index]);
    if (const auto& image = view.figure.image) {
      view.inline_slot.texture = uploaded(context, fmt::format("fig-{}-{}-first", message.serial, index), *image);
      view.size = display_size(*image);
      view.inline_slot.width = image->width;
      view.inline_slot.dark = message.dark;
    }
    page->figures.push_back(std::move(view));
  }
  if (page->selected_figure >= page->figures.size()) page->selected_figure = 0;
  const std::optional<std::size_t> enlarge = std::exchange(app.pending_enlarge, std::nullopt);
  if (enlarge && *enlarge < page->figures.size()) app.enlarged_figure = enlarge;
}

void take_figure(App& app, WindowContext& context, const FigureDrawn& message) {
  CapabilityPage* page = capability_page(app);
  if (page == nullptr || message.serial != app.compute_serial || message.index >= page->figures.size()) return;
  FigureView& view = page->figures[message.index];
  FigureSlot& slot = message.enlarged ? view.enlarged_slot : view.inline_slot;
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
    if (slot.texture) context.release_texture(*slot.texture);
    slot.texture = texture;
  }
  slot.width = message.width;
  slot.dark = message.dark;
  slot.failed = !texture;
}

void take_answer(App& app, WindowContext& context, Answered& message) {
  if (message.request != app.ask_serial) return;
  app.asking = false;
  app.last_question = std::move(message.question);
  if (auto* not_read = std::get_if<QuestionNotRead>(&message.result)) {
    app.reading.reset();
    app.not_read = NotRead{std::move(not_read->message), std::move(not_read->hits)};
    if (!app.not_read->hits.empty()) {
      const SearchHit first = app.not_read->hits.front();
      open_capability(app, context, first.model, first.key, true);
    }
    return;
  }
  app.not_read.reset();
  app.reading = std::move(std::get<QuestionReading>(message.result));
  const SearchHit hit = app.reading->hit;
  go_to_capability(app, context, hit.model, hit.key);
}

void compute_shortcut(App& app, InputGate& input) {
  if (app.enlarged_figure || capability_page(app) == nullptr) return;
  if (input.consume_key(Key::Enter, Modifier::Ctrl)) {
    app.actions.push_back(Compute{});
  } else if (!ImGui::GetIO().WantTextInput && input.key_pressed(Key::Enter)) {
    app.actions.push_back(Compute{});
  }
}

void perform_actions(App& app, WindowContext& context) {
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
    std::visit(
        [&](auto& m) {
          using M = std::decay_t<decltype(m)>;
          if constexpr (std::is_same_v<M, Computed>) take_computed(app, context, m);
          if constexpr (std::is_same_v<M, FigureDrawn>) take_figure(app, context, m);
          if constexpr (std::is_same_v<M, Answered>) take_answer(app, context, m);
        },
        *message);
  }
}

void recompute_when_due(App& app, WindowContext& context, App::Clock::time_point now) {
  if (!app.last_edit) return;
  const auto elapsed = std::max(now - *app.last_edit, App::Clock::duration::zero());
  if (elapsed >= kRecomputeDelay) {
    start_compute(app, context);
  } else {
    context.request_repaint_after(
        std::chrono::ceil<std::chrono::milliseconds>(kRecomputeDelay - elapsed));
  }
}

void update(App& app, WindowContext& context) {
  drain_workers(app, context);
  app.previous_regions = std::exchange(app.regions, new_frame_regions());
  if (app.driver) {
    std::unique_ptr<AppDriver> driver = std::move(app.driver);
    driver->frame(app, context);
    app.driver = std::move(driver);
  }
  const Palette& palette = palette_for(app.dark);
  InputGate& input = context.input();
  if (input.consume_key(Key::K, Modifier::Ctrl)) app.focus_search = true;
  if (input.consume_key(Key::L, Modifier::Ctrl)) app.focus_ask = true;
  compute_shortcut(app, input);
  recompute_when_due(app, context, App::Clock::now());
  draw_frame(app, context, palette);
  perform_actions(app, context);
}

}  // namespace telmor
