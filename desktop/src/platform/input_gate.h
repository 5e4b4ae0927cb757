// The window's input between the window system and the GUI toolkit.
//
//   RawInput    one frame's input as it arrived: events in order, held modifiers, files
//   InputGate   queues the events and hands the toolkit at most one transition of each key
//               and mouse button per frame, so that a press and release inside one frame
//               (scripted keys, fast typing) reach the toolkit on two frames; shortcut keys
//               can be consumed so that no widget sees them in that frame
//
// Positions are in points (see WindowContext::pixels_per_point), wheel steps in lines.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct ImGuiIO;

namespace telmor {

struct FrameImage;

// Key codes, numerically those of the window system (GLFW) so that they index the toolkit's
// key table directly.
enum class Key : std::int16_t {
  Space = 32,
  Apostrophe = 39,
  Comma = 44,
  Minus = 45,
  Period = 46,
  Slash = 47,
  Num0 = 48, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Semicolon = 59,
  Equal = 61,
  A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Escape = 256,
  Enter = 257,
  Tab = 258,
  Backspace = 259,
  Insert = 260,
  Delete = 261,
  Right = 262,
  Left = 263,
  Down = 264,
  Up = 265,
  PageUp = 266,
  PageDown = 267,
  Home = 268,
  End = 269,
  F1 = 290, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  KeypadEnter = 335,
  LeftShift = 340,
  LeftControl = 341,
  LeftAlt = 342,
  LeftSuper = 343,
  RightShift = 344,
  RightControl = 345,
  RightAlt = 346,
  RightSuper = 347,
};
inline constexpr int kKeyCount = 512;  // the toolkit's key table

struct Modifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// The modifier a shortcut names. For None and Ctrl only Ctrl decides a match: Ctrl+K wants Ctrl
// held, K wants it not held; Shift and Alt are not looked at. Plain wants neither Ctrl, Shift nor
// the command key held (Enter that asks, while Shift+Enter breaks the line).
enum class Modifier { None, Ctrl, Plain };

// Mouse buttons as the toolkit counts them: 0 primary, 1 secondary, 2 middle, 3 and 4 extra.
inline constexpr int kMouseButtonCount = 5;

struct KeyEvent {
  Key key = Key::Space;
  bool pressed = true;
  Modifiers modifiers;  // held when the key moved
};
struct TextEvent {
  char32_t character = 0;
};
struct PointerMoved {
  float x = 0;
  float y = 0;
};
// The pointer left the window (or is to be ignored): nothing shows as hovered.
struct PointerGone {};
struct ButtonEvent {
  int button = 0;
  bool pressed = true;
};
struct ScrollEvent {
  float x = 0;
  float y = 0;
};
struct FocusEvent {
  bool focused = true;
};
// The answer to WindowContext::request_screenshot: the frame drawn, or why there is none.
struct ScreenshotReply {
  std::shared_ptr<const FrameImage> image;
  std::string error;
};

using InputEvent =
    std::variant<KeyEvent, TextEvent, PointerMoved, PointerGone, ButtonEvent, ScrollEvent, FocusEvent, ScreenshotReply>;

// The input of the coming frame as it arrived, before any of it reaches the toolkit. A window
// client may edit it (WindowClient::raw_input_hook).
struct RawInput {
  std::vector<InputEvent> events;  // in arrival order
  Modifiers modifiers;             // held now
  std::vector<std::string> hovered_files;
  std::vector<std::string> dropped_files;
};

// The frame's input after the gate: what the toolkit gets and what the client may ask about.
class InputGate {
 public:
  // Window side, once per frame before the toolkit's new frame: queues the frame's events and
  // takes from the queue, in order, until an event would be a second transition in this frame:
  //   a key or mouse button that already moved, or a pointer move after a button moved (a
  //   click lands where its press was).
  // The rest waits for the next frames; text, wheel, focus and screenshot replies never stop.
  void begin_frame(RawInput input);
  // Events still waiting: the window draws another frame for them.
  bool has_waiting() const { return !queue_.empty(); }
  // Whether the window holds the system's keyboard focus, as the last focus event said.
  bool window_focused() const { return window_focused_; }
  // Writes the frame's state into the toolkit's input (keys, characters, mouse, modifiers).
  // Consumed keys from here on are taken out of it too.
  void feed(ImGuiIO& io);

  // The events taken into this frame, in order (consumed key presses included).
  const std::vector<InputEvent>& events() const { return frame_events_; }
  // A press of the key in this frame that matches the modifier rule and was not consumed yet:
  // true once, and the key is hidden from the toolkit until it is released.
  bool consume_key(Key key, Modifier modifier = Modifier::None);
  // A press of the key in this frame that nobody consumed, whatever the modifiers.
  bool key_pressed(Key key) const;
  // Held as the toolkit sees it (a consumed key is not held).
  bool key_down(Key key) const;
  // Held in this frame: those of the frame's last key event, else the raw input's.
  Modifiers modifiers() const { return modifiers_; }
  // The pointer in points; none when it is gone.
  std::optional<PointerMoved> pointer() const { return pointer_; }
  const std::vector<ScreenshotReply>& screenshot_replies() const { return screenshots_; }
  const std::vector<std::string>& hovered_files() const { return hovered_files_; }
  const std::vector<std::string>& dropped_files() const { return dropped_files_; }

 private:
  bool window_focused_ = true;
  struct Press {
    Key key;
    Modifiers modifiers;
    bool consumed = false;
  };
  static bool valid_key(Key key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCount; }

  std::deque<InputEvent> queue_;
  // Lasting state.
  std::bitset<kKeyCount> keys_down_;
  std::bitset<kKeyCount> hidden_;  // consumed and still held
  std::bitset<kMouseButtonCount> buttons_down_;
  std::optional<PointerMoved> pointer_;
  Modifiers modifiers_;
  // This frame.
  std::vector<InputEvent> frame_events_;
  std::vector<Press> presses_;
  std::vector<char32_t> text_;
  std::vector<bool> focus_changes_;
  ScrollEvent scroll_;
  std::vector<ScreenshotReply> screenshots_;
  std::vector<std::string> hovered_files_;
  std::vector<std::string> dropped_files_;
  ImGuiIO* io_ = nullptr;  // the toolkit input fed this frame
};

}  // namespace telmor
