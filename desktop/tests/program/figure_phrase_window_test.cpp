// Figures named by phrases in the real program under Xvfb, at the window's first size: a picture
// of a figure that is not on screen yet, a kind of figure that two fit, and a graph picked by the
// words of its axes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

class FigurePhraseWindow : public WindowRunTest {};

bool same_pixels(const telmor::FrameImage& a, const telmor::FrameImage& b) {
  return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

TEST_F(FigurePhraseWindow, APictureOfAFigureOffScreenShowsThatFigure) {
  ProgramRun run;
  const Outcome outcome = control_run(run,
                                      "screenshot one.png figure:1\n"            // 0
                                      "do screenshot of figure 2 as fig.png\n"  // 1, its plan
                                      "state\n"                                  // 3
                                      "screenshot four.png figure:4\n"           // 4
                                      "plan enlarge the ray diagram\n"           // 5
                                      "quit\n",
                                      {"--open", "corvel/thin_lens", "--out", "out"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 7u) << outcome.out;

  // At this size the five figures are shown one at a time, the first in front.
  const velk::Json& before = reports[0]["state"];
  EXPECT_EQ(text_of(before["figures"]["shown"]), "one at a time") << outcome.out;
  EXPECT_EQ(text_of(reports[0]["ok"]), "true") << outcome.out;

  EXPECT_EQ(text_of(reports[1]["plan"]), "[\"screenshot fig.png figure:2\"]") << outcome.out;
  EXPECT_EQ(text_of(reports[2]["action"]), "screenshot fig.png figure:2");
  EXPECT_EQ(text_of(reports[2]["ok"]), "true") << outcome.out;
  // The figure was chosen, as a click on its chip does, and the picture is its rectangle.
  const velk::Json& after = reports[3]["state"];
  EXPECT_EQ(text_of(after["figures"]["current"]), "2") << outcome.out;
  const std::optional<Box> figure = rect_of(after, "figure:2");
  ASSERT_TRUE(figure) << outcome.out;
  const telmor::FrameImage shot = image_of(run.folder() / "out" / "fig.png");
  EXPECT_EQ(shot.width, static_cast<int>(figure->w));
  EXPECT_EQ(shot.height, static_cast<int>(figure->h));
  EXPECT_EQ(text_of(reports[2]["width"]), text_of(velk::Json(shot.width)));
  EXPECT_FALSE(same_pixels(shot, image_of(run.folder() / "out" / "one.png")));

  // The screenshot action itself brings the figure it names into view.
  EXPECT_EQ(text_of(reports[4]["ok"]), "true") << outcome.out;
  EXPECT_EQ(text_of(reports[4]["state"]["figures"]["current"]), "4") << outcome.out;
  EXPECT_TRUE(fs::exists(run.folder() / "out" / "four.png"));

  EXPECT_EQ(text_of(reports[5]["ok"]), "false");
  EXPECT_EQ(text_of(reports[5]["error"]), "2 figures fit: Ray diagram of a thin lens; Ray diagram of a diverging lens")
      << outcome.out;
}

TEST_F(FigurePhraseWindow, TheWordsOfAGraphsAxesEnlargeThatGraph) {
  ProgramRun run;
  const Outcome outcome = control_run(run,
                                      "do show the graph of current against resistance\n"  // 0, its plan
                                      "state\n"                                             // 2
                                      "screenshot graph.png enlarged_figure\n"              // 3
                                      "quit\n",
                                      {"--open", "corvel/ohm", "--out", "out"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 5u) << outcome.out;
  EXPECT_EQ(text_of(reports[0]["plan"]), "[\"enlarge 3\"]") << outcome.out;
  const velk::Json& enlarged = reports[2]["state"]["enlarged"];
  EXPECT_EQ(text_of(enlarged["index"]), "3") << outcome.out;
  EXPECT_EQ(text_of(enlarged["title"]), "Current through the resistor as resistance varies");
  EXPECT_TRUE(rect_of(reports[2]["state"], "enlarged_figure")) << outcome.out;
  EXPECT_EQ(text_of(reports[3]["ok"]), "true") << outcome.out;
  EXPECT_GT(image_of(run.folder() / "out" / "graph.png").width, 0);
}

}}  // namespace
}  // namespace shell_test
