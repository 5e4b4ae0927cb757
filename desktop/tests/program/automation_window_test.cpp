// The real program driven as a controlling program drives it: scripts and control lines under
// Xvfb, their report lines, the state it describes, its screenshots and its exit codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/png_file.h"
#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

class AutomationWindow : public WindowRunTest {};

TEST_F(AutomationWindow, ScriptRunsReportEveryStepAndEndWithTheirOutcome) {
  // One run of the program: its arguments, the script file's text, the whole expected output and
  // the exit code.
  struct Row {
    std::vector<std::string> arguments;
    std::string script;
    std::string out;
    int exit_code;
  };
  // The output is compared whole, so these rows also pin that script reports carry no state. In
  // the second row compute fails as step 1, so home is not run, the done line names step 1 and the
  // exit code is 1.
  const std::vector<Row> rows = {
      {{"--script", "s.json"}, R"(["home"])", "{\"step\":1,\"action\":\"home\",\"ok\":true}\n{\"done\":true,\"step\":1,\"ok\":true}\n", 0},
      {{"--script", "s.json"},
       R"(["compute", "home"])",
       "{\"step\":1,\"action\":\"compute\",\"ok\":false,\"error\":\"no capability is open (open one first)\"}\n"
       "{\"done\":true,\"step\":1,\"ok\":false}\n",
       1},
  };
  for (const Row& row : rows) {
    // Each row has its own run, so nothing is left over from the row before.
    ProgramRun run;
    write_text(run.folder() / "s.json", row.script);
    std::vector<std::string> arguments = row.arguments;
    arguments.insert(arguments.end(), {"--renderer", "glow"});
    const Outcome outcome = run.run_in_window_system(arguments);
    EXPECT_EQ(outcome.out, row.out) << row.script;
    EXPECT_EQ(outcome.exit_code, row.exit_code) << row.script << outcome.err;
  }
}

TEST_F(AutomationWindow, ControlModeReportsBadLinesAndGoesOnWithoutADoneLine) {
  ProgramRun run;
  // The blank line gets neither a report nor a step number: four lines go in, three reports come
  // out, and {oops is step 2.
  const Outcome outcome = control_run(run, "home\n   \n{oops\nquit\n");
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 3u) << outcome.out;
  // Unlike a script's reports, those of control mode carry the state after the action. The keys
  // are compared in order.
  EXPECT_EQ(keys_of(reports[0]), (std::vector<std::string>{"step", "action", "ok", "state"}));
  EXPECT_EQ(text_of(reports[1]["step"]), "2");
  // A line that cannot be parsed is given back as its own action, so the controlling program can
  // tell which one failed.
  EXPECT_EQ(text_of(reports[1]["action"]), "{oops");
  EXPECT_EQ(text_of(reports[1]["error"]).rfind("not valid JSON: ", 0), 0u) << outcome.out;
  EXPECT_EQ(text_of(reports[2]["action"]), "quit");
  // The home view as the report describes it.
  const velk::Json& state = reports[0]["state"];
  // This is the full key list in its order, so a key added to the home state must be added here
  // too. model_page belongs to this view and is absent from an open capability's state below.
  EXPECT_EQ(keys_of(state), (std::vector<std::string>{"app", "window", "view", "model", "path", "search", "navigation",
                                                      "ask", "not_read", "model_page", "about", "idle", "rects", "scroll"}));
  EXPECT_EQ(text_of(state["view"]), "model");
  EXPECT_EQ(text_of(state["window"]["renderer"]), "OpenGL");
  // Window sizes are written as floating-point numbers, hence the ".0". No resize was sent, so
  // this is the width the window starts with.
  EXPECT_EQ(text_of(state["window"]["width"]), "1320.0");
}

TEST_F(AutomationWindow, StateFilesFollowAnEditThroughItsRecomputation) {
  ProgramRun run;
  // Each state is written after a wait for idle; without it the file could show the answer from
  // before the recomputation.
  const Outcome outcome =
      control_run(run, "open corvel/gravitational_pe\nwait idle\nstate a.json\nset h 10 m\nwait idle\nstate b.json\nquit\n",
                  {"--out", "out"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::string a_text = read_text(run.folder() / "out" / "a.json");
  // An empty text must stop the test here, since the substr below would start before its beginning
  // and throw.
  ASSERT_FALSE(a_text.empty());
  EXPECT_EQ(a_text.substr(a_text.size() - 2), "}\n");
  // The first 12 characters show the indent of two spaces, which is lost once the file is parsed.
  EXPECT_EQ(a_text.substr(0, 12), "{\n  \"app\": {");
  const velk::Json a = read_json(run.folder() / "out" / "a.json");
  const velk::Json b = read_json(run.folder() / "out" / "b.json");
  // An open capability replaces model_page with its own keys, from capability and reading to
  // enlarged.
  EXPECT_EQ(keys_of(a), (std::vector<std::string>{"app", "window", "view", "model", "capability", "path", "search",
                                                  "navigation", "ask", "not_read", "reading", "answer", "inputs",
                                                  "figures", "explanation", "enlarged", "about", "idle", "rects", "scroll"}));
  EXPECT_EQ(keys_of(a["capability"]), (std::vector<std::string>{"id", "name", "topic", "open", "purpose",
                                                                 "worked_example", "layout", "tab"}));
  EXPECT_EQ(text_of(a["capability"]["open"]), "corvel/gravitational_pe");
  EXPECT_EQ(text_of(a["answer"]["state"]), "answer");
  EXPECT_EQ(text_of(a["answer"]["values"][0]["value"]), "98");
  EXPECT_EQ(text_of(a["answer"]["worked_example"]), "true");
  // Setting h to 10 m doubles the answer from 98 to 196, so a stale answer would show. With an
  // input changed, the answer no longer counts as the worked example.
  EXPECT_EQ(text_of(b["answer"]["values"][0]["value"]), "196");
  EXPECT_EQ(text_of(b["answer"]["worked_example"]), "false");
  EXPECT_EQ(text_of(b["idle"]), "true");
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  // Seven commands give seven reports; report 2 belongs to the first state command, and its file
  // name includes the folder given with --out.
  ASSERT_EQ(reports.size(), 7u);
  EXPECT_EQ(text_of(reports[2]["file"]), "out/a.json");
}

TEST_F(AutomationWindow, ActionsAnswerWithTheirRepliesAndErrors) {
  ProgramRun run;
  // Report i answers command i, counted from 0. The failing commands among them do not end the
  // run, so later ones still find the state the earlier ones left.
  const Outcome outcome = control_run(run,
                                      "open  CORVEL \n"
                                      "open corvel/no_such\n"
                                      "open physics\n"
                                      "search kinetic energy\n"
                                      "choose 1\n"
                                      "scroll home top\n"
                                      "close\n"
                                      "wait idle\n"
                                      "copy answer\n"
                                      "theme light\n"
                                      "quit\n");
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 11u) << outcome.out;
  const auto error = [&](std::size_t i) { return text_of(reports[i]["error"]); };
  // Doubled spaces, a trailing space and capitals do not matter in a model's name.
  EXPECT_EQ(text_of(reports[0]["ok"]), "true");
  EXPECT_EQ(text_of(reports[0]["state"]["view"]), "model");
  EXPECT_EQ(error(1), "no capability \"no_such\" in Corvel");
  EXPECT_EQ(error(2), "no model \"physics\" in this app");
  // The number of results is left open, so new capabilities do not break the test; the first
  // result must be the selected one.
  EXPECT_NE(text_of(reports[3]["results"]), "0");
  EXPECT_EQ(text_of(reports[3]["state"]["search"]["results"][0]["selected"]), "true");
  // choose counts from 1, so it opens that first result.
  EXPECT_EQ(text_of(reports[4]["state"]["capability"]["open"]), "corvel/kinetic_energy");
  // With a capability open the home view is gone, so its region cannot be scrolled.
  EXPECT_EQ(error(5), "the home region is not on screen");
  EXPECT_EQ(error(6), "nothing to close (no enlarged figure, no About box)");
  const std::string copied = text_of(reports[8]["copied"]);
  EXPECT_FALSE(copied.empty()) << outcome.out;
  // The copied text is compared with the state in the same report, digits, a space and the unit,
  // so the worked example's figures are not fixed here.
  EXPECT_EQ(copied, text_of(reports[8]["state"]["answer"]["values"][0]["digits"]) + " " +
                        text_of(reports[8]["state"]["answer"]["values"][0]["unit"]));
  EXPECT_EQ(text_of(reports[9]["state"]["window"]["theme"]), "light");
}

TEST_F(AutomationWindow, ScreenshotOfARegionIsItsRectangleAndResizeReportsTheSize) {
  ProgramRun run;
  const Outcome outcome =
      control_run(run, "resize 1000x700\nstate\nscreenshot b.png top_bar\nscreenshot c.png nowhere\nquit\n", {"--out", "o"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 5u) << outcome.out;
  EXPECT_EQ(text_of(reports[0]["width"]), "1000.0");
  EXPECT_EQ(text_of(reports[0]["height"]), "700.0");
  // A resize carried out as asked has no note; find gives a null pointer for a missing key.
  EXPECT_EQ(reports[0].find("note"), nullptr);
  // The rectangle is x, y, width and height, so entries 2 and 3 are compared with the picture's
  // size.
  const velk::Json& rect = reports[1]["state"]["rects"]["top_bar"];
  ASSERT_EQ(rect.size(), 4u) << outcome.out;
  EXPECT_EQ(text_of(rect[2]), "1000.0");
  EXPECT_EQ(text_of(reports[2]["file"]), "o/b.png");
  EXPECT_EQ(text_of(reports[2]["width"]), "1000");
  // The report gives the picture's height as a whole number and the rectangle's as a
  // floating-point one. Adding ".0" makes the texts comparable as long as the bar is a whole
  // number of pixels high.
  EXPECT_EQ(text_of(reports[2]["height"]) + ".0", text_of(rect[3]));
  // The size is also read from the PNG file itself, so the report alone is not enough to pass.
  EXPECT_EQ(png_size(run.folder() / "o" / "b.png"), std::make_pair(1000u, static_cast<std::uint32_t>(rect[3].as_double())));
  // The message goes on with the names of the regions on screen, which depend on the view; only
  // its start and one known name are checked.
  EXPECT_EQ(text_of(reports[3]["error"]).rfind("no region \"nowhere\" on screen: give x,y,w,h in pixels or one of ", 0), 0u);
  EXPECT_NE(text_of(reports[3]["error"]).find("top_bar"), std::string::npos);
}

}}  // namespace
}  // namespace shell_test
