// Window textures on every renderer: a 4x4 texture drawn over the whole window, read back and
// compared with straight-alpha, linearly filtered, edge-clamped sampling. The window loop runs
// in this test program, started again inside Xvfb with the case in an environment variable.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/window_attempt.h"
#include "shell_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

using telmor::FrameImage;
using telmor::WindowContext;

constexpr const char* kCaseVariable = "TELMOR_TEXTURE_TEST";
constexpr int kSide = 4;
constexpr int kPoints = 64;  // the window's side in points
constexpr std::array<double, 3> kClear{0.11, 0.11, 0.12};

// Rows top-down: red | blue, red | blue, green, and white at half opacity.
constexpr std::array<std::array<std::uint8_t, 4>, kSide * kSide> kTexels{{
    {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255},
    {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255},
    {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255},
    {255, 255, 255, 128}, {255, 255, 255, 128}, {255, 255, 255, 128}, {255, 255, 255, 128},
}};

// The expected pixel: bilinear sampling with clamped edges, then blending over the clear
// colour with straight alpha.
std::array<double, 3> expected_pixel(int x, int y, int width, int height) {
  const double u = (x + 0.5) / width * kSide - 0.5;
  const double v = (y + 0.5) / height * kSide - 0.5;
  const int u0 = static_cast<int>(std::floor(u));
  const int v0 = static_cast<int>(std::floor(v));
  const double fu = u - u0;
  const double fv = v - v0;
  std::array<double, 4> sample{};
  for (int dv = 0; dv < 2; ++dv) {
    for (int du = 0; du < 2; ++du) {
      const int tu = std::clamp(u0 + du, 0, kSide - 1);
      const int tv = std::clamp(v0 + dv, 0, kSide - 1);
      const double weight = (du ? fu : 1 - fu) * (dv ? fv : 1 - fv);
      for (int c = 0; c < 4; ++c) sample[c] += weight * kTexels[tv * kSide + tu][c] / 255.0;
    }
  }
  std::array<double, 3> pixel{};
  for (int c = 0; c < 3; ++c) pixel[c] = 255.0 * (sample[c] * sample[3] + kClear[c] * (1 - sample[3]));
  return pixel;
}

// Uploads the texture, draws it over the display, releases it in the same frame (the renderer
// must keep it until drawn), and takes the frame.
class TextureProbe : public telmor::WindowClient {
 public:
  TextureProbe(velk::Result<FrameImage>& shot, float& pixels_per_point) : shot_(shot), ppp_(pixels_per_point) {}

  void update(WindowContext& window) override {
    if (done_) return;
    done_ = true;
    ppp_ = window.pixels_per_point();
    std::vector<std::uint8_t> bytes;
    for (const auto& texel : kTexels) bytes.insert(bytes.end(), texel.begin(), texel.end());
    auto texture = window.upload_texture("probe", {kSide, kSide, bytes});
    if (!texture) {
      shot_ = velk::fail(texture.error());
      window.close();
      return;
    }
    ImGui::GetBackgroundDrawList()->AddImage(texture->texture_id(), ImVec2(0, 0), ImGui::GetIO().DisplaySize);
    window.release_texture(*texture);
    window.capture_frame([this, &window](velk::Result<FrameImage> frame) {
      shot_ = std::move(frame);
      window.close();
    });
  }

 private:
  velk::Result<FrameImage>& shot_;
  float& ppp_;
  bool done_ = false;
};

// The part that runs inside Xvfb: "<renderer> <scale>" in the case variable.
TEST(ShellTextureInWindow, DrawsTheTextureAsSampled) {
  const char* test_case = std::getenv(kCaseVariable);
  if (test_case == nullptr) GTEST_SKIP() << "runs only inside the X server of ShellTexture.RoundTripOnEveryRenderer";
  std::istringstream words(test_case);
  std::string renderer;
  float scale = 1;
  words >> renderer >> scale;

  telmor::WindowSettings settings;
  settings.width = kPoints;
  settings.height = kPoints;
  settings.min_width = 1;
  settings.min_height = 1;
  settings.scale = scale;
  velk::Result<FrameImage> shot = velk::fail("no frame was taken");
  float ppp = 0;
  const telmor::ClientFactory factory = [&](WindowContext&) { return std::make_unique<TextureProbe>(shot, ppp); };
  const telmor::AttemptResult result = renderer == "vulkan" ? telmor::run_vulkan_window(settings, factory)
                                       : renderer == "gl"   ? telmor::run_gl_window(settings, telmor::GlKind::Es, factory)
                                                            : telmor::run_gl_window(settings, telmor::GlKind::Desktop, factory);
  ASSERT_TRUE(result) << result.error();
  ASSERT_TRUE(shot) << shot.error();
  EXPECT_EQ(ppp, scale);
  const int side = static_cast<int>(std::lround(kPoints * scale));
  ASSERT_EQ(shot->width, side);
  ASSERT_EQ(shot->height, side);
  double worst = 0;
  std::string where;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const std::array<double, 3> want = expected_pixel(x, y, side, side);
      for (int c = 0; c < 3; ++c) {
        const double got = shot->rgba[(static_cast<std::size_t>(y) * side + x) * 4 + c];
        if (std::abs(got - want[c]) > worst) {
          worst = std::abs(got - want[c]);
          where = "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(c) + ": " +
                  std::to_string(got) + " for " + std::to_string(want[c]);
        }
      }
    }
  }
  EXPECT_LE(worst, 3.0) << renderer << " at scale " << scale << ", worst pixel " << where;
}

TEST(ShellTexture, RoundTripOnEveryRenderer) {
  if (!xvfb_available()) GTEST_SKIP() << "xvfb-run is not installed";
  for (const char* test_case : {"glow 2", "gl 1", "vulkan 2"}) {
    ProgramRun run;
    run.set_program(fs::read_symlink("/proc/self/exe"));
    run.set(kCaseVariable, test_case);
    const Outcome outcome = run.run_in_window_system({"--gtest_filter=ShellTextureInWindow.*"});
    EXPECT_EQ(outcome.exit_code, 0) << test_case << "\n" << outcome.out << outcome.err;
    EXPECT_TRUE(contains(outcome.out, "[  PASSED  ] 1 test.") && !contains(outcome.out, "SKIPPED")) << outcome.out;
  }
}

}}  // namespace
}  // namespace shell_test
