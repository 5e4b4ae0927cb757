// The navigation panel of the real program under Xvfb, driven by control lines: its regions and
// rows in the state reports, and chosen pixels of its screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "theme/palette.h"
#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

using telmor::FrameImage;
using telmor::Rgba;

// Runs the program once on a fixed list of control lines, then checks the JSON report of each line
// and the pixels of one screenshot. Some helpers read named regions out of a state report, others
// measure how far picture colours lie from a palette colour. The test joins the two by taking
// regions from the first report and shifting them into the screenshot's coordinates. Reports are
// picked by index, so the input lines and those indices must change together.
class NavigationWindow : public WindowRunTest {};

// [x, y, w, h] in pixels.
struct PixelBox {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

bool has_rect(const velk::Json& state, const std::string& name) { return state["rects"].find(name) != nullptr; }

// A missing or malformed region fails the test but does not stop it: the caller goes on with an
// all-zero box.
PixelBox pixel_rect(const velk::Json& state, const std::string& name) {
  const velk::Json* rect = state["rects"].find(name);
  if (rect == nullptr || rect->size() != 4) {
    ADD_FAILURE() << "no rect " << name;
    return {};
  }
  // Fractions are cut toward zero, so 46.9 becomes 46.
  const auto at = [&](std::size_t i) { return static_cast<int>((*rect)[i].as_double()); };
  return {at(0), at(1), at(2), at(3)};
}

std::size_t result_rects(const velk::Json& state) {
  std::size_t count = 0;
  for (const velk::JsonMember& member : state["rects"].as_object()) count += member.key.starts_with("result:");
  return count;
}

// Channels apart, alpha aside: 0 for the same colour.
int distance(const FrameImage& image, int x, int y, Rgba colour) {
  // The three channels can differ by 765 at most, so 1000 fails every upper limit used here and
  // keeps the read below inside the buffer.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 1000;
  // Four bytes a pixel, row after row: in an image 10 wide, (3, 2) starts at byte (2 x 10 + 3) x 4
  // = 92.
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return std::abs(p[0] - colour.r) + std::abs(p[1] - colour.g) + std::abs(p[2] - colour.b);
}

int apart(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// How near the box's pixels come to a colour, and how far they go from it.
struct Spread {
  // An empty box leaves both starting values: a limit on nearest then fails, but a limit on
  // farthest passes.
  int nearest = 1000;
  int farthest = 0;
};

Spread spread(const FrameImage& image, const PixelBox& box, Rgba colour) {
  Spread s;
  for (int y = box.y; y < box.y + box.h; ++y) {
    for (int x = box.x; x < box.x + box.w; ++x) {
      s.nearest = std::min(s.nearest, distance(image, x, y, colour));
      s.farthest = std::max(s.farthest, distance(image, x, y, colour));
    }
  }
  return s;
}

FrameImage screenshot(const ProgramRun& run, const std::string& name) {
  velk::Result<FrameImage> image = telmor::read_png_file((run.folder() / "out" / name).string());
  EXPECT_TRUE(image.ok()) << name;
  return image.ok() ? *image : FrameImage{};
}

TEST_F(NavigationWindow, SearchResultsBrowseListAndTheAutomaticWidth) {
  ProgramRun run;
  run.set_input(
      "search energy\n"
      "screenshot results.png navigation\n"
      "search zzzzqqq\n"
      "search\n"
      "resize 899x800\n"
      "state\n"
      "resize 900x800\n"
      "state\n"
      "quit\n");
  const Outcome outcome = run.run_in_window_system({"--control", "--renderer", "glow", "--out", "out"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  // One report for each input line, quit included. Stopping here keeps the indices below in range:
  // 0, 2 and 3 are the searches, 5 and 7 the states after each resize.
  ASSERT_EQ(reports.size(), 9u) << outcome.out;

  const velk::Json& found = reports[0]["state"];
  ASSERT_TRUE(has_rect(found, "result:1")) << outcome.out;
  EXPECT_EQ(pixel_rect(found, "result:1").h, 46);
  EXPECT_GT(found["search"]["results"].size(), result_rects(found)) << "the rest lies below the view";
  EXPECT_EQ(text_of(found["search"]["results"][0]["selected"]), "true");

  const velk::Json& nothing = reports[2]["state"];
  EXPECT_EQ(nothing["search"]["results"].size(), 0u);
  EXPECT_EQ(result_rects(nothing), 0u);
  EXPECT_TRUE(has_rect(nothing, "search_box"));

  // A search with no words brings back the browse list, with the topics still folded.
  const velk::Json& rows = reports[3]["state"]["navigation"]["rows"];
  ASSERT_GT(rows.size(), 2u) << outcome.out;
  EXPECT_EQ(text_of(rows[0]["kind"]), "overview");
  EXPECT_EQ(text_of(rows[0]["text"]), "Overview · 134 capabilities");
  EXPECT_EQ(text_of(rows[0]["open"]), "corvel");
  EXPECT_EQ(text_of(rows[1]["kind"]), "topic");
  EXPECT_EQ(text_of(rows[1]["expanded"]), "false");
  EXPECT_EQ(result_rects(reports[3]["state"]), 0u);

  EXPECT_FALSE(has_rect(reports[5]["state"], "navigation")) << "899 wide";
  EXPECT_EQ(text_of(reports[5]["state"]["window"]["width"]), "899.0");
  EXPECT_TRUE(has_rect(reports[7]["state"], "navigation")) << "900 wide";

  // The screenshot starts at the panel's corner.
  const telmor::Palette& palette = telmor::palette_for(text_of(found["window"]["theme"]) == "dark");
  const FrameImage image = screenshot(run, "results.png");
  const PixelBox panel = pixel_rect(found, "navigation");
  // Regions are in window pixels: with the panel at y 52, a row at y 100 lies at y 48 in the
  // picture.
  const auto inside = [&](const PixelBox& box) { return PixelBox{box.x - panel.x, box.y - panel.y, box.w, box.h}; };
  const PixelBox first = inside(pixel_rect(found, "result:1"));
  const PixelBox second = inside(pixel_rect(found, "result:2"));
  // 23 is half the row height of 46 checked above. The limit of 3 is for the three channels
  // together.
  EXPECT_LE(distance(image, first.x + 4, first.y + 23, palette.accent_soft), 3) << "the selected row";
  EXPECT_LE(distance(image, second.x + 4, second.y + 23, palette.faint), 3) << "a row at rest";
  const PixelBox box = inside(pixel_rect(found, "search_box"));
  EXPECT_LE(distance(image, box.x + box.w - 20, box.y + box.h / 2, palette.field), 3);
  EXPECT_LE(distance(image, box.x + box.w / 2, box.y - 4, palette.faint), 3);
  // A 16-pixel square centred on the box's height: a box 36 high at y 10 gives y 20 to 36.
  const PixelBox icon{box.x + 10, box.y + box.h / 2 - 8, 16, 16};
  // The lens and handle in subtle, blended into the field at their edges and nowhere beyond.
  EXPECT_LE(spread(image, icon, palette.subtle).nearest, 24) << "the magnifier";
  // A blend of the two colours lies no farther from field than subtle itself does; the 6 allows
  // for rounding.
  EXPECT_LE(spread(image, icon, palette.field).farthest, apart(palette.subtle, palette.field) + 6)
      << "nothing stronger than subtle";
  EXPECT_LE(distance(image, icon.x + 15, icon.y, palette.field), 3) << "beside the lens";
}

}}  // namespace
}  // namespace shell_test
