/*
 * Spreads incoming input over frames so that a key or mouse button changes at most once in a
 * frame, and hands the result to Dear ImGui. begin_frame empties the per-frame lists, then takes
 * events from the front of queue_ until one has to wait. feed copies the resulting state into
 * ImGuiIO. consume_key claims a press for the program and hides the key from both the toolkit and
 * key_down.
 */
#include "platform/input_gate.h"

#include <imgui.h>

#include <cfloat>

#include "platform/window.h"

namespace telmor {
namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// clang 14 has no deduction for aggregates.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Ctrl accepts extra modifiers, Plain refuses ctrl, shift and super, and None refuses only ctrl.
// Alt is not looked at in any case.
bool matches(Modifier wanted, const Modifiers& held) {
  switch (wanted) {
    case Modifier::Ctrl: return held.ctrl;
    case Modifier::Plain: return !held.ctrl && !held.shift && !held.super;
    case Modifier::None: break;
  }
  return !held.ctrl;
}

}  // namespace

void InputGate::begin_frame(RawInput input) {
  frame_events_.clear();
  presses_.clear();
  text_.clear();
  focus_changes_.clear();
  scroll_ = {};
  screenshots_.clear();
  hovered_files_ = std::move(input.hovered_files);
  dropped_files_ = std::move(input.dropped_files);
  // Until feed runs in this frame, consume_key has no toolkit state to correct and only marks the
  // key hidden.
  io_ = nullptr;
  for (InputEvent& event : input.events) queue_.push_back(std::move(event));

  std::optional<Modifiers> key_modifiers;
  std::bitset<kKeyCount> keys_moved;
  std::bitset<kMouseButtonCount> buttons_moved;
  while (!queue_.empty()) {
    InputEvent& event = queue_.front();
    // True: taken into this frame; false: it and everything after it wait.
    const bool taken = std::visit(
        Overloaded{
            [&](const KeyEvent& key) {
              const int code = static_cast<int>(key.key);
              if (!valid_key(key.key)) return true;
              // A press and release of one key arriving together take two frames: the first shows
              // it down, the second up. Taken at once, the tap would leave keys_down_ false and
              // the toolkit would miss it.
              if (keys_moved[code]) return false;
              keys_moved[code] = true;
              keys_down_[code] = key.pressed;
              if (key.pressed) {
                presses_.push_back({key.key, key.modifiers});
              } else {
                // Only the release ends the hiding, so a consumed key that is held stays hidden
                // over later frames and its next press shows again.
                hidden_[code] = false;
              }
              key_modifiers = key.modifiers;
              return true;
            },
            [&](const ButtonEvent& button) {
              if (button.button < 0 || button.button >= kMouseButtonCount) return true;
              if (buttons_moved[button.button]) return false;
              buttons_moved[button.button] = true;
              buttons_down_[button.button] = button.pressed;
              return true;
            },
            [&](const PointerMoved& moved) {
              // A move after a click waits for the next frame, so the click is seen where it
              // happened; a move before the click shares its frame.
              if (buttons_moved.any()) return false;
              pointer_ = moved;
              return true;
            },
            [&](const PointerGone&) {
              if (buttons_moved.any()) return false;
              pointer_.reset();
              return true;
            },
            [&](const TextEvent& text) {
              text_.push_back(text.character);
              return true;
            },
            [&](const ScrollEvent& scroll) {
              scroll_.x += scroll.x;
              scroll_.y += scroll.y;
              return true;
            },
            [&](const FocusEvent& focus) {
              focus_changes_.push_back(focus.focused);
              window_focused_ = focus.focused;
              return true;
            },
            [&](const ScreenshotReply& reply) {
              screenshots_.push_back(reply);
              return true;
            },
        },
        event);
    // Stopping at the first event that must wait keeps the arrival order.
    if (!taken) break;
    frame_events_.push_back(std::move(event));
    queue_.pop_front();
  }
  // The batch's modifiers may be newer than the events taken from the queue, so the last key event
  // taken decides when there is one.
  modifiers_ = key_modifiers.value_or(input.modifiers);
}

void InputGate::feed(ImGuiIO& io) {
  io_ = &io;
  // Losing the focus clears the toolkit's keys; the gate's state is written after it.
  for (bool focused : focus_changes_) io.AddFocusEvent(focused);
  static_assert(sizeof(io.KeysDown) / sizeof(io.KeysDown[0]) == kKeyCount);
  for (int code = 0; code < kKeyCount; ++code) io.KeysDown[code] = keys_down_[code] && !hidden_[code];
  io.KeyCtrl = modifiers_.ctrl;
  io.KeyShift = modifiers_.shift;
  io.KeyAlt = modifiers_.alt;
  io.KeySuper = modifiers_.super;
  for (char32_t c : text_) io.AddInputCharacter(static_cast<unsigned int>(c));
  // The toolkit reads -FLT_MAX as no mouse position.
  io.MousePos = pointer_ ? ImVec2(pointer_->x, pointer_->y) : ImVec2(-FLT_MAX, -FLT_MAX);
  static_assert(sizeof(io.MouseDown) / sizeof(io.MouseDown[0]) == kMouseButtonCount);
  for (int button = 0; button < kMouseButtonCount; ++button) io.MouseDown[button] = buttons_down_[button];
  io.MouseWheel = scroll_.y;
  io.MouseWheelH = scroll_.x;
}

bool InputGate::consume_key(Key key, Modifier modifier) {
  for (Press& press : presses_) {
    if (press.key != key || press.consumed || !matches(modifier, press.modifiers)) continue;
    press.consumed = true;
    const int code = static_cast<int>(key);
    if (keys_down_[code]) hidden_[code] = true;
    if (io_ != nullptr) {
      // The toolkit's new frame has already seen the press: make it look never pressed.
      io_->KeysDown[code] = false;
      // A negative duration means not down; zero would still count as just pressed.
      io_->KeysDownDuration[code] = -1.0f;
    }
    return true;
  }
  return false;
}

bool InputGate::key_pressed(Key key) const {
  for (const Press& press : presses_) {
    if (press.key == key && !press.consumed) return true;
  }
  return false;
}

bool InputGate::key_down(Key key) const {
  if (!valid_key(key)) return false;
  const int code = static_cast<int>(key);
  return keys_down_[code] && !hidden_[code];
}

}  // namespace telmor
