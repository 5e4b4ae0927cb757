// One frame of the answer window at its default size on the OpenGL renderer: the App's update,
// the toolkit's render and the GPU's work (llvmpipe under Xvfb). Needs a display:
// xvfb-run -a build/bin/desktop-bench --benchmark_filter=AppFrame
#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/app.h"
#include "app/app_client.h"
#include "fonts/fonts.h"
#include "theme/theme.h"
#include "platform/window.h"

namespace { namespace CORVEL_UNITY_ID {

// One frame around `update`, rendered and waited for on the GPU.
template <typename Update>
void draw_frame(Update&& update) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  update();
  ImGui::Render();
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  glFinish();
}

void draw_frame(telmor::WindowClient& client, telmor::WindowContext& context) {
  draw_frame([&] { client.update(context); });
}

// One window and toolkit context for every frame benchmark of the run.
bool frame_window_ready() {
  static const bool ready = [] {
    if (std::getenv("DISPLAY") == nullptr || glfwInit() != GLFW_TRUE) return false;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(1320, 860, "frame", nullptr, nullptr);
    if (window == nullptr) return false;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplGlfw_InitForOpenGL(window, false);
    ImGui_ImplOpenGL3_Init("#version 330");
    return true;
  }();
  return ready;
}

void BM_AppFrame(benchmark::State& state, const char* open) {
  if (!frame_window_ready()) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  telmor::WindowContext context;
  telmor::AppStart options;
  options.theme = "light";
  if (open != nullptr) options.open = open;
  std::unique_ptr<telmor::WindowClient> client = telmor::create_app_client(context, options);
  client->build_fonts(ImGui::GetIO(), 1.0f);
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  for (int i = 0; i < 5; ++i) draw_frame(*client, context);  // atlas upload, first layouts
  for (auto _ : state) draw_frame(*client, context);
}

BENCHMARK_CAPTURE(BM_AppFrame, home, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AppFrame, capability, "corvel/kinetic_energy")->Unit(benchmark::kMillisecond);

// A frame after each keystroke of a search: the text changes every frame, so the search runs anew
// and the panel lays out its results.
void BM_AppFrameWhileTypingASearch(benchmark::State& state) {
  if (!frame_window_ready()) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  telmor::WindowContext context;
  telmor::AppStart options;
  options.theme = "light";
  std::unique_ptr<telmor::App> app = telmor::create_app(context, options);
  telmor::install_window_fonts(ImGui::GetIO(), 1.0f);
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  telmor::install_theme(app->theme);
  const std::string typed = "kinetic energy of a rotating body";
  std::size_t length = 0;
  const auto frame = [&] { draw_frame([&] { telmor::update(*app, context); }); };
  for (int i = 0; i < 5; ++i) frame();
  for (auto _ : state) {
    length = length % typed.size() + 1;
    app->search_text = typed.substr(0, length);
    frame();
  }
}
BENCHMARK(BM_AppFrameWhileTypingASearch)->Unit(benchmark::kMillisecond);

// Frames drawn by a window left alone for two seconds after it opened: the first frames settle
// the layout, then nothing is drawn until a wake closes it.
class CountingClient : public telmor::WindowClient {
 public:
  CountingClient(telmor::WindowContext& window, std::atomic<bool>& done) : done_(done) {
    waker_ = std::thread([this, repaint = window.repaint_handle()] {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      done_ = true;
      repaint();
    });
  }
  ~CountingClient() override { waker_.join(); }
  void update(telmor::WindowContext& window) override {
    ++frames;
    if (done_) window.close();
  }
  static inline std::atomic<int> frames{0};

 private:
  std::atomic<bool>& done_;
  std::thread waker_;
};

void BM_IdleWindowFrames(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  ImGui::SetCurrentContext(nullptr);  // the attempt makes its own
  for (auto _ : state) {
    std::atomic<bool> done{false};
    CountingClient::frames = 0;
    telmor::WindowRequest request;
    request.renderer = "glow";
    auto result = telmor::run_window(request, [&](telmor::WindowContext& window, telmor::Renderer) {
      return std::make_unique<CountingClient>(window, done);
    });
    if (!result) state.SkipWithError(result.error().c_str());
  }
  state.counters["frames"] = CountingClient::frames.load();
}

// Last: its window attempt ends the window system's session.
BENCHMARK(BM_IdleWindowFrames)->Iterations(1)->Unit(benchmark::kSecond);

}}  // namespace
