// The answer card's header in the real program under Xvfb: a number that answers only the form
// under a question that was not read, or read only as a closest match, is headed by what it is
// in a neutral colour, and "Answer" comes back once the user acts on the page; checked through
// the state reports and screenshots of the card in both themes.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

struct Colours {
  const char* theme;
  std::uint32_t good;
  std::uint32_t muted;
};
constexpr Colours kThemes[] = {{"light", 0x0f8055, 0x57545f}, {"dark", 0x3ddc97, 0xa4a1ad}};

constexpr const char* kNotRead = "What is the zorble of a spring?";
constexpr const char* kClosestAsExample = "What is the refractive index of glass?";
constexpr const char* kClosestWithValues =
    "A ball slides from a height of 20 m. How long does it take to reach the ground?";
constexpr const char* kReadRight = "A 3 kg object moves at 4 m/s. What is its kinetic energy?";

enum class Over { Notice, ClosestMatch, ReadAs };

// A question, how it is read, the card's title under it, and a step of the user's with the
// title after it; the cases marked for both themes run in the dark one too.
struct Case {
  const char* question;
  Over over;
  const char* title;
  const char* step;
  const char* title_after;
  bool both_themes;
};
constexpr Case kCases[] = {
    {kNotRead, Over::Notice, "Worked example", "compute", "Answer", true},
    {kNotRead, Over::Notice, "Worked example", "reset", "Answer", false},
    {kNotRead, Over::Notice, "Worked example", "set k 50 N/m", "Answer", false},
    {kNotRead, Over::Notice, "Worked example", "reading 2", "Answer", false},
    {kNotRead, Over::Notice, "Worked example", "close reading", "Answer", false},
    {kClosestAsExample, Over::ClosestMatch, "Worked example", "close reading", "Answer", true},
    {kClosestWithValues, Over::ClosestMatch, "From the inputs below", "set Lp 30 m", "Answer", true},
    {kClosestWithValues, Over::ClosestMatch, "From the inputs below", "compute", "Answer", false},
    {kClosestWithValues, Over::ClosestMatch, "From the inputs below", "reading 1", "Answer", false},
    {kReadRight, Over::ReadAs, "Answer", "compute", "Answer", true},
};

class AnswerTitleWindow : public WindowRunTest {};

std::vector<Case> cases_in(const Colours& colours) {
  std::vector<Case> cases;
  for (const Case& c : kCases) {
    if (c.both_themes || colours.good == kThemes[0].good) cases.push_back(c);
  }
  return cases;
}

std::string shot(std::size_t row, const char* when) { return "card-" + std::to_string(row) + "-" + when + ".png"; }

// Per case: the question, its state and card, the user's step, then the state and card again.
std::string lines_of(const std::vector<Case>& cases) {
  std::string lines;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    lines += std::string("ask ") + cases[i].question + "\nstate\nscreenshot " + shot(i, "asked") + " answer\n";
    lines += std::string(cases[i].step) + "\nstate\nscreenshot " + shot(i, "after") + " answer\n";
  }
  return lines + "quit\n";
}

// The question is still read the way the case needs.
void expect_read(const velk::Json& state, const Case& c) {
  const std::string how = velk::write_json(state["not_read"]) + " " + velk::write_json(state["reading"]);
  const std::string status = text_of(state["reading"]["status"]);
  switch (c.over) {
    case Over::Notice: EXPECT_FALSE(state["not_read"].is_null()) << c.question << ": " << how; break;
    case Over::ClosestMatch: EXPECT_EQ(status, "closest match") << c.question << ": " << how; break;
    case Over::ReadAs: EXPECT_EQ(status, "read as") << c.question << ": " << how; break;
  }
}

// The header band of a card's screenshot: the dot and the caption in `good` for an answer,
// else in `muted` with no green at all.
void expect_header(const fs::path& file, const Colours& colours, bool answer, const std::string& what) {
  const telmor::FrameImage card = image_of(file);
  ASSERT_GT(card.width, 100) << file;
  const int green = count_colour(card, 0, 0, card.width, 50, colours.good);
  if (answer) {
    EXPECT_GT(green, 30) << what << ": the green dot and \"Answer\"";
  } else {
    EXPECT_EQ(green, 0) << what << ": no green in the header";
    EXPECT_GT(count_colour(card, 0, 0, card.width, 50, colours.muted), 30) << what << ": the dot and the caption";
  }
}

TEST_F(AnswerTitleWindow, ANumberThatAnswersOnlyTheFormIsHeadedByWhatItIsUntilThePageIsTheUsers) {
  for (const Colours& colours : kThemes) {
    const std::vector<Case> cases = cases_in(colours);
    ProgramRun run;
    const Outcome outcome =
        control_run(run, lines_of(cases), {"--theme", colours.theme, "--size", "1000x700", "--out", "o"});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    const std::vector<velk::Json> reports = reports_of(outcome.out);
    ASSERT_EQ(reports.size(), 6 * cases.size() + 1) << outcome.out;
    for (const velk::Json& report : reports) EXPECT_EQ(report["ok"].as_bool(), true) << velk::write_json(report);

    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      const std::string what = std::string(colours.theme) + ", " + c.question + " then " + c.step;
      const velk::Json& asked = reports[6 * i + 1]["state"];
      const velk::Json& after = reports[6 * i + 4]["state"];
      expect_read(asked, c);
      EXPECT_EQ(text_of(asked["answer"]["state"]), "answer") << what << ": " << velk::write_json(asked["answer"]);
      EXPECT_EQ(text_of(asked["answer"]["title"]), c.title) << what;
      // The form holds the worked example exactly when the title says so.
      if (std::string(c.title) != "Answer") {
        const bool worked_example = std::string(c.title) == "Worked example";
        EXPECT_EQ(text_of(asked["answer"]["worked_example"]), worked_example ? "true" : "false") << what;
      }
      EXPECT_EQ(text_of(after["answer"]["title"]), c.title_after) << what << ": " << velk::write_json(after["answer"]);
      EXPECT_EQ(text_of(after["answer"]["state"]), "answer") << what;
      expect_header(run.folder() / "o" / shot(i, "asked"), colours, std::string(c.title) == "Answer", what);
      expect_header(run.folder() / "o" / shot(i, "after"), colours, std::string(c.title_after) == "Answer", what);
    }
  }
}

}}  // namespace
}  // namespace shell_test
