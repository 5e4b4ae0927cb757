// The commands read before the recogniser chain, as whole phrases on synthetic screens: help,
// quit, home, the navigation panel, the theme, the About box, the version, screenshots, copying,
// closing and going back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "intent/help.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::reply_to;
using intent_test::Rows;
using intent_test::home_screen;

// Each test runs phrases through reply_to against a made-up screen and compares the reply as one
// string: the planned actions in square brackets, then a sentence if something is said, or a bare
// sentence when the phrase is refused. Two screens serve as the base, the home screen and the
// capability page built here on top of it. The builder returns a fresh copy on each call, so a
// test can enlarge a figure on its own copy without changing what another test sees.
ScreenContext bench_screen() {
  ScreenContext context = home_screen();
  context.view = "capability";
  context.open_capability = "corvel/ohms_law";
  context.inputs = {intent_test::field("R1", "resistance", "100", "ohm")};
  // A title's position, counted from 1, has to agree with the number in the region names below:
  // "the power plot" fits the third title and must give figure:3. Adding a title also changes the
  // row that expects "there are 4 figures, not 9".
  context.figure_titles = {"Current through the resistor", "Voltage across the resistor", "Power in the resistor",
                           "Current versus voltage"};
  // No region is listed for the explanation or the question's banner, and that is why the rows
  // asking for a picture of them expect "not on screen now".
  context.region_names = {"inputs",   "answer",   "figures",         "figure:1",   "figure:2",
                          "figure:3", "figure:4", "enlarged_figure", "navigation", "search_box"};
  return context;
}

// EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed phrase tells which row
// failed.
void expect_replies(const Rows& rows, const ScreenContext& context) {
  for (const auto& [phrase, reply] : rows) EXPECT_EQ(reply_to(phrase, context), reply) << phrase;
}

TEST(IntentInline, WholeClausePhrasesHelpQuitAndTheAboutBox) {
  const std::string help(help_text());
  // Empty brackets are a plan without actions. "help and go home" shows that the help is spoken
  // beside a real action: the home action stays in the brackets and the text follows them.
  expect_replies({{"help", "[] " + help},
                  {"what can I say?", "[] " + help},
                  {"help and go home", "[home] " + help},
                  {"Please, quit the app!", "[quit]"},
                  {"close the window", "[quit]"},
                  {"exit", "[quit]"},
                  {"show the about box", "[about]"},
                  {"about this app", "[about]"}},
                 home_screen());
}

TEST(IntentInline, HomeWordsWithOnlyTheWordsOfAHomeCommand) {
  // "go back to the start page" begins like "go back", which on this same page means [open
  // corvel]. The home reading has to win here.
  expect_replies({{"go back to the start page", "[home]"},
                  {"take me home", "[home]"},
                  {"main page", "[home]"},
                  {"home", "[home]"}},
                 bench_screen());
  // "start" alone is no home command, and "home" among other words neither.
  EXPECT_NE(reply_to("start", bench_screen()), "[home]");
  // The comparison rules out the exact reply "[home]" and nothing else, so the phrase may still
  // become another command or an error.
  EXPECT_NE(reply_to("home of the lens", bench_screen()), "[home]");
}

TEST(IntentInline, TheNavigationIsShownHiddenOrToggled) {
  expect_replies({{"hide the sidebar", "[nav hide]"},
                  {"show the navigation panel", "[nav show]"},
                  {"toggle the navigation", "[nav toggle]"},
                  {"flip the sidebar", "[nav toggle]"}},
                 home_screen());
  // A show word and a hide word, no noun, or "figure": not a navigation command.
  for (const char* phrase : {"show or hide the menu", "navigation", "change the figure menu"}) {
    const std::string reply = reply_to(phrase, home_screen());
    // The search is for "[nav" without the rest of the action, so show, hide and toggle are all
    // ruled out while other readings of the phrase stay allowed.
    EXPECT_EQ(reply.find("[nav"), std::string::npos) << phrase << ": " << reply;
  }
}

TEST(IntentInline, TheThemeIsSetFromItsWords) {
  // Leaving or turning off the dark theme is an explicit light, not a toggle, so it gives the same
  // result whichever theme is on. In the last row the toggle stays a toggle in the plan and is not
  // resolved to light, although the clause before it sets dark.
  expect_replies({{"dark mode", "[theme dark]"},
                  {"dark", "[theme dark]"},
                  {"go dark", "[theme dark]"},
                  {"make it dark now", "[theme dark]"},
                  {"switch to dark mode", "[theme dark]"},
                  {"leave dark mode", "[theme light]"},
                  {"turn off dark mode", "[theme light]"},
                  {"use the light theme", "[theme light]"},
                  {"change the theme", "[theme toggle]"},
                  {"the other theme", "[theme toggle]"},
                  {"dark mode and then the other theme", "[theme dark, theme toggle]"}},
                 home_screen());
  // The first phrase names both themes and the second is about colours of a graph; neither may
  // change the theme, whatever else it is read as.
  for (const char* phrase : {"switch from dark to light", "change the graph colors"}) {
    EXPECT_EQ(reply_to(phrase, home_screen()).find("[theme"), std::string::npos) << phrase;
  }
}

TEST(IntentInline, TheVersionIsSaidWithoutAnAction) {
  expect_replies({{"which version is this", "[] This is TELMOR 1.5.0."},
                  {"version", "[] This is TELMOR 1.5.0."},
                  {"tell me the version", "[] This is TELMOR 1.5.0."}},
                 home_screen());
}

TEST(IntentInline, ScreenshotsNameTheirFileAndRegion) {
  ScreenContext enlarged = bench_screen();
  // With figure 2 enlarged, "figure 2" means the enlarged_figure region, while figure 3 keeps its
  // own figure:3.
  enlarged.enlarged_figure = 2;
  // Without a name in the phrase, the file name is built from the region, with colon and
  // underscore turned into hyphens: figure:3 gives screenshot-figure-3.png and enlarged_figure
  // gives screenshot-enlarged-figure.png. A name in the phrase replaces it, and the whole window
  // adds neither a region nor a suffix.
  const Rows rows = {
      {"take a screenshot", "[screenshot screenshot.png]"},
      {"screenshot of the answer", "[screenshot screenshot-answer.png answer]"},
      {"screenshot of the search as search.png", "[screenshot search.png search_box]"},
      {"take a screenshot called shot.png", "[screenshot shot.png]"},
      {"screenshot shot.png", "[screenshot shot.png]"},
      {"screenshot of the whole window", "[screenshot screenshot.png]"},
      {"grab a picture of the inputs", "[screenshot screenshot-inputs.png inputs]"},
      {"screenshot of the power plot", "[screenshot screenshot-figure-3.png figure:3]"},
      {"screenshot of figure 2", "[screenshot screenshot-enlarged-figure.png enlarged_figure]"},
      {"screenshot of the kettle",
       "no part of the window is called \"the kettle\"; a picture can show the window, the answer, the inputs, the "
       "figures, one figure or the explanation"},
      {"screenshot of figure 9", "there are 4 figures, not 9"},
      {"screenshot of the explanation", "the explanation is not on screen now"},
      {"screenshot of the question", "the question's banner is not on screen now"},
  };
  expect_replies(rows, enlarged);
  // After a page is opened the regions on screen are unknown, so nothing is checked.
  EXPECT_EQ(reply_to("go home and take a screenshot of the explanation", bench_screen()),
            "[home, screenshot screenshot-explanation.png explanation]");
}

TEST(IntentInline, AScreenshotFromAPhraseIsABareFileNameInTheOutputFolder) {
  const std::string why =
      "is no bare file name: a picture from a phrase is saved by its bare name in the output folder";
  // The names cover a parent folder, a subfolder, a drive letter, a home mark, a backslash and an
  // absolute path. "..x.png" is refused too, although it holds no separator.
  for (const char* name : {"../x.png", "shots/x.png", "..x.png", "C:x.png", "~x.png", "a\\b.png", "/tmp/x.png"}) {
    const std::string phrase = std::string("take a screenshot as ") + name;
    EXPECT_EQ(reply_to(phrase, bench_screen()), "\"" + std::string(name) + "\" " + why) << phrase;
  }
  EXPECT_EQ(reply_to("take a screenshot as my-shot.png", bench_screen()), "[screenshot my-shot.png]");
}

TEST(IntentInline, CopyNeedsAnAnswer) {
  // The bench page sets no answer values of its own, and the copy is still planned there.
  EXPECT_EQ(reply_to("copy the answer", bench_screen()), "[copy answer]");
  EXPECT_EQ(reply_to("copy", home_screen()), "there is no answer to copy (open a capability first)");
}

TEST(IntentInline, CloseAndBackCloseWhatIsOpenOrGoUpOnePage) {
  ScreenContext enlarged = bench_screen();
  enlarged.enlarged_figure = 1;
  ScreenContext about = home_screen();
  about.about_open = true;
  ScreenContext banner = home_screen();
  banner.reading_shown = true;
  const std::string nothing = "nothing to close: no figure is enlarged and the About box is not open";
  // Each row brings its own screen, because the same word depends on what is open: "back" closes
  // an enlarged figure, otherwise goes from the capability up to its model, and on the home page
  // gives a sentence. "done" closes the banner if one is shown and otherwise says that nothing is
  // open.
  const std::vector<std::tuple<std::string, ScreenContext, std::string>> rows = {
      {"back", enlarged, "[close]"},
      {"close it", about, "[close]"},
      {"back", bench_screen(), "[open corvel]"},
      {"go back", bench_screen(), "[open corvel]"},
      {"back", home_screen(), "This is the home page already."},
      {"done", home_screen(), nothing},
      {"done", banner, "[close reading]"},
      {"close the banner", banner, "[close reading]"},
      {"close the banner", home_screen(), "no question's banner is on screen"},
  };
  for (const auto& [phrase, context, reply] : rows) EXPECT_EQ(reply_to(phrase, context), reply) << phrase;
}

}}  // namespace
}  // namespace telmor
