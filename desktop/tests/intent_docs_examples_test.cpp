// Every phrase that docs/DESKTOP_AUTOMATION.md gives as an example, read exactly as written on
// the page that the docs name for it, and the plan or sentence it gives there. A phrase added to
// the docs without a row here, or a row whose phrase left the docs, fails the test.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "intent/help.h"
#include "intent/predict.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::capability_screen;
using intent_test::reply_to;

// One row of the table. The same phrase may stand in several rows with different pages or setups,
// because the check against the docs compares phrases only.
struct Example {
  std::string page;  // the capability the docs name
  // Must match the code span in the docs character for character, once its line breaks and runs of
  // blanks are folded to single blanks. Case and punctuation count.
  std::string phrase;
  // The planned actions stand in brackets, separated by commas, and any sentence said to the user
  // follows them. Empty brackets mean that the phrase is answered without an action, and a reply
  // with no brackets is a refusal or a question back, as when two figures fit "the ray diagram".
  std::string reply;
  // Empty for rows that need only the page. It has to be tested before the call, since calling an
  // empty std::function throws.
  std::function<void(ScreenContext&)> setup = {};
};

// What the docs say must be on screen besides the page.
void searched(ScreenContext& c) { predict_action(c, Search{"pendulum"}); }
// Puts two alternative readings on offer and marks the reading as shown, the state in which "the
// other reading" has something to choose.
void other_readings(ScreenContext& c) {
  c.other_readings = {"Momentum", "Impulse"};
  c.reading_shown = true;
}
// The names run from the outermost level inwards, and the reply to "where am i" joins them with a
// slash in that order.
void energy_path(ScreenContext& c) { c.path_names = {"Energy", "Gravitational potential energy"}; }
// With a figure enlarged, both "close" and "zoom out" close it.
void enlarged(ScreenContext& c) { c.enlarged_figure = 1; }
// Gives the page a finished answer of one value, K = 9 J. Questions about the answer read their
// sentence from these fields, and copying the answer needs one to be there.
void answered(ScreenContext& c) {
  c.answer_state = "answer";
  c.answer_values = {{"K", "kinetic energy", "9", "J"}};
}

// Kept as one constant because the row uses it twice, as the phrase and inside the expected ask
// action, which must repeat the user's words unchanged.
const std::string kQuestion = "A 3 kg ball moves at 4 m/s. What is its kinetic energy?";

// The table is built at the first call and shared by both tests. Expected values follow from the
// page's own inputs: on gravitational_pe m starts at 2 kg and h at 5 m, so 10% more mass is 2.2 kg
// and 50 cm more height is 5.5 m, given in the unit of the input. In a phrase of several commands
// each one sees the effect of those before it, so setting h to 7 and doubling it plans 7 m and
// then 14 m. A change to the default inputs of a page changes these rows too.
const std::vector<Example>& examples() {
  static const std::vector<Example> rows = {
      // Several commands.
      {"gravitational_pe", "search for optics and choose the second", "[search optics, choose 2]"},
      {"gravitational_pe", "set h to 7 and then double it", "[set h 7 m, set h 14 m]"},
      // Inputs.
      {"gravitational_pe", "set the mass to 3 kg", "[set m 3 kg]"},
      {"gravitational_pe", "put 5 kg for m", "[set m 5 kg]"},
      {"gravitational_pe", "m = 4", "[set m 4 kg]"},
      {"gravitational_pe", "set h to two hundred and twenty", "[set h 220 m]"},
      {"newton_second", "set a to 3", "[set a 3 m/s^2]"},
      {"gravitational_pe", "double the height", "[set h 10 m]"},
      {"gravitational_pe", "halve the mass", "[set m 1 kg]"},
      {"gravitational_pe", "triple g", "[set g 29.4 m/s^2]"},
      {"gravitational_pe", "increase m by 10%", "[set m 2.2 kg]"},
      {"gravitational_pe", "increase h by 50 cm", "[set h 5.5 m]"},
      {"gravitational_pe", "take 2 from h", "[set h 3 m]"},
      {"gravitational_pe", "make m a bit bigger", "[set m 2.2 kg]"},
      {"gravitational_pe", "increase m a lot", "[set m 20 kg]"},
      {"kinetic_energy", "make the mass twice as big", "[set m 6 kg]"},
      {"pendulum_period", "make the pendulum 50 cm longer", "[set Lp 2.5 m]"},
      {"thin_lens", "set do to 40 cm", "[set d_o 40 cm]"},
      {"heat", "set the temperature rise to 15 degrees", "[set dT 15 °C]"},
      // Slips and words not read.
      {"gravitational_pe", "set teh mass to 4 kg", "[set m 4 kg] Read \"teh\" as \"the\"."},
      {"thin_lens", "enlage the second figure", "[enlarge 2] Read \"enlage\" as \"enlarge\"."},
      {"thin_lens", "frobnicate the second figure",
       "Not understood: \"frobnicate\" in \"frobnicate the second figure\". Nothing was changed. " +
           std::string(help_text())},
      // Questions about the screen.
      {"gravitational_pe", "where am i", "[] On screen: Energy / Gravitational potential energy.", energy_path},
      {"gravitational_pe", "what is the theme", "[] The dark theme."},
      {"gravitational_pe", "what is m", "[] m (mass) is set to 2 kg."},
      {"kinetic_energy", "what is the answer", "[] Kinetic energy K is 9 J.", answered},
      {"kinetic_energy", "how big is the kinetic energy", "[] Kinetic energy K is 9 J.", answered},
      // Pages.
      {"thin_lens", "open kinetic energy", "[open corvel/kinetic_energy]"},
      {"thin_lens", "go to the thin lens", "[open corvel/thin_lens]"},
      {"thin_lens", "go to ohm's law", "[open corvel/ohm]"},
      {"thin_lens", "open corvel", "[open corvel]"},
      {"thin_lens", "back", "[open corvel]"},
      {"pendulum_period", "go back to the lens page", "[open corvel/thin_lens]"},
      {"thin_lens", "go home", "[home]"},
      {"thin_lens", "search for pendulum", "[search pendulum]"},
      {"thin_lens", "choose the second result", "[choose 2]", searched},
      {"thin_lens", "pick the 2nd one", "[choose 2]", searched},
      {"thin_lens", "choose 1", "[choose 1]", searched},
      {"thin_lens", "the other reading", "[reading 1]", other_readings},
      // The page and the window.
      {"thin_lens", "compute", "[compute]"},
      {"thin_lens", "reset", "[reset]"},
      {"thin_lens", "reset the page", "[reset]"},
      {"thin_lens", "show the inputs", "[tab inputs]"},
      {"thin_lens", "why", "[tab explanation]"},
      {"thin_lens", "next figure", "[next figure]"},
      {"thin_lens", "show figure 2", "[enlarge 2]"},
      {"thin_lens", "show the 3rd figure", "[enlarge 3]"},
      {"thin_lens", "enlarge the ray diagram of the thin lens", "[enlarge 1]"},
      {"thin_lens", "enlarge the ray diagram",
       "2 figures fit: Ray diagram of a thin lens; Ray diagram of a diverging lens"},
      {"thin_lens", "show all graphs", "[tab figures]"},
      {"thin_lens", "solve for d_o", "[find d_o]"},
      {"thin_lens", "solve for d_i", "[] d_i (image distance) is already the quantity solved for."},
      {"thin_lens", "scroll up", "[scroll inputs -300]"},
      {"thin_lens", "scroll to the top of the explanation", "[scroll explanation top]"},
      {"thin_lens", "resize the window to 1600 by 1000", "[resize 1600x1000]"},
      {"thin_lens", "wait 2 seconds", "[wait 2000]"},
      {"thin_lens", "wait until done", "[wait idle]"},
      {"thin_lens", "dark mode", "[theme dark]"},
      {"thin_lens", "leave dark mode", "[theme light]"},
      {"thin_lens", "hide the sidebar", "[nav hide]"},
      {"thin_lens", "show the about box", "[about]"},
      {"thin_lens", "which version is this", "[] This is TELMOR 1.5.0."},
      {"thin_lens", "quit", "[quit]"},
      {"thin_lens", "close", "[close]", enlarged},
      {"thin_lens", "zoom out", "[close]", enlarged},
      {"thin_lens", "copy the answer", "[copy answer]", answered},
      {"ohm", "show the graph of current against resistance", "[enlarge 3]"},
      {"ohm", "show the graph of current as resistance changes", "[enlarge 3]"},
      {"ohm", "show the graph of current versus R", "[enlarge 3]"},
      // Screenshots.
      {"thin_lens", "take a screenshot", "[screenshot screenshot.png]"},
      {"thin_lens", "screenshot of the answer", "[screenshot screenshot-answer.png answer]"},
      {"thin_lens", "screenshot of figure 2 as fig.png", "[screenshot fig.png figure:2]"},
      {"thin_lens", "enlarge figure 1 and take a screenshot of the enlarged figure",
       "[enlarge 1, screenshot screenshot-enlarged.png enlarged]"},
      // Anything else.
      {"thin_lens", kQuestion, "[ask " + kQuestion + "]"},
      {"thin_lens", "help", "[] " + std::string(help_text())},
  };
  return rows;
}

// Code in the docs' text that is no phrase: separators, words and fragments the text talks
// about, pages, replies and file names.
const std::set<std::string> kNoPhrase = {
    "--do", "do", "intent", "plan", ",", ";", "and", "then", "after that", "two hundred and twenty",
    "[\"set h 7 m\", \"set h 14 m\"]", "please", "can you", "thanks", "it", "5k", "2M", "a", "x", "to",
    "=", "by", "\"say\"", "m (mass) is set to 2 kg.", "say \"choose 1\"", "screenshot.png",
    "screenshot-answer.png", "--out", "/", "\\", "..", ":", "~", "ask", "Not understood: \"…\"",
    "open", "corvel/gravitational_pe", "corvel/newton_second", "corvel/kinetic_energy", "corvel/thin_lens",
    "corvel/pendulum_period", "corvel/heat", "_", "set dT 15 °C", "set m 4 kg",
    "corvel/ohm", "no figure plots … against …; the figures are: …"};

// The code spans of the Phrases section, blanks and line breaks inside one read as one blank.
std::vector<std::string> docs_code_spans() {
  // The path is built from the source directory that the build defines, so the test reads the docs
  // in the source tree whatever directory it is run from.
  std::ifstream file(std::string(CORVEL_SOURCE_DIR) + "/docs/DESKTOP_AUTOMATION.md");
  std::stringstream whole;
  whole << file.rdbuf();
  const std::string text = whole.str();
  // The heading must stand in the docs exactly like this, with a line break on both sides. If it
  // is renamed or the file cannot be read, begin is npos and substr below throws, so the test
  // fails instead of passing on an empty list of examples.
  const std::size_t begin = text.find("\n## Phrases\n");
  // The search starts one character further on so that it does not find the Phrases heading
  // itself. Deeper headings with three hash signs do not match and stay inside the section. If no
  // heading follows, end is npos and substr runs to the end of the text.
  const std::size_t end = text.find("\n## ", begin + 1);
  std::string section = text.substr(begin, end - begin);
  // Fenced examples are command lines, checked by the window tests.
  for (std::size_t fence; (fence = section.find("```")) != std::string::npos;) {
    // Fenced blocks have to go before the inline spans are read, since their backticks would
    // otherwise be paired with those of the text and shift every span after them. The search
    // starts behind the three opening backticks so that they are not taken for the closing ones.
    const std::size_t close = section.find("```", fence + 3);
    // The length covers both fences: with the opening one at 10 and the closing one at 40, 33
    // characters go, from 10 to 42. The loop then searches again from the start until no fence is
    // left.
    section.erase(fence, close + 3 - fence);
  }
  std::vector<std::string> spans;
  for (std::size_t open = section.find('`'); open != std::string::npos; open = section.find('`', open + 1)) {
    const std::size_t close = section.find('`', open + 1);
    std::string span;
    for (std::size_t i = open + 1; i < close; ++i) {
      // A phrase may be wrapped over two lines in the docs, so a line break counts as a blank.
      const bool blank = section[i] == ' ' || section[i] == '\n';
      if (!blank) {
        span += section[i];
      } else if (!span.empty() && span.back() != ' ') {
        // A blank is added only after a character that is not one, so leading blanks vanish and a
        // run becomes one: "set h", a line break, two blanks and "to 7" read as "set h to 7".
        span += ' ';
      }
    }
    spans.push_back(span);
    // Moves on to the closing backtick, so that the loop's next search starts behind it and finds
    // the opening one of the next span.
    open = close;
  }
  return spans;
}

// Compares the two sets of phrases in both directions and reads none of them as a command. Each
// mismatch is reported by its text without stopping, so one run lists every phrase that needs
// attention.
TEST(IntentDocsExamples, EveryExampleOfTheDocsHasItsRow) {
  std::set<std::string> rows;
  for (const Example& example : examples()) rows.insert(example.phrase);
  std::set<std::string> documented;
  for (const std::string& span : docs_code_spans()) {
    // Words in kNoPhrase are left out before they are recorded as documented. A phrase therefore
    // cannot be in that set and in the table at once, or the second loop would report its row as
    // gone from the docs. A new code span that is not a phrase belongs in the set.
    if (kNoPhrase.count(span) != 0) continue;
    documented.insert(span);
    EXPECT_EQ(rows.count(span), 1u) << "no row for the docs' example \"" << span << "\"";
  }
  // The other direction finds rows whose phrase was reworded or removed in the docs.
  for (const std::string& phrase : rows) {
    EXPECT_EQ(documented.count(phrase), 1u) << "the docs no longer give \"" << phrase << "\"";
  }
}

TEST(IntentDocsExamples, EveryExampleGivesItsPlanOnItsPage) {
  for (const Example& example : examples()) {
    // Each row gets a fresh screen, so nothing that one row's setup or page leaves behind can
    // change the reply of the next.
    ScreenContext context = capability_screen(example.page);
    // The figures that the worked example's answer shows.
    context.answer_stale = true;
    open_model_page(context);
    // The setup runs after the page is opened, so what it puts on the screen is in place when the
    // phrase is read.
    if (example.setup) example.setup(context);
    // The whole reply is compared, including any sentence after the plan, so a change of wording
    // in the help text or in a refusal counts as well. The phrase and page are printed because
    // many rows share this one check.
    EXPECT_EQ(reply_to(example.phrase, context), example.reply) << example.phrase << " on " << example.page;
  }
}

}}  // namespace
}  // namespace telmor
