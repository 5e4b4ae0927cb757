// The frame around the answers in the real program under Xvfb: the top bar and the ask bar, as
// their regions and the colours of their screenshots show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

// The light palette.
constexpr std::uint32_t kAccent = 0xc8155a;
constexpr std::uint32_t kText = 0x19171f;
constexpr std::uint32_t kMuted = 0x57545f;
constexpr std::uint32_t kSubtle = 0x8e8a95;
constexpr std::uint32_t kCard = 0xffffff;

class FrameWindow : public WindowRunTest {};

// The part of the band right of the box, where a label would be.
Box right_of(const Box& box, double width) { return {box.x + box.w, box.y, width, box.h}; }

TEST_F(FrameWindow, TopBarShowsTheBrandTheModelTheCrumbAndTheWindowButtons) {
  ProgramRun run;
  const Outcome outcome = control_run(run,
                                      "state\n"
                                      "screenshot home.png\n"
                                      "open corvel/kinetic_energy\n"
                                      "wait idle\n"
                                      "screenshot page.png top_bar\n"
                                      "quit\n",
                                      {"--theme", "light", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 6u) << outcome.out;
  const velk::Json& state = reports[0]["state"];
  for (const char* name : {"nav_button", "home_button", "theme_button", "about_button", "search_box", "ask_box",
                           "ask_button"}) {
    EXPECT_TRUE(rect_of(state, name)) << name;
  }
  EXPECT_EQ(rect_of(state, "top_bar")->h, 52);
  EXPECT_EQ(rect_of(state, "navigation")->w, 280);
  const Box nav = *rect_of(state, "nav_button");
  const Box home = *rect_of(state, "home_button");
  const Box theme = *rect_of(state, "theme_button");
  const Box about = *rect_of(state, "about_button");
  EXPECT_LT(nav.x, home.x);
  EXPECT_LT(theme.x, about.x);
  EXPECT_GT(about.x + about.w, 1280);  // at the right end

  const telmor::FrameImage shot = image_of(run.folder() / "o" / "home.png");
  EXPECT_GT(count_colour(shot, nav, kMuted), 10) << "☰";
  EXPECT_GT(count_colour(shot, home, kAccent), 40) << "TELMOR";
  EXPECT_GT(count_colour(shot, right_of(home, 60), kText), 20) << "Corvel";
  EXPECT_GT(count_colour(shot, theme, kMuted), 5) << "☾  Dark";
  EXPECT_GT(count_colour(shot, about, kMuted), 5) << "About";
  // Past the model's name: the crumb's place, empty on the home view.
  const Box crumb{home.x + home.w + 60, 0, 340, 52};
  EXPECT_EQ(count_colour(shot, crumb, kText), 0) << "no crumb on the home view";

  // The crumb of the open page: "/" and its title after the model's name.
  const telmor::FrameImage bar = image_of(run.folder() / "o" / "page.png");
  EXPECT_GT(count_colour(bar, crumb, kSubtle), 3) << "/";
  EXPECT_GT(count_colour(bar, crumb, kText), 30) << "the title";
}

TEST_F(FrameWindow, AskBarIsCompactBelow800PointsHigh) {
  ProgramRun run;
  const Outcome outcome = control_run(run,
                                      "resize 1320x800\n"
                                      "screenshot full.png\n"
                                      "state\n"
                                      "resize 1320x799\n"
                                      "screenshot compact.png\n"
                                      "state\n"
                                      "quit\n",
                                      {"--theme", "light", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 7u) << outcome.out;
  const Box full = *rect_of(reports[2]["state"], "ask_box");
  const Box compact = *rect_of(reports[5]["state"], "ask_box");
  EXPECT_LE(compact.h, full.h) << "one row instead of two";
  const Box button = *rect_of(reports[2]["state"], "ask_button");
  EXPECT_EQ(button.w, 96);
  EXPECT_EQ(button.h, 42);
  EXPECT_LE(full.w, 1040);

  // The hint line under the box shows in the full form only.
  const telmor::FrameImage with_hints = image_of(run.folder() / "o" / "full.png");
  const telmor::FrameImage without = image_of(run.folder() / "o" / "compact.png");
  const Box below_full{full.x, full.y + full.h, full.w, 800 - full.y - full.h};
  const Box below_compact{compact.x, compact.y + compact.h, compact.w, 799 - compact.y - compact.h};
  EXPECT_GT(count_colour(with_hints, below_full, kSubtle), 100);
  EXPECT_EQ(count_colour(without, below_compact, kSubtle), 0);
  // The box's card fill, and its hint ("Ask in words, e.g. …") in the subtle colour.
  EXPECT_GT(count_colour(with_hints, full, kCard), 1000);
  EXPECT_GT(count_colour(with_hints, full, kSubtle), 100);
}

}}  // namespace
}  // namespace shell_test
