// Figures named as a user names them: a graph by its axes ("current against resistance"), a
// kind of figure that several fit ("the ray diagram"), and a picture of a figure that is not on
// screen yet, on this model's pages with the figures their worked examples show.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "intent/figure_axes.h"
#include "intent_support.h"
#include "velk/text.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::capability_screen;
using intent_test::reply_to;
using intent_test::words_of;

struct Row {
  std::string page;
  std::string phrase;
  std::string reply;
  std::function<void(ScreenContext&)> setup = {};
};

ScreenContext worked_example(const std::string& page) {
  ScreenContext context = capability_screen(page);
  context.answer_stale = true;
  open_model_page(context);
  return context;
}

void check(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    ScreenContext context = worked_example(row.page);
    if (row.setup) row.setup(context);
    EXPECT_EQ(reply_to(row.phrase, context), row.reply) << row.phrase << " on " << row.page;
  }
}

// The stems of each axis as "vertical | horizontal", or "-" when the words name no axes.
std::string request_of(const std::string& phrase) {
  const std::optional<AxisRequest> request = axis_request(words_of(phrase));
  if (!request) return "-";
  return velk::joined(request->vertical, " ") + " | " + velk::joined(request->horizontal, " ");
}

TEST(IntentFigurePhrases, TwoQuantitiesJoinedAsAxesAreReadUpwardsThenAlong) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"show the graph of current against resistance", "curren | resist"},
      {"enlarge the plot of the current through R1 versus voltage", "curren throug r1 | voltag"},
      {"the chart of speed vs time", "speed | time"},
      {"plot current over time", "curren | time"},
      {"show the graph of the current as the resistance changes", "curren | resist"},
      {"the graph of image distance as a function of focal length", "distan | focal length"},
      // Words that join nothing, or join figure words only.
      {"look over the figures", "-"},
      {"show figure 2 as big as you can", "-"},
      {"show the graph against", "-"},
      {"enlarge the ray diagram of the thin lens", "-"},
  };
  for (const auto& [phrase, request] : rows) EXPECT_EQ(request_of(phrase), request) << phrase;
}

TEST(IntentFigurePhrases, AFiguresAxesComeFromItsTitleCaptionAndTheSymbolsOnScreen) {
  ScreenContext ohm;
  ohm.inputs = {intent_test::input("V", "voltage across the resistor"), intent_test::input("R", "resistance")};
  const FigureAxes sweep = figure_axes("Current through the resistor as resistance varies",
                                       "Current through the resistor as R runs from 1 to 7 ohm, every other input",
                                       ohm);
  EXPECT_EQ(sweep.vertical, (std::vector<std::vector<std::string>>{{"curren", "throug", "resist"}}));
  EXPECT_EQ(sweep.horizontal, (std::vector<std::vector<std::string>>{{"resist"}, {"r"}}));
  const FigureAxes by_voltage = figure_axes("Current versus voltage", "", ohm);
  EXPECT_EQ(by_voltage.vertical, (std::vector<std::vector<std::string>>{{"curren"}}));
  EXPECT_EQ(by_voltage.horizontal, (std::vector<std::vector<std::string>>{{"voltag"}}));
  // "as" without a word of change joins no axes in a title.
  EXPECT_TRUE(figure_axes("A converging lens as a magnifier", "", ohm).vertical.empty());
  // The caption's marked point names the upward axis by its symbol.
  const FigureAxes marked = figure_axes("Current as resistance varies", "Marked: your R = 4 ohm gives V = 12.", ohm);
  EXPECT_EQ(marked.vertical,
            (std::vector<std::vector<std::string>>{{"curren"}, {"v"}, {"voltag", "across", "resist"}}));
  EXPECT_TRUE(figure_axes("Ohm's law: a resistor across a source", "A resistor R = 4 across a source", ohm)
                  .horizontal.empty());
}

TEST(IntentFigurePhrases, AGraphIsPickedByTheWordsOfItsAxes) {
  check({
      // Ohm's law: the schematic, current against voltage, current against resistance.
      {"ohm", "show the graph of current against resistance", "[enlarge 3]"},
      {"ohm", "show the graph of current versus voltage", "[enlarge 2]"},
      {"ohm", "enlarge the plot of current vs. voltage across the resistor", "[enlarge 2]"},
      {"ohm", "show me the chart of current over resistance", "[enlarge 3]"},
      {"ohm", "show the graph of current as resistance changes", "[enlarge 3]"},
      {"ohm", "show the plot of the current as a function of the voltage", "[enlarge 2]"},
      {"ohm", "show the graph of current against R", "[enlarge 3]"},
      {"ohm", "show the graph of I against R", "[enlarge 3]"},
      {"ohm", "show the graph of resistance against current", "[enlarge 3]"},
      {"ohm", "take a screenshot of the graph of current against resistance",
       "[screenshot screenshot-figure-3.png figure:3]"},
      {"ohm", "show the graph of current against time",
       "no figure plots current against time; the figures are: Ohm's law: a resistor across a source; Current "
       "through the resistor as voltage across the resistor varies; Current through the resistor as resistance "
       "varies"},
      // The thin lens: the two sweeps of the image distance.
      {"thin_lens", "enlarge the graph of image distance against focal length", "[enlarge 4]"},
      {"thin_lens", "show the plot of image distance as the object distance varies", "[enlarge 5]"},
      {"thin_lens", "show the graph of d_i against f", "[enlarge 4]"},
  });
}

TEST(IntentFigurePhrases, AKindThatSeveralFiguresFitCountsAndListsOnlyThose) {
  check({
      {"thin_lens", "enlarge the ray diagram",
       "2 figures fit: Ray diagram of a thin lens; Ray diagram of a diverging lens"},
      {"thin_lens", "show me the image distance plot bigger",
       "2 figures fit: Image distance as focal length varies; Image distance as object distance varies"},
      {"thin_lens", "enlarge the lens diagram",
       "3 figures fit: Ray diagram of a thin lens; Ray diagram of a diverging lens; A converging lens as a "
       "magnifier"},
      // Words that fit one of them choose it.
      {"thin_lens", "enlarge the ray diagram of the diverging lens", "[enlarge 2]"},
      {"thin_lens", "show the magnifier figure", "[enlarge 3]"},
  });
}

// Thin lens at the window's first size: one figure at a time, the first of five on screen.
void first_figure_on_screen(ScreenContext& c) {
  c.one_at_a_time = true;
  c.current_figure = 1;
  c.region_names = {"answer", "figure:1", "figure_tab:1", "figure_tab:2", "figures", "inputs", "tab:explanation",
                    "tab:figures"};
}

// The explanation's tab is in front: no figure is on screen.
void explanation_in_front(ScreenContext& c) {
  c.explanation = "The thin-lens equation relates the distances.";
  c.region_names = {"answer", "explanation", "inputs", "tab:explanation", "tab:figures"};
}

TEST(IntentFigurePhrases, APictureOfAFigureOffScreenIsTakenOnceItIsBroughtIntoView) {
  check({
      {"thin_lens", "screenshot of figure 2 as fig.png", "[screenshot fig.png figure:2]", first_figure_on_screen},
      {"thin_lens", "take a screenshot of the diverging lens", "[screenshot screenshot-figure-2.png figure:2]",
       first_figure_on_screen},
      {"thin_lens", "take a screenshot of the figures", "[screenshot screenshot-figures.png figures]",
       explanation_in_front},
      {"thin_lens", "screenshot of the last figure", "[screenshot screenshot-figure-5.png figure:5]",
       explanation_in_front},
      {"thin_lens", "grab a picture of the explanation", "[screenshot screenshot-explanation.png explanation]",
       [](ScreenContext& c) {
         first_figure_on_screen(c);
         c.explanation = "The thin-lens equation relates the distances.";
       }},
      // What no scrolling shows is still refused.
      {"thin_lens", "screenshot of figure 6", "there are 5 figures, not 6", first_figure_on_screen},
      {"thin_lens", "take a screenshot of the enlarged figure", "the enlarged figure is not on screen now",
       first_figure_on_screen},
      {"thin_lens", "take a screenshot of the question", "the question's banner is not on screen now",
       first_figure_on_screen},
  });
}

}}  // namespace
}  // namespace telmor
