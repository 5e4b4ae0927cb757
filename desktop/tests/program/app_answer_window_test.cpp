// The capability page in the real program under Xvfb: a question asked at start, its banner,
// the answer card's colours and a refusal, a question that is not read, and a figure enlarged
// at start; checked through the state reports and screenshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

// The light palette.
constexpr std::uint32_t kGood = 0x0f8055;
// Expected in the header of a refused card, where an answered card has kGood; kBadSoft fills the
// box behind the refusal's message.
constexpr std::uint32_t kBad = 0xb03528;
constexpr std::uint32_t kBadSoft = 0xfcece9;
constexpr std::uint32_t kText = 0x19171f;

// Works out to 24 J: half of 3 times 4 squared. The timing test later sets the mass to 5 and
// expects 40.
constexpr const char* kQuestion = "A 3 kg object moves at 4 m/s. What is its kinetic energy?";

class AnswerWindow : public WindowRunTest {};

// Lists the reported regions whose name begins with the prefix. rfind from position 0 can match
// only at the start, so "reading:" finds the numbered or named parts but not the region "reading"
// itself.
std::vector<std::string> rects_with(const velk::Json& state, const std::string& prefix) {
  std::vector<std::string> names;
  for (const velk::JsonMember& member : state["rects"].as_object()) {
    if (member.key.rfind(prefix, 0) == 0) names.push_back(member.key);
  }
  return names;
}

// The whole script runs first and is judged afterwards from its reports and the two screenshots.
// The question comes from --ask, so the first report already holds its answer.
TEST_F(AnswerWindow, AskedQuestionShowsItsReadingAnswerAndRefusal) {
  ProgramRun run;
  const Outcome outcome = control_run(run,
                                      "state\n"                                            // 0
                                      "screenshot k.png answer\n"                          // 1
                                      "close reading\n"                                    // 2
                                      "{\"action\": \"set\", \"input\": \"m\", \"value\": \"\"}\n"  // 3
                                      "screenshot r.png answer\n"                          // 4
                                      "quit\n",
                                      {"--ask", kQuestion, "--theme", "light", "--size", "1000x700", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  // One report per command, quit included, so the index of a report is the position of its
  // command. Adding a command to the script shifts the indices used below.
  ASSERT_EQ(reports.size(), 6u) << outcome.out;
  for (const velk::Json& report : reports) EXPECT_EQ(report["ok"].as_bool(), true) << velk::write_json(report);

  const velk::Json& asked = reports[0]["state"];
  EXPECT_EQ(text_of(asked["capability"]["open"]), "corvel/kinetic_energy");
  const velk::Json& fields = asked["inputs"]["fields"];
  ASSERT_EQ(fields.size(), 2u) << velk::write_json(asked["inputs"]);
  // The fields are checked by position: the mass first, then the speed.
  EXPECT_EQ(text_of(fields[0]["value"]) + " " + text_of(fields[0]["unit"]), "3 kg");
  EXPECT_EQ(text_of(fields[1]["value"]) + " " + text_of(fields[1]["unit"]), "4 m/s");
  EXPECT_EQ(text_of(asked["answer"]["values"][0]["value"]) + " " + text_of(asked["answer"]["values"][0]["unit"]),
            "24 J");
  EXPECT_EQ(text_of(asked["reading"]["status"]), "read as");
  EXPECT_EQ(text_of(asked["answer"]["worked_example"]), "false") << "the question's values were carried over";
  EXPECT_EQ(text_of(asked["reading"]["question"]), kQuestion);
  for (const char* name : {"reading", "answer", "copy_button", "compute_button", "input:m", "input:v"}) {
    EXPECT_TRUE(rect_of(asked, name)) << name << " in " << velk::write_json(asked["rects"]);
  }
  // One region for each other reading; if there are none, both sides are 0.
  EXPECT_EQ(rects_with(asked, "reading:").size(), asked["reading"]["other_readings"].size());
  EXPECT_GT(asked["figures"]["count"].as_double(), 0);

  // The card: the green dot and caption, the value in the text colour.
  const telmor::FrameImage card = image_of(run.folder() / "o" / "k.png");
  ASSERT_GT(card.width, 100);
  // The top 50 pixel rows are taken as the header and the rest as the body, so the caption's green
  // and the value's text colour are counted apart.
  EXPECT_GT(count_colour(card, 0, 0, card.width, 50, kGood), 30) << "the dot and \"Answer\"";
  EXPECT_GT(count_colour(card, 0, 50, card.width, card.height, kText), 40) << "24 J";

  // The report of "close reading" carries the state after the step, so no separate state command
  // is needed.
  const velk::Json& closed = reports[2]["state"];
  EXPECT_TRUE(closed["reading"].is_null());
  EXPECT_FALSE(rect_of(closed, "reading"));

  // Without a mass: "Not computed" over the message in the red box, and nothing to copy.
  const velk::Json& refused = reports[3]["state"];
  EXPECT_EQ(text_of(refused["answer"]["outcome"]), "NEEDS_INPUT");
  EXPECT_EQ(text_of(refused["answer"]["title"]), "Not computed");
  EXPECT_FALSE(rect_of(refused, "copy_button"));
  // Taken after the mass was emptied, so it shows the refusal, while k.png shows the answer from
  // before.
  const telmor::FrameImage red = image_of(run.folder() / "o" / "r.png");
  ASSERT_GT(red.width, 100);
  EXPECT_GT(count_colour(red, 0, 0, red.width, 50, kBad), 30) << "the dot and \"Not computed\"";
  EXPECT_GT(count_colour(red, 0, 50, red.width, red.height, kBadSoft), 2000) << "the message's box";
}

// In parallel the resistors give 6 * 3 / (6 + 3) = 2 ohm, in series 9 ohm. The procedure reports
// both, so the test can tell whether the value asked for comes first and is the one copied.
TEST_F(AnswerWindow, TheAskedResultOfAProcedureLeadsTheCardAndIsCopied) {
  ProgramRun run;
  const Outcome outcome = control_run(
      run, "wait idle\ncopy answer\nquit\n",
      {"--ask", "Two resistors of 6 ohm and 3 ohm are connected in parallel. What is the equivalent resistance?"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 3u) << outcome.out;
  EXPECT_EQ(text_of(reports[1]["copied"]), "2.0 ohm") << outcome.out;
  // The copy command's own report also holds the state, so the values are those of the card that
  // was copied.
  const velk::Json& values = reports[1]["state"]["answer"]["values"];
  ASSERT_EQ(values.size(), 2u) << outcome.out;
  EXPECT_EQ(text_of(values[0]["symbol"]), "rp");
  EXPECT_EQ(text_of(values[1]["symbol"]), "rs");
}

// Two edge cases in one run: a question that cannot be read, and a figure index of 9 given at
// start, which must leave nothing enlarged.
TEST_F(AnswerWindow, UnreadQuestionListsClosestCapabilitiesAndNoFigureIsEnlargedPastTheLast) {
  ProgramRun run;
  const Outcome outcome = control_run(run, "state\nquit\n",
                                      {"--ask", "What is the zorble of a spring?", "--enlarge", "9", "--size", "1000x700"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 2u) << outcome.out;
  const velk::Json& state = reports[0]["state"];
  // Stops here if the question was read after all, since the checks of the closest matches would
  // then mean nothing.
  ASSERT_FALSE(state["not_read"].is_null()) << velk::write_json(state);
  EXPECT_TRUE(rect_of(state, "not_read"));
  const std::vector<std::string> chips = rects_with(state, "closest:");
  EXPECT_FALSE(chips.empty());
  EXPECT_TRUE(rect_of(state, "closest:1"));
  EXPECT_TRUE(state["enlarged"].is_null());
  EXPECT_FALSE(rect_of(state, "enlarged"));
}

// The two commands between the state reports step to the next figure and close the enlarged view,
// so reports 0, 2 and 4 show it at start, after the step and closed.
TEST_F(AnswerWindow, EnlargeAtStartShowsTheFirstFigure) {
  ProgramRun run;
  const Outcome outcome =
      control_run(run, "state\nnext\nstate\nclose\nstate\nquit\n",
                  {"--open", "corvel/gravitational_pe", "--enlarge", "0", "--theme", "dark", "--size", "1000x700"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 6u) << outcome.out;
  const velk::Json& state = reports[0]["state"];
  ASSERT_FALSE(state["enlarged"].is_null()) << velk::write_json(state);
  // The option counts figures from 0 and the state from 1, so --enlarge 0 is reported as index 1.
  EXPECT_EQ(state["enlarged"]["index"].as_double(), 1);
  for (const char* name : {"enlarged", "enlarged_figure", "close_button"}) {
    EXPECT_TRUE(rect_of(state, name)) << name << " in " << velk::write_json(state["rects"]);
  }
  const double count = state["enlarged"]["of"].as_double();
  // With a single figure the step has nowhere to go and the index stays 1.
  EXPECT_EQ(reports[2]["state"]["enlarged"]["index"].as_double(), count > 1 ? 2 : 1);
  EXPECT_TRUE(reports[4]["state"]["enlarged"].is_null());
}

// answer.timing of the latest question: null before any, then card and figure marks of each
// asked question, the figures never before the card; a recomputation keeps the question's.
TEST_F(AnswerWindow, AnswerTimingFollowsTheLatestQuestion) {
  ProgramRun run;
  // The resistor question is split over two adjacent literals that join into one ask line, so the
  // script has five commands.
  const Outcome outcome = control_run(run,
                                      "state\n"
                                      "ask Two resistors of 6 ohm and 3 ohm are connected in parallel. What is the "
                                      "equivalent resistance?\n"
                                      "ask " + std::string(kQuestion) + "\n"
                                      "{\"action\": \"set\", \"input\": \"m\", \"value\": \"5\"}\n"
                                      "quit\n",
                                      {"--size", "1320x860", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 5u) << outcome.out;
  for (const velk::Json& report : reports) EXPECT_EQ(report["ok"].as_bool(), true) << velk::write_json(report);
  EXPECT_TRUE(reports[0]["state"]["answer"].is_null()) << "no page, no question";

  // Reports 1 and 2 belong to the two ask commands.
  for (std::size_t i : {1u, 2u}) {
    const velk::Json& state = reports[i]["state"];
    const velk::Json& timing = state["answer"]["timing"];
    ASSERT_TRUE(timing.is_object()) << velk::write_json(state["answer"]);
    for (const char* member : {"card_ms", "card_frames", "figures_ms", "figures_frames"}) {
      // The type is checked first, so that the comparisons below work on real numbers.
      ASSERT_TRUE(timing[member].is_number())
          << member << " in " << velk::write_json(timing) << " of report " << i << ": " << velk::write_json(state);
    }
    EXPECT_GE(timing["card_frames"].as_double(), 1);
    // Equality is allowed: card and figures may be marked in the same frame.
    EXPECT_GE(timing["figures_frames"].as_double(), timing["card_frames"].as_double());
    EXPECT_GE(timing["figures_ms"].as_double(), timing["card_ms"].as_double());
    EXPECT_GT(timing["card_ms"].as_double(), 0);
    EXPECT_GT(state["figures"]["count"].as_double(), 0) << velk::write_json(state["figures"]);
    // No "wait idle" follows the ask commands, so their own reports must already show the program
    // at rest.
    EXPECT_EQ(text_of(state["idle"]), "true");
  }
  EXPECT_EQ(text_of(reports[1]["state"]["capability"]["open"]), "corvel/two_resistors_series_parallel");
  // The second question has replaced the first one's page, and its answer is the one on the card.
  EXPECT_EQ(text_of(reports[2]["state"]["capability"]["open"]), "corvel/kinetic_energy");
  EXPECT_EQ(text_of(reports[2]["state"]["answer"]["values"][0]["value"]), "24");

  const velk::Json& set = reports[3]["state"];
  EXPECT_EQ(text_of(set["answer"]["values"][0]["value"]), "40") << "5 kg at 4 m/s";
  // Compared as written JSON, so every member of the timing must be unchanged although the answer
  // went from 24 to 40.
  EXPECT_EQ(velk::write_json(set["answer"]["timing"]), velk::write_json(reports[2]["state"]["answer"]["timing"]));
}

}}  // namespace
}  // namespace shell_test
