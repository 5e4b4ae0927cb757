#include "app/about_window.h"

#include "app/panel_frames.h"
#include "ui/input_gate.h"
#include "ui/panels.h"

namespace telmor {
namespace {

constexpr std::uint8_t kAboutBackdrop = 100;

}  // namespace

void draw_about_window(App& app, InputGate& input, const Palette& palette, const Rect& screen) {
  if (!app.about_open) return;
  const ModalResult modal =
      begin_modal("about", screen, black(kAboutBackdrop), panel_frame(palette.card, {24, 24, 24, 24}, &palette, 16));
  end_modal();
  enter_region(app, kAboutRegion, modal.rect, screen);
  const bool escape = modal_is_topmost() && input.consume_key(Key::Escape, Modifier::None);
  if (modal.backdrop_clicked || escape) app.actions.push_back(Close{});
}

}  // namespace telmor
