// The model page and the About box in the real program under Xvfb, driven by control lines and
// checked through the state reports and the colours of their screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

// The dark palette.
constexpr std::uint32_t kCard = 0x15151d;
constexpr std::uint32_t kField = 0x1c1c26;
constexpr std::uint32_t kPanel = 0x0b0b10;
constexpr std::uint32_t kText = 0xeeedf3;
constexpr std::uint32_t kMuted = 0xa4a1ad;
constexpr std::uint32_t kAccent = 0xf0347a;

const char* const kFirstTopic[] = {"capacitive_reactance", "inductive_reactance", "lc_resonance", "rms_current",
                                   "rms_voltage"};

class PagesWindow : public WindowRunTest {};

// The left edges of the capability rows on screen: one per column of cards.
std::set<double> row_lefts(const velk::Json& state) {
  std::set<double> lefts;
  for (const velk::JsonMember& member : state["rects"].as_object()) {
    if (member.key.rfind("capability:", 0) == 0) lefts.insert(member.value[0].as_double());
  }
  return lefts;
}

// Every capability row on screen lies inside the body card: rows scrolled out of it have no region.
void expect_rows_inside(const velk::Json& state, const Box& body) {
  for (const velk::JsonMember& member : state["rects"].as_object()) {
    if (member.key.rfind("capability:", 0) != 0) continue;
    const Box row = *rect_of(state, member.key);
    const bool inside = row.x >= body.x && row.y >= body.y && row.x + row.w <= body.x + body.w &&
                        row.y + row.h <= body.y + body.h;
    EXPECT_TRUE(inside) << member.key;
  }
}

// Black at alpha 100 over the colour, channel by channel, within a rounding step.
bool dimmed(std::uint32_t shown, std::uint32_t under) {
  std::uint32_t expected = 0;
  for (int shift : {0, 8, 16}) {
    expected |= static_cast<std::uint32_t>(std::lround(((under >> shift) & 0xff) * (1 - 100.0 / 255))) << shift;
  }
  return near(shown, expected, 1);
}

TEST_F(PagesWindow, ModelPageCardsFollowTheWidthAndTheAboutBoxOpensAndCloses) {
  ProgramRun run;
  run.set_input(
      "state\n"                      // 0: home, navigation shown: 2 columns
      "nav hide\n"                   // 1
      "state\n"                      // 2: 3 columns
      "screenshot m.png model\n"     // 3
      "scroll model bottom\n"        // 4
      "state\n"                      // 5
      "about\n"                      // 6
      "state\n"                      // 7
      "screenshot a.png about\n"     // 8
      "screenshot d.png\n"           // 9
      "close\n"                      // 10
      "state\n"                      // 11
      "quit\n");
  const Outcome outcome = run.run_in_window_system(
      {"--control", "--renderer", "glow", "--theme", "dark", "--size", "1320x1300", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 13u) << outcome.out;
  for (const velk::Json& report : reports) EXPECT_EQ(report["ok"].as_bool(), true) << velk::write_json(report);

  // Home: the header card, the body 14 below it, every capability counted, 2 columns.
  const velk::Json& home = reports[0]["state"];
  const std::optional<Box> header = rect_of(home, "model_header");
  const std::optional<Box> body = rect_of(home, "model");
  ASSERT_TRUE(header && body) << velk::write_json(home["rects"]);
  EXPECT_EQ(header->h, 122);
  EXPECT_EQ(body->y, header->y + 122 + 14);
  EXPECT_EQ(body->x, header->x);
  EXPECT_EQ(body->w, header->w);
  EXPECT_TRUE(rect_of(home, "capability:kinetic_energy"));
  EXPECT_EQ(home["model_page"]["capabilities"].as_double(), 134);
  EXPECT_EQ(row_lefts(home).size(), 2u);
  expect_rows_inside(home, *body);

  // Without the navigation panel the body is wide enough for 3 columns.
  EXPECT_EQ(row_lefts(reports[2]["state"]).size(), 3u);
  const telmor::FrameImage cards = image_of(run.folder() / "o" / "m.png");
  ASSERT_GT(cards.width, 100);
  EXPECT_EQ(rgb_at(cards, 8, 200), kCard) << "the body card's margin";
  EXPECT_EQ(rgb_at(cards, 40, 17), kField) << "the first topic card above its name";
  EXPECT_GT(count_colour(cards, 30, 24, 200, 40, kText), 20) << "the first topic's name";

  // At the bottom the first topic's rows have left the scroll area.
  const velk::Json& bottom = reports[5]["state"];
  for (const char* key : kFirstTopic) EXPECT_FALSE(rect_of(bottom, std::string("capability:") + key)) << key;
  EXPECT_TRUE(rect_of(bottom, "capability:rocket_delta_v")) << "the last topic of the first column";
  expect_rows_inside(bottom, *rect_of(bottom, "model"));

  // The About box: centred, its column 460 wide inside margins of 24.
  const velk::Json& about = reports[7]["state"];
  const std::optional<Box> box = rect_of(about, "about");
  ASSERT_TRUE(box) << velk::write_json(about["rects"]);
  EXPECT_EQ(box->w, 460 + 2 * 24);
  EXPECT_NEAR(box->x + box->w / 2, 660, 1);
  EXPECT_EQ(about["about"]["title"].as_string(), "TELMOR Corvel");
  const telmor::FrameImage dialog = image_of(run.folder() / "o" / "a.png");
  ASSERT_EQ(dialog.width, static_cast<int>(box->w));
  const int w = dialog.width;
  const int h = dialog.height;
  EXPECT_EQ(rgb_at(dialog, 8, h / 2), kCard) << "the dialog's margin";
  EXPECT_GT(count_colour(dialog, 24, 24, w / 2, 52, kAccent), 50) << "the title";
  EXPECT_GT(count_colour(dialog, 24, 60, w - 24, 120, kText), 20) << "the coverage and network lines";
  EXPECT_GT(count_colour(dialog, w - 120, h - 60, w - 24, h - 24, kMuted), 5) << "Close at the bottom right";
  EXPECT_EQ(count_colour(dialog, 24, h - 60, w / 2, h - 24, kMuted), 0) << "nothing at the bottom left";
  const telmor::FrameImage screen = image_of(run.folder() / "o" / "d.png");
  ASSERT_GT(screen.width, 700);
  EXPECT_TRUE(dimmed(rgb_at(screen, 5, 600), kPanel)) << "the central area's margin: " << std::hex
                                                      << rgb_at(screen, 5, 600);

  const velk::Json& closed = reports[11]["state"];
  EXPECT_FALSE(rect_of(closed, "about"));
  EXPECT_TRUE(closed["about"].is_null());
}

}}  // namespace
}  // namespace shell_test
