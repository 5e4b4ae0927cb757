// Every control whole and every card's content within reach, in the real program under Xvfb at
// four window sizes in both themes: a question read right, a question under the not-read notice
// and a capability with many inputs and long assumptions, each seen from the top of its page and
// scrolled down in steps to the bottom.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

constexpr std::uint32_t kComputeFill = 0xe02a6f;  // the same in both themes

// The least sizes of the controls, in pixels at one pixel per point.
constexpr double kComputeWidth = 96;
constexpr double kComputeHeight = 32;
constexpr double kResetHeight = 28;
constexpr double kInputRowHeight = 32;

struct WindowCase {
  int width;
  int height;
  const char* theme;
};

std::string case_name(const ::testing::TestParamInfo<WindowCase>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" + info.param.theme;
}

void PrintTo(const WindowCase& size, std::ostream* out) {
  *out << size.width << "x" << size.height << " " << size.theme;
}

class WindowSizes : public WindowRunTest, public ::testing::WithParamInterface<WindowCase> {};

// One page of the run: how it is reached and the name of its screenshot.
struct PageVisit {
  std::string step;
  std::string shot;
};

const PageVisit kVisits[] = {
    {"ask A 3 kg object moves at 4 m/s. What is its kinetic energy?", "read"},
    {"ask what is the colour of the wind", "not_read"},
    {"open corvel/driven_amplitude", "many_inputs"},
};
constexpr int kScrollSteps = 4;  // of 120 points each, then to the bottom

// The visit's lines: the page from its top, then scrolled down. Where the page fits the area it
// does not scroll, and the scroll steps fail with "the page region is not on screen".
std::string visit_lines(const PageVisit& visit) {
  std::string lines = visit.step + "\nwait idle\nstate\nscreenshot " + visit.shot + ".png\n";
  for (int i = 0; i < kScrollSteps; ++i) lines += "scroll page 120\nstate\n";
  return lines + "scroll page bottom\nstate\n";
}
constexpr std::size_t kRepliesPerVisit = 4 + 2 * (kScrollSteps + 1);

bool inside(const Box& inner, const Box& outer) {
  return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5 && inner.x + inner.w <= outer.x + outer.w + 0.5 &&
         inner.y + inner.h <= outer.y + outer.h + 0.5;
}

std::optional<Box> visible_of(const velk::Json& state, const std::string& area) {
  const velk::Json* view = state["scroll"].find(area);
  if (view == nullptr) return std::nullopt;
  const velk::Json& rect = (*view)["visible"];
  return Box{rect[0].as_double(), rect[1].as_double(), rect[2].as_double(), rect[3].as_double()};
}

bool page_scrolls(const velk::Json& state) { return state["scroll"].find("page") != nullptr; }

// The inputs the page shows: all but the one solved for.
std::vector<std::string> shown_inputs(const velk::Json& state) {
  const velk::Json& find = state["inputs"]["find"];
  const std::string target = find.is_object() ? text_of(find["symbol"]) : std::string();
  std::vector<std::string> symbols;
  for (const velk::Json& field : state["inputs"]["fields"].as_array()) {
    if (text_of(field["symbol"]) != target) symbols.push_back(text_of(field["symbol"]));
  }
  return symbols;
}

// A control that has a region must be whole: at least its least size, and inside the content
// area, the inputs' scroll area (for a row) and the scrolling page when there is one.
void expect_whole(const velk::Json& state, const std::string& name, double least_width, double least_height,
                  const std::string& where, std::set<std::string>& seen) {
  const std::optional<Box> box = rect_of(state, name);
  if (!box) return;  // scrolled out of sight, whole
  seen.insert(name);
  EXPECT_GE(box->w, least_width) << name << " is cut " << where;
  EXPECT_GE(box->h, least_height) << name << " is cut " << where;
  EXPECT_TRUE(inside(*box, *rect_of(state, "content"))) << name << " outside the content " << where;
  for (const char* area : {"page", "inputs"}) {
    if (std::string(area) == "inputs" && name.rfind("input:", 0) != 0) continue;
    if (const std::optional<Box> view = visible_of(state, area)) {
      EXPECT_TRUE(inside(*box, *view)) << name << " beyond the visible part of " << area << " " << where;
    }
  }
}

// The Compute button painted whole: its fill reaches the button's lower edge.
void expect_compute_painted(const fs::path& shot, const velk::Json& state, const std::string& where) {
  const std::optional<Box> button = rect_of(state, "compute_button");
  if (!button) return;
  const telmor::FrameImage image = image_of(shot);
  const int left = static_cast<int>(button->x + button->w / 4);
  const int right = static_cast<int>(button->x + 3 * button->w / 4);
  const int bottom = static_cast<int>(button->y + button->h);
  EXPECT_GT(count_colour(image, left, bottom - 3, right, bottom - 1, kComputeFill), (right - left) / 2)
      << "the Compute button is not painted down to its edge " << where;
}

TEST_P(WindowSizes, EveryControlIsWholeAndEveryCardWithinReach) {
  const WindowCase& size = GetParam();
  std::string lines;
  for (const PageVisit& visit : kVisits) lines += visit_lines(visit);
  ProgramRun run;
  const std::string window = std::to_string(size.width) + "x" + std::to_string(size.height);
  const Outcome outcome = control_run(run, lines + "quit\n", {"--theme", size.theme, "--size", window, "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> replies = reports_of(outcome.out);
  ASSERT_EQ(replies.size(), std::size(kVisits) * kRepliesPerVisit + 1) << outcome.out;

  for (std::size_t v = 0; v < std::size(kVisits); ++v) {
    const PageVisit& visit = kVisits[v];
    const std::size_t first = v * kRepliesPerVisit;
    for (std::size_t i = 0; i < 4; ++i) ASSERT_EQ(replies[first + i]["ok"].as_bool(), true) << visit.step;
    const velk::Json& top = replies[first + 2]["state"];
    ASSERT_EQ(text_of(top["window"]["width"]), std::to_string(size.width) + ".0") << outcome.out;
    ASSERT_EQ(text_of(top["window"]["theme"]), size.theme);
    EXPECT_EQ(top["not_read"].is_null(), visit.shot != "not_read") << visit.step;
    const bool scrolls = page_scrolls(top);

    std::vector<const velk::Json*> states{&top};
    for (std::size_t i = first + 4; i < first + kRepliesPerVisit; i += 2) {
      // Without a scrolling page the steps fail and nothing moves.
      EXPECT_EQ(replies[i]["ok"].as_bool(), scrolls) << velk::write_json(replies[i]);
      states.push_back(&replies[i + 1]["state"]);
    }

    std::set<std::string> seen;
    for (std::size_t s = 0; s < states.size(); ++s) {
      const velk::Json& state = *states[s];
      const std::string where = "in " + visit.shot + " at " + window + " " + size.theme + ", view " + std::to_string(s);
      EXPECT_EQ(page_scrolls(state), scrolls) << where;
      expect_whole(state, "compute_button", kComputeWidth, kComputeHeight, where, seen);
      expect_whole(state, "reset_button", 1, kResetHeight, where, seen);
      for (const std::string& symbol : shown_inputs(state)) {
        expect_whole(state, "input:" + symbol, 1, kInputRowHeight, where, seen);
      }
      // No card scrolls inside: the answer card and the inputs hold all of their content, and
      // in a scrolling page the explanation does too.
      for (const velk::JsonMember& area : state["scroll"].as_object()) {
        const bool may_scroll =
            area.key == "page" || area.key == "navigation" || (area.key == "explanation" && !scrolls);
        if (!may_scroll) {
          EXPECT_FALSE(area.value["bar"].as_bool()) << area.key << " scrolls inside " << where;
        }
      }
    }
    // Scrolled to its bottom, the page ends with its last content in view.
    if (scrolls) {
      const velk::Json& page = (*states.back())["scroll"]["page"];
      EXPECT_NEAR(page["offset"].as_double() + page["visible"][3].as_double(), page["content"].as_double(), 1.5)
          << visit.shot << " at " << window;
    }
    const std::string reached = "reached in " + visit.shot + " at " + window + " " + size.theme;
    EXPECT_TRUE(seen.contains("compute_button") && seen.contains("reset_button"))
        << "the buttons are never " << reached;
    for (const std::string& symbol : shown_inputs(top)) {
      EXPECT_TRUE(seen.contains("input:" + symbol)) << "input " << symbol << " is never " << reached;
    }
    expect_compute_painted(run.folder() / "o" / (visit.shot + ".png"), top, "in " + visit.shot + " at " + window);
  }
}

// "scroll down" with no region named moves the page that the window scrolls as one.
TEST_F(WindowRunTest, ScrollPhrasesMoveThePageThatScrollsAsOne) {
  ProgramRun run;
  const Outcome outcome = control_run(
      run, "open corvel/driven_amplitude\nwait idle\ndo scroll down\nwait idle\nstate\ndo scroll up\nwait idle\nstate\nquit\n",
      {"--size", "800x600"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  std::vector<std::string> scrolls;
  std::vector<double> offsets;
  for (const velk::Json& reply : reports_of(outcome.out)) {
    const std::string action = text_of(reply["action"]);
    if (action.starts_with("scroll")) scrolls.push_back(action);
    if (action == "state") offsets.push_back(reply["state"]["scroll"]["page"]["offset"].as_double());
  }
  EXPECT_EQ(scrolls, (std::vector<std::string>{"scroll page 300", "scroll page -300"})) << outcome.out;
  ASSERT_EQ(offsets.size(), 2u) << outcome.out;
  EXPECT_GT(offsets[0], 0.0);
  EXPECT_EQ(offsets[1], 0.0);
}

INSTANTIATE_TEST_SUITE_P(FourSizesBothThemes, WindowSizes,
                         ::testing::Values(WindowCase{800, 600, "light"}, WindowCase{800, 600, "dark"},
                                           WindowCase{1000, 700, "light"}, WindowCase{1000, 700, "dark"},
                                           WindowCase{1320, 860, "light"}, WindowCase{1320, 860, "dark"},
                                           WindowCase{1920, 1200, "light"}, WindowCase{1920, 1200, "dark"}),
                         case_name);

}}  // namespace
}  // namespace shell_test
