// Phrases in the real program under Xvfb: "--do" with and without "--plan", and the "plan" and
// "do" steps of a script, on this model's pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "intent/help.h"
#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

class IntentWindow : public WindowRunTest {};

const std::string kQuestion = "A 3 kg ball moves at 4 m/s. What is its kinetic energy?";

Outcome phrase_run(ProgramRun& run, std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--renderer", "glow"});
  return run.run_in_window_system(arguments);
}

TEST_F(IntentWindow, PlanPrintsTheStepsWithoutRunningThem) {
  ProgramRun run;
  const Outcome outcome = phrase_run(run, {"--do", kQuestion, "--plan", "--screenshot", "shot.png"});
  EXPECT_EQ(outcome.out, "{\"step\":1,\"action\":\"plan " + kQuestion + "\",\"ok\":true,\"plan\":[\"ask " + kQuestion +
                             "\"],\"runs\":false}\n{\"done\":true,\"step\":1,\"ok\":true}\n");
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_FALSE(fs::exists(run.folder() / "shot.png"));
}

TEST_F(IntentWindow, DoRunsThePlanAsTheNextSteps) {
  ProgramRun run;
  const Outcome outcome = phrase_run(run, {"--do", kQuestion});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 3u) << outcome.out;
  EXPECT_EQ(keys_of(reports[0]), (std::vector<std::string>{"step", "action", "ok", "plan", "runs"}));
  EXPECT_EQ(text_of(reports[0]["runs"]), "true");
  EXPECT_EQ(text_of(reports[1]["step"]), "2");
  EXPECT_EQ(text_of(reports[1]["action"]), "ask " + kQuestion);
  EXPECT_EQ(text_of(reports[1]["ok"]), "true");
  EXPECT_EQ(text_of(reports[2]["done"]), "true");
}

TEST_F(IntentWindow, APhraseNothingReadsFailsTheRunWithTheHelpText) {
  ProgramRun run;
  const Outcome outcome = phrase_run(run, {"--do", "please"});
  EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 2u) << outcome.out;
  EXPECT_EQ(text_of(reports[0]["action"]), "do please");
  EXPECT_EQ(text_of(reports[0]["ok"]), "false");
  EXPECT_EQ(text_of(reports[0]["error"]), "Not understood: \"please\". " + std::string(telmor::help_text()));
  EXPECT_EQ(text_of(reports[1]["ok"]), "false");
}

TEST_F(IntentWindow, ScriptStepsPlanAndDoAndTheAnswerShows) {
  ProgramRun run;
  write_text(run.folder() / "s.json",
             "[\"plan " + kQuestion + "\", \"do " + kQuestion + "\", \"wait idle\", \"state\"]");
  const Outcome outcome = phrase_run(run, {"--script", "s.json"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 6u) << outcome.out;
  EXPECT_EQ(text_of(reports[0]["plan"]), text_of(reports[1]["plan"]));
  EXPECT_EQ(text_of(reports[0]["runs"]), "false");
  EXPECT_EQ(text_of(reports[1]["runs"]), "true");
  EXPECT_EQ(text_of(reports[2]["action"]), "ask " + kQuestion);
  EXPECT_EQ(text_of(reports[3]["action"]), "wait idle");
  const velk::Json& values = reports[4]["state"]["answer"]["values"];
  std::string shown;
  for (const velk::Json& value : values.as_array()) shown += text_of(value["value"]) + " " + text_of(value["unit"]) + ";";
  EXPECT_NE(shown.find("24 J;"), std::string::npos) << outcome.out;
}


TEST_F(IntentWindow, ACommandIsPlannedAgainstTheOpenPage) {
  ProgramRun run;
  const Outcome outcome =
      phrase_run(run, {"--open", "corvel/gravitational_pe", "--do", "set the mass to 3 kg", "--plan"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 2u) << outcome.out;
  EXPECT_EQ(text_of(reports[0]["plan"]), "[\"set m 3 kg\"]");
  EXPECT_EQ(text_of(reports[0]["runs"]), "false");
}

TEST_F(IntentWindow, APhraseChangesTheInputsAndAnswersAboutTheScreen) {
  ProgramRun run;
  write_text(run.folder() / "s.json", R"(["do set h to 7 and then double it", "wait idle", "state",
    "plan what is m", "do take a screenshot", "plan take a screenshot as ../x.png"])");
  const Outcome outcome = phrase_run(run, {"--open", "corvel/gravitational_pe", "--script", "s.json", "--out", "out"});
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 10u) << outcome.out;
  EXPECT_EQ(text_of(reports[0]["plan"]), "[\"set h 7 m\",\"set h 14 m\"]");
  std::string h;
  for (const velk::Json& field : reports[4]["state"]["inputs"]["fields"].as_array()) {
    if (text_of(field["symbol"]) == "h") h = text_of(field["value"]) + " " + text_of(field["unit"]);
  }
  EXPECT_EQ(h, "14 m") << outcome.out;
  EXPECT_EQ(text_of(reports[5]["say"]), "m (mass) is set to 2 kg.");
  EXPECT_EQ(text_of(reports[7]["action"]), "screenshot screenshot.png");
  EXPECT_EQ(text_of(reports[8]["ok"]), "false");
  EXPECT_NE(text_of(reports[8]["error"]).find("saved by its bare name in the output folder"), std::string::npos);
  EXPECT_FALSE(fs::exists(run.folder() / "x.png"));
  EXPECT_TRUE(fs::exists(run.folder() / "out" / "screenshot.png")) << outcome.out;
  EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
}

TEST_F(IntentWindow, OrdinalsAndSpokenNumbersArePlannedAsMeant) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> rows = {
      {{"--open", "corvel/thin_lens", "--do", "enlarge the 2nd figure", "--plan"}, "[\"enlarge 2\"]"},
      {{"--open", "corvel/ohm", "--do", "set the resistance to two hundred and twenty ohms", "--plan"},
       "[\"set R 220 ohm\"]"},
  };
  for (const auto& [arguments, plan] : rows) {
    ProgramRun run;
    const Outcome outcome = phrase_run(run, arguments);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    const std::vector<velk::Json> reports = reports_of(outcome.out);
    ASSERT_EQ(reports.size(), 2u) << outcome.out;
    EXPECT_EQ(text_of(reports[0]["plan"]), plan) << outcome.out;
  }
}

TEST_F(IntentWindow, AnInputNamedAAndAPictureOfTheFigureThePhraseEnlarged) {
  ProgramRun run;
  write_text(run.folder() / "s.json", R"(["do enlarge figure 1 and take a screenshot of the enlarged figure",
    "open corvel/newton_second", "wait idle", "do set a to 5 m/s^2", "wait idle", "state"])");
  const Outcome outcome = phrase_run(run, {"--open", "corvel/thin_lens", "--script", "s.json", "--out", "out"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err << outcome.out;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_FALSE(reports.empty()) << outcome.out;
  EXPECT_EQ(text_of(reports[0]["plan"]), "[\"enlarge 1\",\"screenshot screenshot-enlarged.png enlarged\"]");
  EXPECT_TRUE(fs::exists(run.folder() / "out" / "screenshot-enlarged.png")) << outcome.out;
  std::string a;
  for (const velk::Json& report : reports) {
    if (!report["state"].is_object()) continue;
    for (const velk::Json& field : report["state"]["inputs"]["fields"].as_array()) {
      if (text_of(field["symbol"]) == "a") a = text_of(field["value"]) + " " + text_of(field["unit"]);
    }
  }
  EXPECT_EQ(a, "5 m/s^2") << outcome.out;
}

}}  // namespace
}  // namespace shell_test
