// What the renderers share of GLFW and Dear ImGui: the GLFW session of one attempt, the window
// with the common options, the GUI context, and the pace of the frame loop. Only the renderers
// include this header.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/window_attempt.h"
#include "platform/input_gate.h"

struct GLFWwindow;

namespace telmor {

// glfwInit for one attempt and glfwTerminate at its end, so that the next renderer starts clean.
class GlfwSession {
 public:
  static velk::Result<std::unique_ptr<GlfwSession>> start();
  ~GlfwSession();
  GlfwSession(const GlfwSession&) = delete;
  GlfwSession& operator=(const GlfwSession&) = delete;

 private:
  GlfwSession() = default;
};

// The last error GLFW reported in this attempt, or "no reason given".
std::string glfw_error_text();

// Sets the hints every renderer shares (size limits come after creation), creates the window at
// the settings' points times `pixels_per_point` and gives it its minimum size. Null on failure:
// see glfw_error_text.
struct GlfwWindowDeleter {
  void operator()(GLFWwindow* window) const;
};
using GlfwWindowPtr = std::unique_ptr<GLFWwindow, GlfwWindowDeleter>;
GlfwWindowPtr create_glfw_window(const WindowSettings& settings, float pixels_per_point);
// The pixels per point a new window gets: the settings' scale times the primary monitor's
// content scale.
float initial_pixels_per_point(const WindowSettings& settings);

// The Dear ImGui context of one attempt; no settings file is read or written.
class GuiContext {
 public:
  GuiContext();
  ~GuiContext();
  GuiContext(const GuiContext&) = delete;
  GuiContext& operator=(const GuiContext&) = delete;
};

// What the frame pacer needs of the window system; a test gives it a fake.
class EventWait {
 public:
  using Clock = WindowContext::Clock;
  virtual ~EventWait() = default;
  virtual void wait() = 0;                                  // until some event arrives
  virtual void wait_for(std::chrono::nanoseconds time) = 0;  // or the time has passed
  virtual void poll() = 0;
  virtual bool should_close() = 0;
  // Input arrived since the last call (the interface then settles over a few frames).
  virtual bool take_input_arrived() = 0;
  virtual Clock::time_point now() = 0;
};

// Waits until the next frame is due: input arrived, a repaint was asked for or its time came, or
// the frames that let the interface settle after input are still to draw. An idle window waits
// without a time limit. False once the window should close.
class FramePacer {
 public:
  static constexpr int kSettleFrames = 3;  // the first frames build the font atlas and lay out twice
  bool next_frame(EventWait& events, WindowContext& context);

 private:
  int settle_frames_ = kSettleFrames;
};

// The window's events from GLFW's callbacks, gathered into the raw input of the coming frame
// (positions in points), and the waits of the frame pacer. One per window.
class WindowEvents final : public EventWait {
 public:
  WindowEvents(GLFWwindow* window, WindowContext& context);
  ~WindowEvents() override;
  WindowEvents(const WindowEvents&) = delete;
  WindowEvents& operator=(const WindowEvents&) = delete;

  void wait() override;
  void wait_for(std::chrono::nanoseconds time) override;
  void poll() override;
  bool should_close() override;
  bool take_input_arrived() override;
  Clock::time_point now() override { return Clock::now(); }

  // The input since the last call, with the screenshot replies that came meanwhile.
  RawInput take_input();

 private:
  static WindowEvents& of(GLFWwindow* window);
  void push(InputEvent event);
  float points_per_window_unit() const;

  GLFWwindow* window_;
  WindowContext& context_;
  RawInput pending_;
  bool arrived_ = false;
};

// The toolkit's display for a frame buffer: its size in points and the pixels per point.
struct DisplayInPoints {
  float width = 0;
  float height = 0;
  float framebuffer_scale = 1;
};
DisplayInPoints display_in_points(int framebuffer_width, int framebuffer_height, float pixels_per_point);
// Points per window-system unit (GLFW's cursor positions): the frame buffer's pixels per unit
// divided by the pixels per point; 1 / ppp for a window without size.
float points_per_window_unit(int window_width, int framebuffer_width, float pixels_per_point);

// The fonts for the context's pixels per point, before the first frame and after a change;
// null client: the toolkit's default font.
void build_fonts(WindowClient* client, float pixels_per_point);
// Takes a pending pixels-per-point request and a pending font rebuild; true when the fonts were
// built again (the renderer uploads them before its new frame).
bool apply_pixels_per_point_request(WindowContext& context, WindowClient* client);
// After the client's update: a size the client asked for, in points, given to the window system.
void apply_inner_size_request(GLFWwindow* window, WindowContext& context);
// After the platform back end's new frame and before the toolkit's: the frame's raw input goes
// through the client's hook and the input gate into the toolkit, whose display is set in points.
void begin_gui_input(GLFWwindow* window, WindowContext& context, WindowClient* client, WindowEvents& events);

}  // namespace telmor
