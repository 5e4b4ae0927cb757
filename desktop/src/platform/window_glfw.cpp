/*
 * Runs the GLFW side of one window attempt: library start and end, window creation, frame pacing,
 * and the path of input into Dear ImGui. FramePacer::next_frame waits inside GLFW, whose callbacks
 * fill the pending raw input of WindowEvents; begin_gui_input then drains it through the client's
 * hook and the input gate into the toolkit. A GlfwSession has to be up before a window is created
 * and has to outlive it, and the window has to outlive its WindowEvents. The error text and the
 * session flag are shared between threads, each under its own mutex.
 */
#include "platform/window_glfw.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

// g++ 12 takes the inactive alternatives of a moved input event for uninitialised wherever the
// event queue's growth is inlined (a false alarm).
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace telmor {
namespace {

// GLFW reports errors through a callback; the attempt's error text is the last one.
std::mutex error_mutex;
// Guarded by error_mutex, because GLFW calls the error callback on the thread that caused the
// error.
std::string last_error;

void remember_error(int code, const char* description) {
  std::lock_guard lock(error_mutex);
  // Formatting makes an own copy, as GLFW's description need not outlive the callback. Code 65544
  // ends the text with "(GLFW error 0x10008)".
  last_error = fmt::format("{} (GLFW error 0x{:X})", description != nullptr ? description : "unknown", code);
}

// Wakes may come from worker threads at any time; they reach GLFW only while a session is up.
std::mutex session_mutex;
// Guarded by session_mutex; true only between a successful glfwInit and the start of the session's
// destructor.
bool session_active = false;

}  // namespace

velk::Result<std::unique_ptr<GlfwSession>> GlfwSession::start() {
  {
    // Without this, a start that fails with no report of its own would show the previous attempt's
    // error.
    std::lock_guard lock(error_mutex);
    last_error.clear();
  }
  // GLFW allows this before glfwInit, and it has to come first for a failing glfwInit to leave its
  // reason in last_error.
  glfwSetErrorCallback(remember_error);
  if (glfwInit() != GLFW_TRUE) return velk::fail(fmt::format("the window system did not start: {}", glfw_error_text()));
  std::lock_guard lock(session_mutex);
  session_active = true;
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<GlfwSession>(new GlfwSession());
}

GlfwSession::~GlfwSession() {
  {
    // The flag drops before glfwTerminate. A wake already holding the mutex finishes first, and a
    // later one sees false, so none posts to a library that is shutting down.
    std::lock_guard lock(session_mutex);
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
  // Posted with the mutex still held, so the session cannot end between the test and the call. The
  // empty event makes a blocked glfwWaitEvents return.
  if (session_active) glfwPostEmptyEvent();
}

void GlfwWindowDeleter::operator()(GLFWwindow* window) const { glfwDestroyWindow(window); }

float initial_pixels_per_point(const WindowSettings& settings) {
  // Stays 1 when there is no primary monitor. Only the horizontal scale is used further on.
  float content_scale = 1.0f;
  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
    float y_scale = 1.0f;
    glfwGetMonitorContentScale(monitor, &content_scale, &y_scale);
  }
  return pixels_per_point_for(settings.scale, content_scale);
}

GlfwWindowPtr create_glfw_window(const WindowSettings& settings, float pixels_per_point) {
  // 1320 points at 1.5 pixels per point give 1980. The lower bound of 1 is there because GLFW
  // refuses a window without size.
  const auto pixels = [&](int points) { return std::max(1, static_cast<int>(std::lround(points * pixels_per_point))); };
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
  // No depth, stencil or multisample buffers are asked for; GLFW's own default would request depth
  // and stencil bits.
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  glfwWindowHint(GLFW_SAMPLES, 0);
  glfwWindowHintString(GLFW_X11_CLASS_NAME, settings.app_id.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, settings.app_id.c_str());
  GlfwWindowPtr window(
      glfwCreateWindow(pixels(settings.width), pixels(settings.height), settings.title.c_str(), nullptr, nullptr));
  if (window) {
    glfwSetWindowSizeLimits(window.get(), pixels(settings.min_width), pixels(settings.min_height), GLFW_DONT_CARE,
                            GLFW_DONT_CARE);
  }
  return window;
}

GuiContext::GuiContext() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // A null name turns the file off. It is set right after the context is created, before a first
  // frame could load settings.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::GetIO().LogFilename = nullptr;
}

GuiContext::~GuiContext() { ImGui::DestroyContext(); }

// ---------------------------------------------------------------------------------------------
// Frame pace

bool FramePacer::next_frame(EventWait& events, WindowContext& context) {
  // Tested before any wait: after a close() from the last update, an idle window would otherwise
  // sleep until some unrelated event.
  if (events.should_close() || context.close_requested()) return false;
  const auto deadline_passed = [&] {
    const auto deadline = context.repaint_deadline();
    return deadline && *deadline <= events.now();
  };
  if (settle_frames_ > 0 || context.take_repaint() || deadline_passed()) {
    events.poll();
  } else if (auto deadline = context.repaint_deadline()) {
    // The deadline still lies ahead here, so one 200 ms away sleeps at most that long; an event
    // ends the wait sooner.
    events.wait_for(*deadline - events.now());
  } else {
    events.wait();
  }
  // The frame about to be drawn answers every repaint asked for so far.
  context.take_repaint();
  // Tested again because the wait may have reached the deadline. If an event ended the wait early,
  // the deadline stays for a later frame.
  if (deadline_passed()) context.clear_deadline();
  // Input sets the count to 3 and the next line makes it 2, so this frame and two polled ones are
  // drawn before the pacer waits again. A wake without input draws a single frame.
  if (events.take_input_arrived()) settle_frames_ = kSettleFrames;
  if (settle_frames_ > 0) --settle_frames_;
  // Asked a second time, since the close may have come with the events just handled.
  return !events.should_close() && !context.close_requested();
}

// ---------------------------------------------------------------------------------------------
// Events

static_assert(static_cast<int>(Key::K) == GLFW_KEY_K && static_cast<int>(Key::Enter) == GLFW_KEY_ENTER &&
              static_cast<int>(Key::F12) == GLFW_KEY_F12 && static_cast<int>(Key::RightSuper) == GLFW_KEY_RIGHT_SUPER &&
              static_cast<int>(Key::Num9) == GLFW_KEY_9 && static_cast<int>(Key::KeypadEnter) == GLFW_KEY_KP_ENTER &&
              GLFW_KEY_LAST < kKeyCount);

namespace {

Modifiers modifiers_of(int mods) {
  return {(mods & GLFW_MOD_CONTROL) != 0, (mods & GLFW_MOD_SHIFT) != 0, (mods & GLFW_MOD_ALT) != 0,
          (mods & GLFW_MOD_SUPER) != 0};
}

// GLFW reports a modifier key's own press without its bit and its release with it.
Modifiers after_key(Modifiers held, int key, bool pressed) {
  // Pressing left Ctrl alone arrives with no control bit and must yield ctrl true; its release
  // arrives with the bit and must yield false. Other keys leave the reported state as it is.
  switch (key) {
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL: held.ctrl = pressed; break;
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT: held.shift = pressed; break;
    case GLFW_KEY_LEFT_ALT:
    case GLFW_KEY_RIGHT_ALT: held.alt = pressed; break;
    case GLFW_KEY_LEFT_SUPER:
    case GLFW_KEY_RIGHT_SUPER: held.super = pressed; break;
    default: break;
  }
  return held;
}

}  // namespace

WindowEvents::WindowEvents(GLFWwindow* window, WindowContext& context) : window_(window), context_(context) {
  // The callbacks are lambdas without captures and find this object through the user pointer, so
  // the object must stay at its address while they are installed.
  glfwSetWindowUserPointer(window, this);
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int mods) {
    // GLFW_KEY_UNKNOWN is negative, and keys from kKeyCount up are outside the range the input
    // code handles. Repeats are dropped, so a held key yields one press and one release.
    if (key == GLFW_KEY_UNKNOWN || key >= kKeyCount || action == GLFW_REPEAT) return;
    WindowEvents& self = of(w);
    const bool pressed = action == GLFW_PRESS;
    const Modifiers held = after_key(modifiers_of(mods), key, pressed);
    self.pending_.modifiers = held;
    self.push(KeyEvent{static_cast<Key>(key), pressed, held});
  });
  glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int c) { of(w).push(TextEvent{static_cast<char32_t>(c)}); });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int mods) {
    WindowEvents& self = of(w);
    self.pending_.modifiers = modifiers_of(mods);
    // A button beyond the known count adds no event, but its modifiers have already been taken
    // over.
    if (button < kMouseButtonCount) self.push(ButtonEvent{button, action == GLFW_PRESS});
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
    WindowEvents& self = of(w);
    // Worked out for each move, because the window size or the pixels per point may have changed
    // since the last one.
    const float factor = self.points_per_window_unit();
    self.push(PointerMoved{static_cast<float>(x) * factor, static_cast<float>(y) * factor});
  });
  glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int entered) {
    if (entered == GLFW_FALSE) of(w).push(PointerGone{});
  });
  glfwSetScrollCallback(window, [](GLFWwindow* w, double x, double y) {
    of(w).push(ScrollEvent{static_cast<float>(x), static_cast<float>(y)});
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) { of(w).push(FocusEvent{focused == GLFW_TRUE}); });
  glfwSetDropCallback(window, [](GLFWwindow* w, int count, const char** paths) {
    WindowEvents& self = of(w);
    for (int i = 0; i < count; ++i) self.pending_.dropped_files.emplace_back(paths[i]);
    // Dropped files go into a list of their own and bypass push(), so the arrival is marked here.
    self.arrived_ = true;
  });
  // A new size or uncovered parts: draw again.
  glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { of(w).arrived_ = true; });
  glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { of(w).arrived_ = true; });
}

WindowEvents::~WindowEvents() {
  // The window outlives this object, and a callback left in place would reach a destroyed
  // WindowEvents. The user pointer goes last, as the callbacks dereference it unchecked.
  glfwSetKeyCallback(window_, nullptr);
  glfwSetCharCallback(window_, nullptr);
  glfwSetMouseButtonCallback(window_, nullptr);
  glfwSetCursorPosCallback(window_, nullptr);
  glfwSetCursorEnterCallback(window_, nullptr);
  glfwSetScrollCallback(window_, nullptr);
  glfwSetWindowFocusCallback(window_, nullptr);
  glfwSetDropCallback(window_, nullptr);
  glfwSetFramebufferSizeCallback(window_, nullptr);
  glfwSetWindowRefreshCallback(window_, nullptr);
  glfwSetWindowUserPointer(window_, nullptr);
}

WindowEvents& WindowEvents::of(GLFWwindow* window) { return *static_cast<WindowEvents*>(glfwGetWindowUserPointer(window)); }

void WindowEvents::push(InputEvent event) {
  pending_.events.push_back(std::move(event));
  arrived_ = true;
}

float WindowEvents::points_per_window_unit() const {
  int window_width = 0;
  int window_height = 0;
  int framebuffer_width = 0;
  int framebuffer_height = 0;
  glfwGetWindowSize(window_, &window_width, &window_height);
  glfwGetFramebufferSize(window_, &framebuffer_width, &framebuffer_height);
  // Qualified because the member of the same name hides the free function.
  return telmor::points_per_window_unit(window_width, framebuffer_width, context_.pixels_per_point());
}

void WindowEvents::wait() { glfwWaitEvents(); }
void WindowEvents::wait_for(std::chrono::nanoseconds time) {
  glfwWaitEventsTimeout(std::chrono::duration<double>(time).count());
}
void WindowEvents::poll() { glfwPollEvents(); }
bool WindowEvents::should_close() { return glfwWindowShouldClose(window_) == GLFW_TRUE; }
bool WindowEvents::take_input_arrived() { return std::exchange(arrived_, false); }

RawInput WindowEvents::take_input() {
  RawInput input = std::exchange(pending_, RawInput{});
  // Modifiers are a state and not an event: Ctrl held over several frames sends nothing new, so it
  // has to be carried into the next input.
  pending_.modifiers = input.modifiers;
  for (ScreenshotReply& reply : context_.take_screenshot_replies()) input.events.emplace_back(std::move(reply));
  return input;
}

// ---------------------------------------------------------------------------------------------
// Points and pixels

DisplayInPoints display_in_points(int framebuffer_width, int framebuffer_height, float pixels_per_point) {
  return {static_cast<float>(framebuffer_width) / pixels_per_point, static_cast<float>(framebuffer_height) / pixels_per_point,
          pixels_per_point};
}

float points_per_window_unit(int window_width, int framebuffer_width, float pixels_per_point) {
  // A window 1000 units wide with a 2000 pixel frame buffer has 2 pixels per unit; at 4 pixels per
  // point that is 0.5 points per unit. A window without size counts as 1 pixel per unit, which
  // avoids a division by zero.
  const float pixels_per_unit =
      window_width > 0 && framebuffer_width > 0 ? static_cast<float>(framebuffer_width) / static_cast<float>(window_width) : 1.0f;
  return pixels_per_unit / pixels_per_point;
}

void build_fonts(WindowClient* client, float pixels_per_point) {
  if (client != nullptr) {
    client->build_fonts(ImGui::GetIO(), pixels_per_point);
  } else {
    build_default_fonts(ImGui::GetIO(), pixels_per_point);
  }
}

bool apply_pixels_per_point_request(WindowContext& context, WindowClient* client) {
  // Both requests are taken before either is judged, so none is left over and asking for both
  // builds the fonts once. A request for the current value, with no rebuild asked for, changes
  // nothing.
  const bool rebuild = context.take_font_rebuild_request();
  const std::optional<float> wanted = context.take_pixels_per_point_request();
  if (wanted && *wanted != context.pixels_per_point()) {
    context.apply_pixels_per_point(*wanted);
  } else if (!rebuild) {
    return false;
  }
  build_fonts(client, context.pixels_per_point());
  return true;
}

void apply_inner_size_request(GLFWwindow* window, WindowContext& context) {
  const std::optional<std::array<float, 2>> size = context.take_inner_size_request();
  if (!size) return;
  int window_width = 0;
  int window_height = 0;
  int framebuffer_width = 0;
  int framebuffer_height = 0;
  glfwGetWindowSize(window, &window_width, &window_height);
  glfwGetFramebufferSize(window, &framebuffer_width, &framebuffer_height);
  const float points_per_unit = points_per_window_unit(window_width, framebuffer_width, context.pixels_per_point());
  const auto units = [&](float points) {
    // NaN would pass through std::clamp and has no meaningful rounding, so a size that is not
    // finite becomes 1. With 1.5 pixels per point and one pixel per unit, 1320 points become 1980
    // units.
    const float value = std::isfinite(points) ? points / points_per_unit : 1.0f;
    return static_cast<int>(std::lround(std::clamp(value, 1.0f, static_cast<float>(kLargestWindowSide))));
  };
  glfwSetWindowSize(window, units((*size)[0]), units((*size)[1]));
}

void begin_gui_input(GLFWwindow* window, WindowContext& context, WindowClient* client, WindowEvents& events) {
  RawInput input = events.take_input();
  if (client != nullptr) client->raw_input_hook(context, input);
  InputGate& gate = context.input();
  gate.begin_frame(std::move(input));
  // Without another frame, the pacer could sleep without limit while the gate still holds
  // something back.
  if (gate.has_waiting()) context.request_repaint();
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  const DisplayInPoints display = display_in_points(width, height, context.pixels_per_point());
  ImGuiIO& io = ImGui::GetIO();
  // Read from the frame buffer in every frame, so a resize or a new scale takes effect at once.
  // 1980 by 1290 pixels at 1.5 are 1320 by 860 points, and the scale below leads back to pixels
  // for rendering.
  io.DisplaySize = ImVec2(display.width, display.height);
  io.DisplayFramebufferScale = ImVec2(display.framebuffer_scale, display.framebuffer_scale);
  gate.feed(io);
}

}  // namespace telmor
