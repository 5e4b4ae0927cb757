// The window start: the renderers tried in turn, each one window-loop attempt on the main thread,
// until one starts and later closes normally. Every step goes to the log. The window's content
// is a WindowClient that the attempt creates once its window exists.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "shell/launch.h"
#include "velk/result.h"

namespace telmor {

// One drawn frame: straight RGBA, 8 bits a channel, rows top-down, opaque.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

using FrameCapture = std::function<void(velk::Result<FrameImage>)>;

// What the window offers its client. All but request_repaint belong to the main thread.
class WindowContext {
 public:
  using Clock = std::chrono::steady_clock;

  // From any thread: draw another frame soon, even without input.
  void request_repaint();
  // The same, as a function that worker threads may keep and call even after the window closed.
  std::function<void()> repaint_handle() const;
  // Draw a frame once the delay has passed (the earliest of several requests wins).
  void request_repaint_after(std::chrono::milliseconds delay);
  // Ends the window loop normally after this frame.
  void close() { close_requested_ = true; }
  // The frame being built is read back once drawn; the callback gets it on the main thread.
  void capture_frame(FrameCapture callback) { capture_ = std::move(callback); }
  // Frames drawn so far in this attempt.
  std::uint64_t frame_number() const { return frame_number_; }

  // For the renderers.
  bool close_requested() const { return close_requested_; }
  FrameCapture take_capture() { return std::exchange(capture_, nullptr); }
  bool take_repaint() { return repaint_->exchange(false); }
  std::optional<Clock::time_point> repaint_deadline() const { return deadline_; }
  void clear_deadline() { deadline_.reset(); }
  void frame_drawn() { ++frame_number_; }

 private:
  std::shared_ptr<std::atomic<bool>> repaint_ = std::make_shared<std::atomic<bool>>(false);
  std::optional<Clock::time_point> deadline_;
  bool close_requested_ = false;
  FrameCapture capture_;
  std::uint64_t frame_number_ = 0;
};

// The window's content: one frame of interface at a time.
class WindowClient {
 public:
  virtual ~WindowClient() = default;
  // Runs on the main thread between the GUI toolkit's new frame and its render.
  virtual void update(WindowContext& window) = 0;
};

// Called by each attempt once its window exists, with that attempt's own copy of the options
// (active_renderer set). A failed attempt drops its client; the next one creates a new one.
using ClientCreator = std::function<std::unique_ptr<WindowClient>(WindowContext&, const LaunchOptions&)>;

// Success once some renderer started and its window later closed normally; otherwise the last
// renderer's error.
velk::Result<std::monostate> run_window(const LaunchOptions& options, const ClientCreator& create_client);

// The renderer request: the options' renderer text when present (an unknown word is no
// request), else TELMOR_RENDERER.
std::optional<Renderer> renderer_request(const LaunchOptions& options);

}  // namespace telmor
