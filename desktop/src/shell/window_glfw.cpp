/*
 * Brings GLFW up and down for one attempt, creates the window and GUI context, and decides when
 * the loop sleeps or draws. A session must be started before a window is created and must outlive
 * it, since ending the session terminates GLFW. The last error text and the session flag are
 * process-wide, each behind its own mutex, so worker threads can wake the loop at any time.
 */
#include "shell/window_glfw.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <fmt/format.h>

#include <mutex>

namespace telmor {
namespace {

// GLFW reports errors through a callback; the attempt's error text is the last one.
std::mutex error_mutex;
std::string last_error;

// Formats the description into an owned string, as GLFW's pointer is not lasting; code 65544 reads
// as 0x10008.
void remember_error(int code, const char* description) {
  std::lock_guard lock(error_mutex);
  last_error = fmt::format("{} (GLFW error 0x{:X})", description != nullptr ? description : "unknown", code);
}

// Wakes may come from worker threads at any time; they reach GLFW only while a session is up.
std::mutex session_mutex;
bool session_active = false;

}  // namespace

velk::Result<std::unique_ptr<GlfwSession>> GlfwSession::start() {
  {
    std::lock_guard lock(error_mutex);
    last_error.clear();
  }
  // Installed before glfwInit, which permits this, so that a failed start also leaves its reason.
  glfwSetErrorCallback(remember_error);
  if (glfwInit() != GLFW_TRUE) return velk::fail(fmt::format("the window system did not start: {}", glfw_error_text()));
  std::lock_guard lock(session_mutex);
  session_active = true;
  return std::unique_ptr<GlfwSession>(new GlfwSession());
}

GlfwSession::~GlfwSession() {
  {
    std::lock_guard lock(session_mutex);
    // Cleared under the lock before glfwTerminate: a concurrent wake has either finished posting
    // or will find no session.
    session_active = false;
  }
  glfwTerminate();
}

std::string glfw_error_text() {
  std::lock_guard lock(error_mutex);
  return last_error.empty() ? std::string("no reason given") : last_error;
}

void wake_window_loop() {
  std::lock_guard lock(session_mutex);
  if (session_active) glfwPostEmptyEvent();
}

void GlfwWindowDeleter::operator()(GLFWwindow* window) const { glfwDestroyWindow(window); }

GlfwWindowPtr create_glfw_window(const WindowSettings& settings) {
  // Hints persist until reset, and none are reset here, so those a renderer sets beforehand still
  // apply.
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  glfwWindowHint(GLFW_SAMPLES, 0);
  glfwWindowHintString(GLFW_X11_CLASS_NAME, settings.app_id.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, settings.app_id.c_str());
  GlfwWindowPtr window(glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr));
  if (window) glfwSetWindowSizeLimits(window.get(), settings.min_width, settings.min_height, GLFW_DONT_CARE, GLFW_DONT_CARE);
  return window;
}

GuiContext::GuiContext() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::GetIO().LogFilename = nullptr;
}

GuiContext::~GuiContext() { ImGui::DestroyContext(); }

bool FramePacer::next_frame(GLFWwindow* window, WindowContext& context) {
  if (glfwWindowShouldClose(window) || context.close_requested()) return false;
  // While settle frames remain, the short circuit leaves the repaint flag untouched, so the
  // request is honoured after them.
  bool due = settle_frames_ > 0 || context.take_repaint();
  if (!due) {
    if (auto deadline = context.repaint_deadline()) {
      const auto left = *deadline - WindowContext::Clock::now();
      if (left > std::chrono::milliseconds(0)) {
        // GLFW takes seconds as a double: 250 ms left becomes 0.25.
        glfwWaitEventsTimeout(std::chrono::duration<double>(left).count());
      }
    } else {
      glfwWaitEvents();
    }
    // Input, a wake or the deadline: draw, and let the interface settle for two more frames.
    settle_frames_ = 3;
  } else {
    glfwPollEvents();
  }
  // A reached deadline must go, or later calls would never sleep; one still ahead survives an
  // early wake by input.
  if (auto deadline = context.repaint_deadline(); deadline && *deadline <= WindowContext::Clock::now()) {
    context.clear_deadline();
  }
  // After a wait, 3 drops to 2: this frame plus two more. A repaint flag taken at 0 draws just
  // one.
  if (settle_frames_ > 0) --settle_frames_;
  // Asked again because the events just handled may have closed the window.
  return !glfwWindowShouldClose(window) && !context.close_requested();
}

}  // namespace telmor
