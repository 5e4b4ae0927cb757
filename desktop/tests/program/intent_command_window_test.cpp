// Phrases that begin as commands in the real program under Xvfb: a slip of one letter is read and
// said, several values and a compute in one phrase all run, what is not read is named while the
// page stays with its values, and degrees on a temperature, a symbol without its underscore, a
// comparative, back to a page and reset the page do what they say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

// Drives the program through scripts of command lines and checks the reports it prints. Each test
// hands its page and script to run_lines, which returns the parsed reports; report_of then picks
// one by its exact action text, and inputs_of and answer_of flatten its state into short strings
// to compare. A phrase sent with "do" is reported with its plan or error, and the steps it planned
// have reports of their own, so a test looks up both. The reports vector must outlive the lookups,
// which are references into it.
class IntentCommandWindow : public WindowRunTest {};

// The report of the step with that action; a null report when no step had it.
const velk::Json& report_of(const std::vector<velk::Json>& reports, const std::string& action) {
  // Static because the function returns a reference: a local null would be gone by the time the
  // caller read it.
  static const velk::Json kNone;
  // The first match wins, so an action that occurs several times, such as "wait idle", can't be
  // told apart here. That is why each script has at most one "state" line.
  for (const velk::Json& report : reports) {
    if (text_of(report["action"]) == action) return report;
  }
  // Records a failure without ending the test, so the caller goes on with the null report and its
  // later checks may fail too.
  ADD_FAILURE() << "no step " << action;
  return kNone;
}

// "m 2 kg; v 8 m/s" from the inputs of a state report.
std::string inputs_of(const velk::Json& state) {
  std::string shown;
  // Fields are joined in the order the state lists them, so comparing the whole string also checks
  // that order.
  for (const velk::Json& field : state["inputs"]["fields"].as_array()) {
    if (!shown.empty()) shown += "; ";
    shown += text_of(field["symbol"]) + " " + text_of(field["value"]) + " " + text_of(field["unit"]);
  }
  return shown;
}

// The first value of the answer with its unit, such as "64 J", or "" when the state has no values;
// further values are ignored.
std::string answer_of(const velk::Json& state) {
  const velk::Json& values = state["answer"]["values"];
  if (!values.is_array() || values.size() == 0) return "";
  return text_of(values[0]["value"]) + " " + text_of(values[0]["unit"]);
}

// The exit code is expected to be 0 even for scripts with a refused phrase, so a refusal shows
// only in its step's report. The check is an EXPECT because gtest's ASSERT macros can't be used in
// a function that returns a value.
std::vector<velk::Json> run_lines(ProgramRun& run, const std::string& page, const std::string& lines) {
  const Outcome outcome = control_run(run, lines, {"--open", page, "--size", "1320x860", "--out", "o"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  return reports_of(outcome.out);
}

// The order of the script matters: the misspelt "mas" comes after m and v were set to 2 and 8, so
// the final state can show that those values survived.
TEST_F(IntentCommandWindow, ASlipIsReadAndWhatIsNotReadLeavesThePageAsItIs) {
  ProgramRun run;
  const std::vector<velk::Json> reports = run_lines(run, "corvel/kinetic_energy",
                                                    "do set teh mass to 4 kg\n"
                                                    "wait idle\n"
                                                    "do set m to 2 kg, v to 8 m/s and compute\n"
                                                    "wait idle\n"
                                                    "do set the mas to 4 kg\n"
                                                    "state\n"
                                                    "screenshot stays.png\n"
                                                    "quit\n");
  const velk::Json& slip = report_of(reports, "do set teh mass to 4 kg");
  EXPECT_EQ(text_of(slip["plan"]), "[\"set m 4 kg\"]");
  EXPECT_EQ(text_of(slip["say"]), "Read \"teh\" as \"the\".");
  // Only the mass was set; 4 m/s is the speed the page already had.
  EXPECT_EQ(inputs_of(report_of(reports, "set m 4 kg")["state"]), "m 4 kg; v 4 m/s");

  const velk::Json& both = report_of(reports, "do set m to 2 kg, v to 8 m/s and compute");
  EXPECT_EQ(text_of(both["plan"]), "[\"set m 2 kg\",\"set v 8 m/s\",\"compute\"]");
  EXPECT_EQ(text_of(report_of(reports, "compute")["ok"]), "true");

  const velk::Json& unread = report_of(reports, "do set the mas to 4 kg");
  EXPECT_EQ(text_of(unread["ok"]), "false");
  const std::string named = "Not understood: \"mas\" in \"set the mas to 4 kg\". Nothing was changed.";
  // rfind from position 0 gives 0 only when the error starts with this text, so whatever follows
  // it is left open.
  EXPECT_EQ(text_of(unread["error"]).rfind(named, 0), 0u) << text_of(unread["error"]);
  const velk::Json& state = report_of(reports, "state")["state"];
  EXPECT_EQ(text_of(state["capability"]["open"]), "corvel/kinetic_energy") << "the page stays";
  EXPECT_FALSE(state["reading"].is_object()) << "no question was asked";
  EXPECT_EQ(inputs_of(state), "m 2 kg; v 8 m/s");
  // Half of 2 kg times 8 squared is 64 J; had the refused 4 kg been applied, a new answer would be
  // 128 J.
  EXPECT_EQ(answer_of(state), "64 J");
  EXPECT_TRUE(fs::exists(run.folder() / "o" / "stays.png"));
}

// The state and the picture are taken before "close", while the second figure is still enlarged.
TEST_F(IntentCommandWindow, ThePagesInputsFiguresAndNavigationFollowThePhrases) {
  ProgramRun run;
  const std::vector<velk::Json> reports = run_lines(run, "corvel/thin_lens",
                                                    "do set do to 40 cm\n"
                                                    "wait idle\n"
                                                    "do enlage the second figure\n"
                                                    "wait idle\n"
                                                    "state\n"
                                                    "screenshot enlarged.png\n"
                                                    "close\n"
                                                    "do reset the page\n"
                                                    "wait idle\n"
                                                    "open corvel/pendulum_period\n"
                                                    "do make the pendulum 50 cm longer\n"
                                                    "wait idle\n"
                                                    "do go back to the lens page\n"
                                                    "wait idle\n"
                                                    "quit\n");
  EXPECT_EQ(inputs_of(report_of(reports, "set d_o 40 cm")["state"]), "d_o 40 cm; f 10 cm");
  const velk::Json& enlarge = report_of(reports, "do enlage the second figure");
  EXPECT_EQ(text_of(enlarge["say"]), "Read \"enlage\" as \"enlarge\".");
  EXPECT_EQ(text_of(report_of(reports, "state")["state"]["enlarged"]["index"]), "2");
  const telmor::FrameImage enlarged = image_of(run.folder() / "o" / "enlarged.png");
  // The picture names no figure, and its size is the 1320x860 that run_lines passes as the window
  // size.
  EXPECT_EQ(enlarged.width, 1320);
  EXPECT_EQ(enlarged.height, 860);
  // 30 cm is the distance the page has after a reset, in place of the 40 cm set by the first
  // phrase.
  EXPECT_EQ(inputs_of(report_of(reports, "reset")["state"]), "d_o 30 cm; f 10 cm");
  // The planned step holds the finished sum, not the difference: 2.5 m for "50 cm longer" means
  // the length stood at 2 m.
  const velk::Json& longer = report_of(reports, "set Lp 2.5 m")["state"];
  EXPECT_EQ(text_of(longer["capability"]["open"]), "corvel/pendulum_period");
  EXPECT_EQ(inputs_of(longer).rfind("Lp 2.5 m", 0), 0u) << inputs_of(longer);
  // The page given by --open is an argument and not a script line, so this report can only come
  // from the "go back" phrase.
  EXPECT_EQ(text_of(report_of(reports, "open corvel/thin_lens")["state"]["capability"]["open"]), "corvel/thin_lens");
}

TEST_F(IntentCommandWindow, DegreesOnATemperatureAreCelsiusAndAnotherUnitIsRefusedInThePhrase) {
  ProgramRun run;
  const std::vector<velk::Json> reports = run_lines(run, "corvel/heat",
                                                    "do set the temperature rise to 15 degrees\n"
                                                    "wait idle\n"
                                                    "do set the temperature rise to 15 kg\n"
                                                    "state\n"
                                                    "quit\n");
  EXPECT_EQ(text_of(report_of(reports, "do set the temperature rise to 15 degrees")["plan"]), "[\"set dT 15 °C\"]");
  EXPECT_EQ(text_of(report_of(reports, "set dT 15 °C")["ok"]), "true");
  const velk::Json& refused = report_of(reports, "do set the temperature rise to 15 kg");
  // Here the whole message is compared, so a change to its wording or to the description of dT
  // breaks the test.
  EXPECT_EQ(text_of(refused["error"]), "dT (temperature change or rise) is in °C; 15 kg is another quantity");
  const velk::Json& state = report_of(reports, "state")["state"];
  EXPECT_EQ(text_of(state["capability"]["open"]), "corvel/heat");
  // Searches within the inputs, as the page may list others besides dT; 15 °C is the value from
  // the first phrase, kept after the refusal.
  EXPECT_NE(inputs_of(state).find("dT 15 °C"), std::string::npos) << inputs_of(state);
  EXPECT_EQ(text_of(state["answer"]["state"]), "answer");
}

}}  // namespace
}  // namespace shell_test
