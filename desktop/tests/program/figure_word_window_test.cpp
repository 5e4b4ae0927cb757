// A figure command after a first word that nothing reads, in the real program under Xvfb: the
// step fails naming that word, no figure is enlarged or stepped, and the same command with a
// word that is read still acts; checked through the step reports, the state and screenshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

class FigureWordWindow : public WindowRunTest {};

// A phrase on the thin lens page and the figure enlarged after it; null for none.
struct Case {
  const char* phrase;
  const char* not_understood;  // the word named; null when the phrase acts
  const char* enlarged;
};
constexpr Case kCases[] = {
    {"frobnicate the second figure", "frobnicate", "null"},
    {"frobnicate figure 3", "frobnicate", "null"},
    {"frobnicate the next figure", "frobnicate", "null"},
    {"enlarge the second figure", nullptr, "2"},
};

std::string shot(std::size_t row) { return "after-" + std::to_string(row) + ".png"; }

// Per case: the phrase, the state after it, a screenshot, and the enlarged figure closed again.
std::string lines_of() {
  std::string lines = "state\n";
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    lines += std::string("do ") + kCases[i].phrase + "\nwait idle\nstate\nscreenshot " + shot(i) + "\n";
    if (kCases[i].not_understood == nullptr) lines += "close\n";
  }
  return lines + "quit\n";
}

const velk::Json* report_of(const std::vector<velk::Json>& reports, const std::string& action) {
  for (const velk::Json& report : reports) {
    if (text_of(report["action"]) == action) return &report;
  }
  return nullptr;
}

// The states of the "state" steps, in the order they ran.
std::vector<velk::Json> states_of(const std::vector<velk::Json>& reports) {
  std::vector<velk::Json> states;
  for (const velk::Json& report : reports) {
    if (text_of(report["action"]) == "state") states.push_back(report["state"]);
  }
  return states;
}

TEST_F(FigureWordWindow, AFigureCommandAfterAWordNothingReadsChangesNothing) {
  ProgramRun run;
  const Outcome outcome = control_run(run, lines_of(), {"--open", "corvel/thin_lens", "--size", "1320x860", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_FALSE(reports.empty()) << outcome.out;
  const std::vector<velk::Json> states = states_of(reports);
  ASSERT_EQ(states.size(), std::size(kCases) + 1) << outcome.out;
  ASSERT_GE(states[0]["figures"]["count"].as_double(), 3.0) << outcome.out;
  const std::string current = text_of(states[0]["figures"]["current"]);

  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    const velk::Json* step = report_of(reports, std::string("do ") + c.phrase);
    ASSERT_NE(step, nullptr) << c.phrase << "\n" << outcome.out;
    if (c.not_understood != nullptr) {
      EXPECT_EQ(text_of((*step)["ok"]), "false") << c.phrase;
      const std::string named = std::string("Not understood: \"") + c.not_understood + "\" in \"" + c.phrase +
                                "\". Nothing was changed. It understands:";
      EXPECT_EQ(text_of((*step)["error"]).rfind(named, 0), 0u) << text_of((*step)["error"]);
    } else {
      EXPECT_EQ(text_of((*step)["ok"]), "true") << c.phrase << ": " << velk::write_json(*step);
    }
    const velk::Json& state = states[i + 1];
    EXPECT_EQ(text_of(state["capability"]["open"]), "corvel/thin_lens") << c.phrase;
    const velk::Json& enlarged = state["enlarged"];
    EXPECT_EQ(enlarged.is_null() ? "null" : text_of(enlarged["index"]), c.enlarged) << c.phrase;
    EXPECT_EQ(text_of(state["figures"]["current"]), current) << c.phrase << ": no figure was stepped";
    EXPECT_TRUE(fs::exists(run.folder() / "o" / shot(i))) << c.phrase;
  }
}

}}  // namespace
}  // namespace shell_test
