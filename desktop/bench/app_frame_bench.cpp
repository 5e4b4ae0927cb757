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

#include <cstdlib>

#include "app/app_client.h"
#include "shell/window.h"

namespace {

void draw_frame(telmor::WindowClient& client, telmor::WindowContext& context) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  client.update(context);
  ImGui::Render();
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  glFinish();
}

void BM_AppFrame(benchmark::State& state, const char* open) {
  if (std::getenv("DISPLAY") == nullptr || glfwInit() != GLFW_TRUE) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  GLFWwindow* window = glfwCreateWindow(1320, 860, "frame", nullptr, nullptr);
  glfwMakeContextCurrent(window);
  glfwSwapInterval(0);
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui_ImplGlfw_InitForOpenGL(window, false);
  ImGui_ImplOpenGL3_Init("#version 330");
  {
    telmor::WindowContext context;
    telmor::LaunchOptions options;
    options.theme = "light";
    if (open != nullptr) options.open = open;
    std::unique_ptr<telmor::WindowClient> client = telmor::create_app_client(context, options);
    client->build_fonts(ImGui::GetIO(), 1.0f);
    for (int i = 0; i < 5; ++i) draw_frame(*client, context);  // atlas upload, first layouts
    for (auto _ : state) draw_frame(*client, context);
  }
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
  glfwDestroyWindow(window);
  glfwTerminate();
}

BENCHMARK_CAPTURE(BM_AppFrame, home, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AppFrame, capability, "corvel/kinetic_energy")->Unit(benchmark::kMillisecond);

}  // namespace
