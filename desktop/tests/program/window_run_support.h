// Reading what a window run left behind: its report lines, the state they carry, rectangles of
// regions, and the colours of screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "shell_support.h"
#include "velk/json.h"

namespace shell_test {

// The window tests skip where there is no Xvfb.
class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfb_available()) GTEST_SKIP() << "xvfb-run is not installed";
  }
};

// One report per line of standard output.
inline std::vector<velk::Json> reports_of(const std::string& out) {
  std::vector<velk::Json> reports;
  for (const std::string& line : lines_of(out)) {
    velk::Result<velk::Json> report = velk::parse_json(line);
    EXPECT_TRUE(report.ok()) << line;
    reports.push_back(report.ok() ? *report : velk::Json());
  }
  return reports;
}

inline std::vector<std::string> keys_of(const velk::Json& object) {
  std::vector<std::string> keys;
  if (!object.is_object()) return keys;
  for (const velk::JsonMember& member : object.as_object()) keys.push_back(member.key);
  return keys;
}

// A string's text; any other value as compact JSON.
inline std::string text_of(const velk::Json& value) {
  return value.is_string() ? value.as_string() : velk::write_json(value);
}

inline velk::Json read_json(const fs::path& path) {
  velk::Result<velk::Json> value = velk::parse_json(read_text(path));
  EXPECT_TRUE(value.ok()) << path;
  return value.ok() ? *value : velk::Json();
}

// A control run of the lines on the OpenGL renderer.
inline Outcome control_run(ProgramRun& run, const std::string& lines, std::vector<std::string> arguments = {}) {
  run.set_input(lines);
  arguments.insert(arguments.begin(), {"--control", "--renderer", "glow"});
  return run.run_in_window_system(arguments);
}

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// A "rects" entry of a state report: x, y, width, height in pixels.
inline std::optional<Box> rect_of(const velk::Json& state, const std::string& name) {
  const velk::Json* rect = state["rects"].find(name);
  if (rect == nullptr || rect->size() != 4) return std::nullopt;
  return Box{(*rect)[0].as_double(), (*rect)[1].as_double(), (*rect)[2].as_double(), (*rect)[3].as_double()};
}

inline telmor::FrameImage image_of(const fs::path& path) {
  auto image = telmor::read_png_file(path.string());
  EXPECT_TRUE(image) << path << ": " << (image ? "" : image.error());
  return image ? *image : telmor::FrameImage{};
}

inline std::uint32_t rgb_at(const telmor::FrameImage& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
  return image.rgba[at] << 16 | image.rgba[at + 1] << 8 | image.rgba[at + 2];
}

inline bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int difference = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
    if (std::abs(difference) > tolerance) return false;
  }
  return true;
}

// Pixels within 24 of the colour in every channel in the band [x0, x1) × [y0, y1): text shows
// about its colour inside its strokes.
inline int count_colour(const telmor::FrameImage& image, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += near(rgb_at(image, x, y), rgb, 24);
  }
  return count;
}

inline int count_colour(const telmor::FrameImage& image, const Box& box, std::uint32_t rgb) {
  return count_colour(image, static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.x + box.w),
                      static_cast<int>(box.y + box.h), rgb);
}

}  // namespace shell_test
