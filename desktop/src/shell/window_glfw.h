// What the renderers share of GLFW and Dear ImGui: the GLFW session of one attempt, the window
// with the common options, the GUI context, and the pace of the frame loop. Only the renderers
// include this header.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "shell/window_attempt.h"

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

// Sets the hints every renderer shares (size limits come after creation), creates the window and
// gives it its minimum size. Null on failure: see glfw_error_text.
struct GlfwWindowDeleter {
  void operator()(GLFWwindow* window) const;
};
using GlfwWindowPtr = std::unique_ptr<GLFWwindow, GlfwWindowDeleter>;
GlfwWindowPtr create_glfw_window(const WindowSettings& settings);

// The Dear ImGui context of one attempt; no settings file is read or written.
class GuiContext {
 public:
  GuiContext();
  ~GuiContext();
  GuiContext(const GuiContext&) = delete;
  GuiContext& operator=(const GuiContext&) = delete;
};

// Waits until the next frame is due: input arrived, a repaint was asked for or its time came, or
// the frames that let the interface settle after input are still to draw. False once the window
// should close.
class FramePacer {
 public:
  bool next_frame(GLFWwindow* window, WindowContext& context);

 private:
  int settle_frames_ = 3;  // the first frames build the font atlas and lay out twice
};

}  // namespace telmor
