// Another reading of a question, picked from the reading banner in the real program under Xvfb:
// the page it opens is solved for what that capability's values answer, so it shows an answer
// and not a form that needs the symbol the question sought; checked through the state reports
// and a screenshot of the answer card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

constexpr std::uint32_t kAnswerGreen = 0x0f8055;  // the light theme's dot and "Answer"

// A question, the other reading picked by name, and the page that reading opens.
struct Case {
  const char* question;
  const char* reading;
  const char* opens;
  const char* sought;  // the symbol the page is solved for, and the answer's first value
};
constexpr Case kCases[] = {
    {"What is the refractive index of glass?", "Wavelength of light in a medium", "corvel/wavelength_in_medium",
     "lam_n"},
    {"What is the wavelength of light in water?", "Wave speed", "corvel/wave_speed", "v"},
    {"What is the speed of light in glass?", "Wave speed", "corvel/wave_speed", "v"},
};

class ReadingChoiceWindow : public WindowRunTest {};

std::string shot(std::size_t row) { return "picked-" + std::to_string(row) + ".png"; }

// Per case: the question, the reading picked, and the state and answer card once it is computed.
std::string lines_of() {
  std::string lines;
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    lines += std::string("ask ") + kCases[i].question + "\nreading " + kCases[i].reading +
             "\nwait idle\nstate\nscreenshot " + shot(i) + " answer\n";
  }
  return lines + "quit\n";
}

TEST_F(ReadingChoiceWindow, AnotherReadingOpensAPageThatAnswersWhatItsValuesAnswer) {
  ProgramRun run;
  const Outcome outcome = control_run(run, lines_of(), {"--theme", "light", "--size", "1000x700", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 5 * std::size(kCases) + 1) << outcome.out;
  for (const velk::Json& report : reports) EXPECT_EQ(report["ok"].as_bool(), true) << velk::write_json(report);

  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    const std::string what = std::string(c.question) + " then " + c.reading;
    const velk::Json& state = reports[5 * i + 3]["state"];
    EXPECT_EQ(text_of(state["capability"]["open"]), c.opens) << what;
    EXPECT_EQ(text_of(state["reading"]["question"]), c.question) << what;
    EXPECT_EQ(text_of(state["reading"]["your_choice"]), "true") << what;
    EXPECT_EQ(text_of(state["inputs"]["find"]["symbol"]), c.sought) << what;
    const velk::Json& answer = state["answer"];
    EXPECT_EQ(text_of(answer["state"]), "answer") << what << ": " << velk::write_json(answer);
    EXPECT_EQ(text_of(answer["title"]), "Answer") << what;
    EXPECT_EQ(text_of(answer["outcome"]), "SOLVED") << what;
    // The values are still the worked example's, and the card says so.
    EXPECT_EQ(text_of(answer["worked_example"]), "true") << what;
    ASSERT_TRUE(answer["values"].is_array() && answer["values"].size() > 0) << what;
    EXPECT_EQ(text_of(answer["values"][0]["symbol"]), c.sought) << what;
    for (const velk::Json& field : state["inputs"]["fields"].as_array()) {
      EXPECT_NE(text_of(field["symbol"]), c.sought) << what << ": the sought symbol is not an input";
    }

    const telmor::FrameImage card = image_of(run.folder() / "o" / shot(i));
    ASSERT_GT(card.width, 100) << what;
    EXPECT_GT(count_colour(card, 0, 0, card.width, 50, kAnswerGreen), 30) << what << ": the green dot and \"Answer\"";
  }
}

}}  // namespace
}  // namespace shell_test
