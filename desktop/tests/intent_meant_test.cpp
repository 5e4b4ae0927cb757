// Phrases as a new user says them, each giving the plan that was meant or a sentence that says
// why not: inputs named a, A and x, ordinals in digits, numbers in words after a figure or a
// result, a bare number to choose, zooming out, a picture of what the phrase itself enlarged,
// spoken numbers with "and", names with an apostrophe and the quantity solved for.
#include <gtest/gtest.h>

#include <string>

#include "intent/help.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::check;
using intent_test::Row;

// Each table row names a page, a phrase and the expected reply, and some rows add a function that
// changes that page's screen for the phrase. The small functions at the top are those shared
// changes: search results, other readings, an enlarged figure and a list of regions. A phrase may
// appear twice with different changes, since what is on screen can decide its meaning.
void three_results(ScreenContext& c) {
  c.search_text = "lens";
  c.search_results = {{"Thin lens", "corvel/thin_lens"}, {"Lens power", "corvel/lens_power"},
                      {"Magnification", "corvel/magnification"}};
}
// Two names give "the second reading" something to count to, and the flag marks the reading as
// shown.
void two_readings(ScreenContext& c) {
  c.other_readings = {"Momentum", "Impulse"};
  c.reading_shown = true;
}
void figure_enlarged(ScreenContext& c) { c.enlarged_figure = 2; }
// Assigns the whole list. It holds no enlarged figure and no search box, and the picture rows
// below depend on both being absent.
void page_regions(ScreenContext& c) { c.region_names = {"top_bar", "inputs", "answer", "figures"}; }

TEST(IntentMeant, AWordTypedAsAnInputSymbolNamesThatInput) {
  // The same letter is an input in "set a to 3" and an article in "by a lot" and "a bit bigger". A
  // number without a unit takes the input's own, so 3 becomes 3 m/s^2. Relative rows build on the
  // page's starting values: x doubles to 0.3, so it starts at 0.15, and 10% more is 0.165.
  check({
      {"newton_second", "set a to 5 m/s^2", "[set a 5 m/s^2]"},
      {"newton_second", "set a to 3", "[set a 3 m/s^2]"},
      {"newton_second", "a = 5", "[set a 5 m/s^2]"},
      {"newton_second", "double a", "[set a 6 m/s^2]"},
      {"newton_second", "increase the mass by a lot", "[set m 20 kg]"},
      {"newton_second", "make m a bit bigger", "[set m 2.2 kg]"},
      {"spring_force", "double x", "[set x 0.3 m]"},
      {"spring_force", "increase x by 10%", "[set x 0.165 m]"},
      {"pressure_force", "set A to 2", "[set A 2 m^2]"},
      {"pressure_force", "A = 2", "[set A 2 m^2]"},
      {"pressure_force", "double A", "[set A 0.4 m^2]"},
  });
}

TEST(IntentMeant, OrdinalsInDigitsAndNumbersInWordsNameTheirPosition) {
  // In "the 2nd one" the word "one" is a noun and must not be taken for the number 1. Number words
  // are turned into digits before the range check, so "nine" comes back as 9 in the sentence about
  // 5 figures.
  check({
      {"thin_lens", "enlarge the 2nd figure", "[enlarge 2]"},
      {"thin_lens", "show the 3rd figure", "[enlarge 3]"},
      {"thin_lens", "show figure four", "[enlarge 4]"},
      {"thin_lens", "show figure nine", "there are 5 figures, not 9"},
      {"thin_lens", "show figure two", "[enlarge 2]"},
      {"home", "pick the 2nd one", "[choose 2]", three_results},
      {"home", "choose the third result", "[choose 3]", three_results},
      {"home", "choose result two", "[choose 2]", three_results},
      {"home", "the second reading", "[reading 2]", two_readings},
      {"home", "reading two", "[reading 2]", two_readings},
  });
}

TEST(IntentMeant, ABareNumberAfterChoosePickOrSelectIsTheChoice) {
  // A bare number does not say what it counts, so the screen decides: "pick 2" is a search result
  // on one screen and a reading on another. With neither list on screen the phrase is not
  // understood, and no page is guessed.
  check({
      {"home", "choose 1", "[choose 1]", three_results},
      {"home", "pick 2", "[choose 2]", three_results},
      {"home", "select 3", "[choose 3]", three_results},
      {"home", "choose 4", "there are 3 search results, not 4", three_results},
      {"home", "pick 2", "[reading 2]", two_readings},
      {"home", "choose 1", "Not understood: \"choose 1\". " + std::string(help_text())},
  });
}

TEST(IntentMeant, ZoomingOutLeavesTheEnlargedFigure) {
  // Zooming out means closing the enlarged figure, so it needs one. Zooming in without a number
  // takes figure 1.
  check({
      {"thin_lens", "zoom out", "[close]", figure_enlarged},
      {"thin_lens", "zoom out", "there is no enlarged figure to zoom out of"},
      {"thin_lens", "zoom in", "[enlarge 1]"},
  });
}

TEST(IntentMeant, APictureCanShowWhatTheSamePhraseEnlarged) {
  // The region list is the one from before the phrase, without the enlarged figure. The first two
  // rows pass because the enlargement is predicted before the picture is checked; the third has no
  // such step and is refused.
  check({
      {"thin_lens", "enlarge figure 1 and take a screenshot of the enlarged figure",
       "[enlarge 1, screenshot screenshot-enlarged.png enlarged]", page_regions},
      {"thin_lens", "enlarge figure 2 and take a screenshot of figure 2",
       "[enlarge 2, screenshot screenshot-enlarged-figure.png enlarged_figure]", page_regions},
      {"thin_lens", "take a screenshot of the enlarged figure", "the enlarged figure is not on screen now",
       page_regions},
      {"thin_lens", "close and take a screenshot of the enlarged figure",
       "the enlarged figure is not on screen now",
       [](ScreenContext& c) {
         // This call must come first: it assigns the list, so an "enlarged" entry pushed earlier
         // would be lost. The row is the opposite case, in which a region that is listed goes away
         // through the clause before the picture.
         page_regions(c);
         c.enlarged_figure = 1;
         c.region_names.push_back("enlarged");
       }},
      {"thin_lens", "take a screenshot of the search", "the search box is not on screen now", page_regions},
  });
}

TEST(IntentMeant, SpokenNumbersMayHoldAnd) {
  // "and" joins the parts of a number when number words follow, so two hundred and twenty is 200 +
  // 20 = 220. Before "then" or "set" it ends the clause instead. "double it" works on the value
  // the clause before has just set: 200 becomes 400.
  check({
      {"ohm", "set the resistance to two hundred and twenty ohms", "[set R 220 ohm]"},
      {"ohm", "set R to one thousand and one", "[set R 1001 ohm]"},
      {"ohm", "set R to a hundred and five", "[set R 105 ohm]"},
      {"ohm", "set R to two hundred and then double it", "[set R 200 ohm, set R 400 ohm]"},
      {"ohm", "set R to two hundred and set V to 3", "[set R 200 ohm, set V 3 V]"},
  });
}

TEST(IntentMeant, ANameWithAnApostropheOpensItsCapability) {
  // The last row has the typographic apostrophe and the others the straight one; both must match.
  // The spoken name can differ from the id, as Hooke's law opens spring_force.
  check({
      {"home", "go to ohm's law", "[open corvel/ohm]"},
      {"home", "open Hooke's law", "[open corvel/spring_force]"},
      {"home", "open Newton’s second law", "[open corvel/newton_second]"},
  });
}

TEST(IntentMeant, TitleWordsThatFitTwoFiguresAlikeSaySo) {
  // Two titles share the words "ray diagram", so the reply lists both and does not take the first.
  // One more word, "diverging", fits a single title and settles it.
  check({
      {"thin_lens", "enlarge the ray diagram",
       "2 figures fit: Ray diagram of a thin lens; Ray diagram of a diverging lens"},
      {"thin_lens", "enlarge the ray diagram of the diverging lens", "[enlarge 2]"},
  });
}

TEST(IntentMeant, SolvingForTheQuantitySolvedForSaysSo) {
  // On this page d_i is already the quantity solved for, so the plan is empty and a sentence
  // explains why. Another symbol gives a real find action.
  check({
      {"thin_lens", "solve for d_i", "[] d_i (image distance) is already the quantity solved for."},
      {"thin_lens", "solve for d_o", "[find d_o]"},
  });
}

}}  // namespace
}  // namespace telmor
