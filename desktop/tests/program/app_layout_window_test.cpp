// What the window shows whole, in the real program under Xvfb: typed characters beyond the fixed
// blocks drawn with their glyphs, the answer card's last row, and the inputs' buttons in a small
// window under a not-read notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

// The light palette.
constexpr std::uint32_t kSubtle = 0x8e8a95;

class LayoutWindow : public WindowRunTest {};

// Pixels that differ between two screenshots of one region.
int differing_pixels(const telmor::FrameImage& a, const telmor::FrameImage& b) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height;
  int count = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) count += !near(rgb_at(a, x, y), rgb_at(b, x, y), 8);
  }
  return count;
}

TEST_F(LayoutWindow, TypedCharactersAreDrawnWithTheirGlyphs) {
  // Each character against the replacement character the toolkit draws for a missing glyph.
  const std::vector<std::string> typed = {"€", "★", "м", "€ ★ масса"};
  std::string lines;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    lines += "search " + typed[i] + "\nwait idle\nscreenshot typed" + std::to_string(i) + ".png search_box\n";
  }
  lines += "search \xEF\xBF\xBD\nwait idle\nscreenshot missing.png search_box\n";
  lines += "search \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n"
           "wait idle\nscreenshot missing_all.png search_box\nquit\n";
  ProgramRun run;
  const Outcome outcome = control_run(run, lines, {"--theme", "light", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  for (const velk::Json& report : reports_of(outcome.out)) EXPECT_EQ(report["ok"].as_bool(), true) << velk::write_json(report);
  const telmor::FrameImage missing = image_of(run.folder() / "o" / "missing.png");
  for (std::size_t i = 0; i + 1 < typed.size(); ++i) {
    const telmor::FrameImage shot = image_of(run.folder() / "o" / ("typed" + std::to_string(i) + ".png"));
    EXPECT_GT(differing_pixels(shot, missing), 10) << typed[i] << " is drawn as the replacement character";
  }
  const telmor::FrameImage all = image_of(run.folder() / "o" / ("typed" + std::to_string(typed.size() - 1) + ".png"));
  EXPECT_GT(differing_pixels(all, image_of(run.folder() / "o" / "missing_all.png")), 40) << typed.back();
}

TEST_F(LayoutWindow, TheAnswerCardHoldsItsLastRow) {
  ProgramRun run;
  const Outcome outcome = control_run(run,
                                      "open corvel/pendulum_period\nwait idle\nstate\n"
                                      "screenshot card.png\nquit\n",
                                      {"--theme", "light", "--size", "1320x860", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 5u) << outcome.out;
  const velk::Json& state = reports[2]["state"];
  const Box card = *rect_of(state, "answer");
  // The body ends 14 points above the card's edge. The lowest pixel row with text of the subtle
  // colour (the method and the assumptions) must end above it: a row cut there would leave its
  // strokes on the body's last pixel rows.
  const telmor::FrameImage shot = image_of(run.folder() / "o" / "card.png");
  const int left = static_cast<int>(card.x + 18);
  const int right = static_cast<int>(card.x + card.w - 18);
  const int body_bottom = static_cast<int>(card.y + card.h - 14);
  int lowest = -1;
  for (int y = static_cast<int>(card.y); y < body_bottom; ++y) {
    if (count_colour(shot, left, y, right, y + 1, kSubtle) > 0) lowest = y;
  }
  ASSERT_GT(lowest, card.y + 60) << "no method or assumptions in the card";
  EXPECT_LT(lowest, body_bottom - 2) << "the last row is cut at the card's bottom";
}

TEST_F(LayoutWindow, ResetAndComputeStayWholeUnderANotReadNoticeIn800x600) {
  ProgramRun run;
  const Outcome outcome = control_run(run,
                                      "open corvel/kinetic_energy\nwait idle\nstate\n"
                                      "resize 800x600\nask blorf zing quux\nwait idle\nstate\n"
                                      "screenshot small.png\nquit\n",
                                      {"--theme", "light", "--size", "1320x860", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 9u) << outcome.out;
  const velk::Json& large = reports[2]["state"];
  const velk::Json& small = reports[6]["state"];
  ASSERT_FALSE(small["not_read"].is_null()) << velk::write_json(small);
  for (const char* name : {"reset_button", "compute_button"}) {
    const std::optional<Box> whole = rect_of(large, name);
    const std::optional<Box> shown = rect_of(small, name);
    ASSERT_TRUE(whole && shown) << name << " in " << velk::write_json(small["rects"]);
    EXPECT_EQ(shown->h, whole->h) << name << " is cut";
    EXPECT_EQ(shown->w, whole->w) << name << " is cut";
    EXPECT_LE(shown->y + shown->h, 600) << name;
  }
}

}}  // namespace
}  // namespace shell_test
