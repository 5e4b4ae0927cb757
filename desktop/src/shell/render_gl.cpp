// The OpenGL renderers: "glow", a desktop OpenGL 3.3 core context from GLX, and "gl", an OpenGL
// ES 3 context through EGL. Both draw with Dear ImGui's OpenGL 3 back end, which picks its
// shaders from the GLSL version line.
#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <fmt/format.h>

#include <cstring>

#include "shell/window_glfw.h"

namespace telmor {
namespace {

// Holds what differs between the two OpenGL renderers, so that the hints, the loop and the error
// texts can be shared.
struct GlProfile {
  const char* description;
  int client_api;
  int creation_api;
  int major;
  int minor;
  bool core_profile;
  const char* glsl_version;
};

constexpr GlProfile kDesktopProfile{"OpenGL 3.3", GLFW_OPENGL_API, GLFW_NATIVE_CONTEXT_API, 3, 3, true, "#version 330"};
constexpr GlProfile kEsProfile{"OpenGL ES 3.0 (EGL)", GLFW_OPENGL_ES_API, GLFW_EGL_CONTEXT_API, 3, 0, false,
                               "#version 300 es"};

void set_context_hints(const GlProfile& profile) {
  // GLFW keeps its hints from one window to the next, so whatever an earlier attempt set is
  // cleared first.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, profile.client_api);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, profile.creation_api);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, profile.major);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, profile.minor);
  // Profile and forward compatibility are notions of desktop OpenGL; the ES profile leaves them at
  // their defaults.
  if (profile.core_profile) {
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  }
  glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
  glfwWindowHint(GLFW_ALPHA_BITS, 8);
}

// The back buffer as drawn, before the swap: GL rows run bottom-up.
FrameImage read_back_buffer(int width, int height) {
  FrameImage image;
  image.width = width;
  image.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  image.rgba.resize(pixels.size());
  // At 800 by 600 a row is 3200 bytes, and output row 0 is copied from row 599 of the pixels read.
  for (int y = 0; y < height; ++y) {
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  }
  // Every fourth byte is the alpha. It is set to opaque, so the picture does not carry the
  // transparency that blending left in the buffer.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

// Locals are destroyed in reverse order, and the order matters: the client goes first, then the
// context, then the back ends, and the GUI context they belong to goes last.
AttemptResult run_gl_loop(GLFWwindow* window, const GlProfile& profile, const ClientFactory& create_client) {
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  if (glGetString(GL_VERSION) == nullptr) return velk::fail(fmt::format("{} has no usable context", profile.description));

  GuiContext gui;
  if (!ImGui_ImplGlfw_InitForOpenGL(window, true)) return velk::fail("the GUI toolkit could not use the window");
  if (!ImGui_ImplOpenGL3_Init(profile.glsl_version)) {
    // The guard below does not exist yet, so the half that did start is shut down by hand.
    ImGui_ImplGlfw_Shutdown();
    return velk::fail(fmt::format("the GUI toolkit could not draw with {}", profile.description));
  }
  struct Backends {
    ~Backends() {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplGlfw_Shutdown();
    }
  } backends;

  WindowContext context;
  std::unique_ptr<WindowClient> client = create_client(context);
  FramePacer pacer;
  while (pacer.next_frame(window, context)) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    // Leaves before any GUI frame is begun, so NewFrame and Render stay paired.
    if (width <= 0 || height <= 0) continue;  // minimised
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    if (client) client->update(context);
    ImGui::Render();
    glViewport(0, 0, width, height);
    glClearColor(0.11f, 0.11f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    FrameCapture capture = context.take_capture();
    // The picture has to be taken before the swap, after which the contents of the back buffer are
    // undefined.
    if (capture) capture(read_back_buffer(width, height));
    const GLenum error = glGetError();
    // Running out of memory ends the attempt with a failure; other OpenGL errors do not stop the
    // loop.
    if (error == GL_OUT_OF_MEMORY) return velk::fail(fmt::format("{} ran out of memory", profile.description));
    glfwSwapBuffers(window);
    context.frame_drawn();
  }
  return std::monostate{};
}

}  // namespace

// The session is made before the window and so outlives it. The context is detached from the
// thread before the window is destroyed at the end of the scope.
AttemptResult run_gl_window(const WindowSettings& settings, GlKind kind, const ClientFactory& create_client) {
  const GlProfile& profile = kind == GlKind::Desktop ? kDesktopProfile : kEsProfile;
  auto session = GlfwSession::start();
  if (!session) return velk::fail(session.error());
  set_context_hints(profile);
  GlfwWindowPtr window = create_glfw_window(settings);
  if (!window) return velk::fail(fmt::format("no {} window: {}", profile.description, glfw_error_text()));
  AttemptResult result = run_gl_loop(window.get(), profile, create_client);
  glfwMakeContextCurrent(nullptr);
  return result;
}

}  // namespace telmor
