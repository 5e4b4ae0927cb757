// The window as a user first meets it: the real program under Xvfb, its screenshot in each
// theme, and nothing of the toolkit's left behind.
#include <gtest/gtest.h>

#include "platform/png_file.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

// Each test starts the program with a screenshot option, waits for it to exit and compares single
// pixels with fixed theme colours. One test covers both themes at the default size, the other a
// window too narrow for the navigation panel. Colours must match exactly, so a sample point has to
// lie on flat fill, clear of text and blended edges.
struct Pixel {
  int x;
  int y;
  std::uint32_t rgb;
  const char* where;
};

class AppWindow : public WindowRunTest {};

TEST_F(AppWindow, EachThemePaintsItsPaletteWhereThePanelsAre) {
  struct Theme {
    std::string name;
    std::uint32_t panel, faint, border;
  };
  const Theme themes[] = {{"light", 0xf6f4ef, 0xefece5, 0xe2ded5}, {"dark", 0x0b0b10, 0x101017, 0x262631}};
  for (const Theme& theme : themes) {
    ProgramRun run;
    const Outcome outcome =
        run.run_in_window_system({"--theme", theme.name, "--renderer", "glow", "--screenshot", "shot.png"});
    ASSERT_EQ(outcome.exit_code, 0) << theme.name << ": " << outcome.err;
    const auto image = telmor::read_png_file((run.folder() / "shot.png").string());
    ASSERT_TRUE(image) << image.error();
    // The sample points below are fixed for this size, which the window takes when no --size is
    // given.
    ASSERT_EQ(image->width, 1320);
    ASSERT_EQ(image->height, 860);
    // Neighbouring points pin each edge to the pixel: y 50, 51 and 52 are bar, line and central
    // area.
    const Pixel pixels[] = {
        {700, 10, theme.faint, "top bar"},          {700, 50, theme.faint, "top bar's last row"},
        {700, 51, theme.border, "top bar's line"},  {700, 52, theme.panel, "central area"},
        {100, 400, theme.faint, "navigation"},      {279, 400, theme.border, "navigation's line"},
        {280, 400, theme.panel, "central area"},    {1300, 840, theme.panel, "ask bar"},
    };
    for (const Pixel& p : pixels) {
      EXPECT_EQ(rgb_at(*image, p.x, p.y), p.rgb) << theme.name << " " << p.where;
    }
    // Dear ImGui's default file names, which it resolves against the working directory.
    EXPECT_FALSE(fs::exists(run.folder() / "imgui.ini"));
    EXPECT_FALSE(fs::exists(run.folder() / "imgui_log.txt"));
  }
}

TEST_F(AppWindow, NarrowWindowHidesTheAutomaticNavigation) {
  ProgramRun run;
  // 880 is below the width of 900 at which the panel appears by itself.
  const Outcome outcome =
      run.run_in_window_system({"--theme", "light", "--size", "880x600", "--renderer", "glow", "--screenshot", "n.png"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const auto image = telmor::read_png_file((run.folder() / "n.png").string());
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(rgb_at(*image, 5, 300), 0xf6f4efu);  // the content's margin, where the panel would be
}

}}  // namespace
}  // namespace shell_test
