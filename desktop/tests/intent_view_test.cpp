// Commands on the open page and the window: compute and reset, tabs, figures, scrolling, the
// window's size, waits and the quantity to solve for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "intent/view_commands.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::reply_to;
using intent_test::words_of;
using intent_test::Rows;
using intent_test::home_screen;

// Three of the four titles hold "resistor" and only one holds "power", so a phrase can fit several
// figures or exactly one. The explanation is the text that "why" gives back after its tab action.
ScreenContext figures_screen() {
  ScreenContext context = home_screen();
  context.view = "capability";
  context.open_capability = "corvel/ohms_law";
  // Without this flag the solve-for recogniser declines, as the test of the quantity to solve for
  // shows.
  context.finding = true;
  context.inputs = {intent_test::field("R1", "resistance", "100", "ohm"),
                    intent_test::field("V", "voltage", "5", "V")};
  context.figure_titles = {"Current through the resistor", "Voltage across the resistor", "Power in the resistor",
                           "Current versus voltage"};
  context.explanation = "The current is the voltage over the resistance.";
  return context;
}

void expect_replies(const Rows& rows, const ScreenContext& context) {
  for (const auto& [phrase, reply] : rows) EXPECT_EQ(reply_to(phrase, context), reply) << phrase;
}

// "why" does two things: it opens the explanation tab and replies with the page's explanation.
// Without an open page the same phrases are understood but refused, which differs from not being
// recognised.
TEST(IntentView, ComputeResetAndTabsNeedACapabilityPage) {
  expect_replies({{"calculate it", "[compute]"},
                  {"undo", "[reset]"},
                  {"start over", "[reset]"},
                  {"go back to the worked example", "[reset]"},
                  {"show me the inputs", "[tab inputs]"},
                  {"show the plots", "[tab figures]"},
                  {"why", "[tab explanation] The current is the voltage over the resistance."}},
                 figures_screen());
  expect_replies({{"calculate it", "no capability is open (open one first)"},
                  {"why", "no capability is open (open one first)"}},
                 home_screen());
  // The recogniser is called directly, with the view as its second argument. "calculate it" is
  // accepted above, and the extra word "now" is enough to make it decline.
  EXPECT_TRUE(
      std::holds_alternative<NotRecognised>(recognise_compute_reset(words_of("calculate it now"), "capability")));
}

// What a figure phrase does depends on the state of the page, so each row carries its own screen.
TEST(IntentView, FiguresAreSteppedShownAndEnlarged) {
  // When figures are shown one at a time, "show figure 3" steps to it; otherwise the same words
  // enlarge it.
  ScreenContext one_at_a_time = figures_screen();
  one_at_a_time.one_at_a_time = true;
  // This screen and the next fix what "enlarge it" refers to: the figure already enlarged (2), the
  // current figure (3), or figure 1 when neither is set.
  ScreenContext enlarged = figures_screen();
  enlarged.enlarged_figure = 2;
  ScreenContext current = figures_screen();
  current.current_figure = 3;
  // A number beyond the count is refused with the count, not moved to the nearest figure, and
  // titles that fit equally well are listed instead of one being picked. In the row with two
  // commands, the screenshot is taken of the enlarged figure, because the first command has just
  // enlarged figure 2.
  const std::vector<std::tuple<std::string, ScreenContext, std::string>> rows = {
      {"next", figures_screen(), "[next figure]"},
      {"previous figure", figures_screen(), "[previous figure]"},
      {"show figure 3", one_at_a_time, "[figure 3]"},
      {"show figure 3", figures_screen(), "[enlarge 3]"},
      {"enlarge it", enlarged, "[enlarge 2]"},
      {"enlarge it", current, "[enlarge 3]"},
      {"enlarge it", figures_screen(), "[enlarge 1]"},
      {"show me the power plot bigger", figures_screen(), "[enlarge 3]"},
      {"zoom into the resistor", figures_screen(),
       "3 figures fit: Current through the resistor; Voltage across the resistor; Power in the resistor"},
      {"enlarge figure 9", figures_screen(), "there are 4 figures, not 9"},
      {"show all graphs", figures_screen(), "[tab figures]"},
      {"enlarge the second figure and then take a screenshot of figure 2",
       figures_screen(), "[enlarge 2, screenshot screenshot-enlarged-figure.png enlarged_figure]"},
      {"enlarge figure 1", home_screen(), "there are 0 figures, not 1"},
      {"enlarge the figure", home_screen(), "there is no figure on screen (open a capability first)"},
      {"next", home_screen(), "there is no figure on screen"},
  };
  for (const auto& [phrase, context, reply] : rows) EXPECT_EQ(reply_to(phrase, context), reply) << phrase;
  // An open page whose answer has no figures gets its own sentence, apart from the one given when
  // no page is open.
  ScreenContext none = figures_screen();
  none.figure_titles.clear();
  EXPECT_EQ(reply_to("enlarge the figure", none), "there is no figure on screen now (the answer has none)");
  // Next, bigger and larger also occur in phrases about other things. The recogniser has to
  // decline those, so that it does not claim a phrase about readings, the window or the text.
  for (const char* phrase : {"next reading", "make the window bigger", "larger text"}) {
    ScreenContext context = figures_screen();
    EXPECT_TRUE(std::holds_alternative<NotRecognised>(recognise_figure_command(words_of(phrase), context))) << phrase;
  }
}

// A scroll without a region goes to the inputs on a capability page and to the model on the home
// view. A step is 300, negative for up, and top and bottom replace the step by a name.
TEST(IntentView, ScrollingFollowsTheRegionNamedOrTheView) {
  expect_replies({{"scroll up", "[scroll inputs -300]"},
                  {"scroll to the top of the explanation", "[scroll explanation top]"},
                  {"scroll the answer to the bottom", "[scroll answer bottom]"}},
                 figures_screen());
  expect_replies({{"page down", "[scroll model 300]"}, {"scroll the sidebar", "[scroll navigation 300]"}},
                 home_screen());
  // Where the page's sections scroll as one, a scroll that names no region moves the page.
  ScreenContext paged = figures_screen();
  paged.page_scrolls = true;
  expect_replies({{"scroll down", "[scroll page 300]"},
                  {"page up", "[scroll page -300]"},
                  {"scroll to the bottom", "[scroll page bottom]"},
                  {"scroll the explanation down", "[scroll explanation 300]"}},
                 paged);
}

// Waits are given in milliseconds: half a second is 500 and 2 minutes are 120000. 700 seconds pass
// the limit of 10 minutes, which is 600 seconds, and are refused rather than shortened; a size
// outside the window's range is refused in the same way. A wait without a length waits until idle.
TEST(IntentView, TheWindowSizeAndWaits) {
  expect_replies({{"resize the window to 1600 by 1000", "[resize 1600x1000]"},
                  {"resize to 1600×1000", "[resize 1600x1000]"},
                  {"resize to 320 by 200", "320x200: the window is between 640x480 and 7680x4320"},
                  {"wait", "[wait idle]"},
                  {"hold until it is done", "[wait idle]"},
                  {"wait 2 seconds", "[wait 2000]"},
                  {"wait 500 ms", "[wait 500]"},
                  {"pause for half a second", "[wait 500]"},
                  {"wait 2 minutes", "[wait 120000]"},
                  {"wait 700 seconds", "a wait is at most 10 minutes"}},
                 home_screen());
  // One number is no window size, and an unknown thing to wait for must not turn into an idle
  // wait. Comparing rfind at position 0 with 0 tests that the reply starts with these words and
  // leaves the rest of the sentence free.
  for (const char* phrase : {"resize to 1600", "wait for the kettle"}) {
    EXPECT_EQ(reply_to(phrase, home_screen()).rfind("Not understood", 0), 0u) << phrase;
  }
}

// A quantity can be named by its symbol or by its label: "the voltage" leads to V.
TEST(IntentView, TheQuantityToSolveForIsChosenByItsInput) {
  EXPECT_EQ(reply_to("solve for R1", figures_screen()), "[find R1]");
  EXPECT_EQ(reply_to("find the voltage", figures_screen()), "[find V]");
  ScreenContext fixed = figures_screen();
  // The first phrase is declined because the page is not finding a quantity, the second because "3
  // m/s" is a value and names no input, even though finding is on there.
  fixed.finding = false;
  for (const auto& [phrase, context] :
       std::vector<std::pair<std::string, ScreenContext>>{{"solve for R1", fixed}, {"find 3 m/s", figures_screen()}}) {
    EXPECT_TRUE(std::holds_alternative<NotRecognised>(recognise_solve_for(words_of(phrase), context))) << phrase;
  }
}

// "distance" stands in both titles, so "object" decides for figure 2. No title holds "ray
// diagram", and that phrase gives figure 1. The last row finds f by its label.
TEST(IntentView, FigureCommandsOnThisModelsThinLens) {
  ScreenContext lens = intent_test::capability_screen("thin_lens");
  lens.figure_titles = {"Image distance as focal length varies", "Image distance as object distance varies"};
  expect_replies({{"enlarge the ray diagram", "[enlarge 1]"},
                  {"enlarge the object distance plot", "[enlarge 2]"},
                  {"show figure 3", "there are 2 figures, not 3"},
                  {"solve for the focal length", "[find f]"}},
                 lens);
  // Now two titles fit "ray diagram" equally well and the reply lists both. The added word
  // "diverging" fits only the second, which settles it.
  lens.figure_titles = {"Ray diagram of the converging lens", "Ray diagram of the diverging lens",
                        "Image distance as focal length varies"};
  EXPECT_EQ(reply_to("enlarge the ray diagram", lens),
            "2 figures fit: Ray diagram of the converging lens; Ray diagram of the diverging lens");
  EXPECT_EQ(reply_to("enlarge the diverging ray diagram", lens), "[enlarge 2]");
  // A page opened earlier in the phrase is computed for its figure titles: three ray diagrams,
  // then the two sweeps.
  EXPECT_EQ(reply_to("open the thin lens and enlarge the object distance plot", home_screen()),
            "[open corvel/thin_lens, enlarge 5]");
  // When a later command is refused, the sentence is the whole reply: no open action stands in
  // front of it.
  EXPECT_EQ(reply_to("open the thin lens and enlarge the ray diagram", home_screen()),
            "2 figures fit: Ray diagram of a thin lens; Ray diagram of a diverging lens");
}

}}  // namespace
}  // namespace telmor
