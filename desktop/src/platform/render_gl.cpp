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
#include <map>
#include <string>

#include "platform/window_glfw.h"

namespace telmor {
namespace {

// What differs between the two renderers: the hints for creating the context, the GLSL version
// line for the toolkit's back end, and the name used in failure messages.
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
  // GLFW keeps hints from one window to the next, so those of an earlier attempt are cleared
  // first.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, profile.client_api);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, profile.creation_api);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, profile.major);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, profile.minor);
  // Profile and forward-compatibility hints apply to desktop OpenGL only, so the ES profile leaves
  // them at their defaults.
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
  for (int y = 0; y < height; ++y) {
    // Turns the picture upright: with a height of 3, image row 0 comes from GL row 2.
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  }
  // The buffer's alpha is whatever blending left there; the captured picture is made opaque.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

// Textures as GL texture names; the toolkit's OpenGL 3 back end binds the name it is given.
class GlTextures final : public TextureService {
 public:
  // Asks the driver for its limit, so the context must already be current when this is
  // constructed.
  GlTextures() { glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest_); }
  // Deletes both the released textures and those still in use, so it has to run while the context
  // is current.
  ~GlTextures() override {
    free_released();
    for (const auto& [texture, name] : names_) glDeleteTextures(1, &texture);
  }
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  velk::Result<TextureHandle> upload(std::string_view name, const RgbaView& image) override {
    if (image.width > static_cast<std::uint32_t>(largest_) || image.height > static_cast<std::uint32_t>(largest_)) {
      return velk::fail(fmt::format("texture {} is {}x{}, larger than {} pixels", name, image.width, image.height, largest_));
    }
    GLint bound = 0;
    // The texture bound before is put back after the upload, so an upload in the middle of other
    // GL work leaves that binding as it was.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The first row is at texture coordinate 0, where the toolkit expects the top.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
      glDeleteTextures(1, &texture);
      return velk::fail(fmt::format("texture {} could not be made (GL error 0x{:X})", name, error));
    }
    names_.emplace(texture, std::string(name));
    return TextureHandle{texture};
  }

  // The frame being built may still draw it: deleted after that frame's drawing.
  void release(TextureHandle handle) override {
    // An unknown handle, or one released twice, is ignored, so no texture name is queued for
    // deletion twice.
    const auto found = names_.find(static_cast<GLuint>(handle.id));
    if (found == names_.end()) return;
    released_.push_back(found->first);
    names_.erase(found);
  }

  // Call only after the draw data has been rendered, since that data may still name these
  // textures.
  void free_released() {
    if (!released_.empty()) glDeleteTextures(static_cast<GLsizei>(released_.size()), released_.data());
    released_.clear();
  }

 private:
  GLint largest_ = 0;
  std::map<GLuint, std::string> names_;
  std::vector<GLuint> released_;
};

// Sets up the toolkit and runs frames until the pacer stops or something fails. The order of the
// locals matters: they are destroyed in reverse, so the client goes before the textures it may
// hold, and the textures before the back ends and the toolkit context. The GL context stays
// current throughout, because the caller detaches it afterwards.
AttemptResult run_gl_loop(GLFWwindow* window, const GlProfile& profile, float pixels_per_point,
                          const ClientFactory& create_client) {
  glfwMakeContextCurrent(window);
  // The swap waits for one screen refresh, which limits the loop to the display's rate.
  glfwSwapInterval(1);
  if (glGetString(GL_VERSION) == nullptr) return velk::fail(fmt::format("{} has no usable context", profile.description));

  GuiContext gui;
  // False keeps the back end from installing its own GLFW callbacks; input reaches the toolkit
  // through begin_gui_input.
  if (!ImGui_ImplGlfw_InitForOpenGL(window, false)) return velk::fail("the GUI toolkit could not use the window");
  if (!ImGui_ImplOpenGL3_Init(profile.glsl_version)) {
    // Only the GLFW back end is running at this point, so it is shut down by hand; from `backends`
    // on, the destructor takes care of both.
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
  context.apply_pixels_per_point(pixels_per_point);
  GlTextures textures;
  context.set_texture_service(&textures);
  WindowEvents events(window, context);
  std::unique_ptr<WindowClient> client = create_client(context);
  build_fonts(client.get(), context.pixels_per_point());  // uploaded by the back end's first new frame
  FramePacer pacer;
  while (pacer.next_frame(events, context)) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    // Skips the whole frame, the client's update included; the pacer decides when to look again.
    if (width <= 0 || height <= 0) continue;  // minimised
    ImGui_ImplOpenGL3_NewFrame();
    // A change of scale is applied before ImGui::NewFrame, because the fonts must not change once
    // a frame has begun. The old font texture is then replaced by one made from the current fonts.
    if (apply_pixels_per_point_request(context, client.get())) {
      ImGui_ImplOpenGL3_DestroyFontsTexture();
      if (!ImGui_ImplOpenGL3_CreateFontsTexture()) return velk::fail(fmt::format("{} could not load the fonts", profile.description));
    }
    ImGui_ImplGlfw_NewFrame();
    // Comes before ImGui::NewFrame, which works out hovering, clicks and key presses from the
    // input it finds.
    begin_gui_input(window, context, client.get(), events);
    ImGui::NewFrame();
    if (client) client->update(context);
    apply_inner_size_request(window, context);
    ImGui::Render();
    // The viewport is in framebuffer pixels, not in the points the client lays out with.
    glViewport(0, 0, width, height);
    glClearColor(0.11f, 0.11f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The draw calls that could use released textures have been issued, so their names can go now.
    textures.free_released();
    // Taken before the swap, after which the contents of the back buffer are undefined.
    FrameCapture capture = context.take_capture();
    if (capture) capture(read_back_buffer(width, height));
    // Only running out of memory ends the loop; other GL errors are read here and passed over.
    const GLenum error = glGetError();
    if (error == GL_OUT_OF_MEMORY) return velk::fail(fmt::format("{} ran out of memory", profile.description));
    glfwSwapBuffers(window);
    context.frame_drawn();
  }
  return std::monostate{};
}

}  // namespace

AttemptResult run_gl_window(const WindowSettings& settings, GlKind kind, const ClientFactory& create_client) {
  const GlProfile& profile = kind == GlKind::Desktop ? kDesktopProfile : kEsProfile;
  // Declared before the window, so the window is destroyed first and the GLFW session ends last.
  auto session = GlfwSession::start();
  if (!session) return velk::fail(session.error());
  // Hints affect only windows created later and need GLFW started, hence their place between the
  // session and create_glfw_window.
  set_context_hints(profile);
  const float pixels_per_point = initial_pixels_per_point(settings);
  GlfwWindowPtr window = create_glfw_window(settings, pixels_per_point);
  if (!window) return velk::fail(fmt::format("no {} window: {}", profile.description, glfw_error_text()));
  AttemptResult result = run_gl_loop(window.get(), profile, pixels_per_point, create_client);
  // By now the loop's GL objects are gone; the context is detached before its window is destroyed.
  glfwMakeContextCurrent(nullptr);
  return result;
}

}  // namespace telmor
