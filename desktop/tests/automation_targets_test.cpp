// What an action points at on an App without a window, region texts as pixel rectangles, and
// the window picture's bytes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "action/action.h"
#include "app/app.h"
#include "app/operations.h"
#include "automation/targets.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Turns typed action lines into names of drawn regions, region texts into pixel rectangles, and
// picture bytes into copies and crops, and checks each result against a table. The App never opens
// a window here, so record() fills previous_regions by hand; target lookups and item_rect_pixels
// both read that map. target_of parses a line and then asks for its region, while expect_regions
// sends each text through resolve_region at one fixed scale and size. Lines that name a figure
// also need open_page_with_figures first, because figures are found on the open capability page.
std::unique_ptr<App> new_app() { return std::make_unique<App>(make_worker_channel()); }

// Calls add up: emplace keeps what is already recorded, so a test can record a second region on
// top of the first. The rectangle is the same for each name because target lookup is judged by
// name alone.
void record(App& app, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) app.previous_regions.regions.emplace(name, Rect{0, 0, 10, 10});
}

// The region name, or "none".
std::string target_of(const App& app, std::string_view line) {
  velk::Result<Action> action = parse_action_text(line);
  // The parse error is put into the result, so a mistyped row fails with its reason instead of
  // passing as "none".
  if (!action) return "unreadable: " + action.error();
  return action_target_region(app, *action).value_or("none");
}

struct TargetRow {
  const char* line;
  const char* target;
};

void expect_targets(const App& app, const std::vector<TargetRow>& rows) {
  for (const TargetRow& row : rows) EXPECT_EQ(target_of(app, row.line), row.target) << row.line;
}

// Returns void because ASSERT_NE leaves the function with a bare return. The order of the titles
// fixes the numbers: speed is figure 1 and mass is figure 2.
void open_page_with_figures(App& app, WindowContext& context) {
  open_capability(app, context, kModelId, "kinetic_energy", false);
  ASSERT_NE(capability_page(app), nullptr);
  for (const char* title : {"Energy against speed", "Energy against mass"}) {
    FigureView view;
    view.figure.title = title;
    capability_page(app)->figures.push_back(std::move(view));
  }
}

TEST(ActionTarget, EachActionPointsAtItsRecordedRegion) {
  WindowContext context;
  auto app = new_app();
  open_page_with_figures(*app, context);
  // What is left out counts too: there is no "result:3", "input:m", "tab:inputs" or
  // "figure_tab:1", so lines that point at those must give "none" although they parse.
  record(*app, {"home_button", "search_box", "result:2", "capability:kinetic_energy", "ask_box", "input:V", "find",
                "compute_button", "reset_button", "tab:figures", "figure_tab:2", "figure:1", "next_button",
                "previous_button", "closest:1", "close_button", "about_button", "theme_button", "nav_button",
                "copy_button", "navigation", "content"});
  // A capability is found with other case and a hyphen for the underscore, or by its full name,
  // but only under the right model. A figure is found by number or by part of its title: "against
  // mass" fits the second title and gives "figure_tab:2". Scroll, wait and state have no target,
  // even though "navigation" is recorded.
  expect_targets(*app, {
      {"home", "home_button"},
      {"search energy", "search_box"},
      {"choose 2", "result:2"},
      {"choose 3", "none"},
      {"open corvel/Kinetic-Energy", "capability:kinetic_energy"},
      {"open corvel/Translational kinetic energy", "capability:kinetic_energy"},
      {"open corvel", "none"},
      {"open corvel/no_such", "none"},
      {"open physics/kinetic_energy", "none"},
      {"ask how fast?", "ask_box"},
      {"set v 3", "input:V"},
      {"set m 3", "none"},
      {"find v", "find"},
      {"compute", "compute_button"},
      {"reset", "reset_button"},
      {"tab figures", "tab:figures"},
      {"tab inputs", "none"},
      {"figure against mass", "figure_tab:2"},
      {"figure 2", "figure_tab:2"},
      {"figure 1", "none"},
      {"figure pie", "none"},
      {"enlarge speed", "figure:1"},
      {"enlarge 3", "none"},
      {"next", "next_button"},
      {"previous figure", "previous_button"},
      {"reading 1", "closest:1"},
      {"reading energy", "none"},
      {"close", "close_button"},
      {"about", "about_button"},
      {"theme dark", "theme_button"},
      {"toggle nav", "nav_button"},
      {"copy answer", "copy_button"},
      {"close reading", "none"},
      {"scroll navigation bottom", "none"},
      {"resize 800x600", "none"},
      {"wait 10", "none"},
      {"screenshot shot.png", "none"},
      {"state", "none"},
  });
}

TEST(ActionTarget, NothingIsTargetedBeforeTheWindowDrewIt) {
  WindowContext context;
  auto app = new_app();
  expect_targets(*app, {{"home", "none"}, {"figure 1", "none"}, {"set v 3", "none"}});
  open_page_with_figures(*app, context);
  // The figures now exist on the page, yet their regions were never recorded, so a known figure
  // alone is not enough.
  expect_targets(*app, {{"figure 1", "none"}, {"enlarge 1", "none"}});
}

TEST(ActionTarget, SetPointsAtTheFirstRowOfThatInputInKeyOrder) {
  auto app = new_app();
  // "input:V" sorts before "input:v" because capitals come first in ASCII, so both spellings find
  // it although "input:v" was recorded first. "input:vv" and "inputs" must not match, since the
  // whole symbol is compared.
  record(*app, {"input:v", "input:V", "input:m2", "inputs", "input:vv"});
  expect_targets(*app, {
      {"set v 3", "input:V"},
      {"set V 3", "input:V"},
      {"set M2 1", "input:m2"},
      {"set x 1", "none"},
  });
}

TEST(ActionTarget, ReadingByNumberPrefersTheClosestMark) {
  auto app = new_app();
  record(*app, {"reading:2"});
  EXPECT_EQ(target_of(*app, "reading 2"), "reading:2");
  // "reading:2" is still in the map here, so the new answer shows a preference and not a
  // replacement.
  record(*app, {"closest:2"});
  EXPECT_EQ(target_of(*app, "reading 2"), "closest:2");
  EXPECT_EQ(target_of(*app, "reading 3"), "none");
}

struct RegionRow {
  const char* region;
  PixelRect rect;
  const char* error;  // empty when the rectangle is the result
};

// Error and rectangle become one text, so a single comparison covers both and a failed row prints
// what came back.
std::string outcome(const velk::Result<PixelRect>& result) {
  if (!result) return result.error();
  return fmt::format("{},{},{},{}", result->x, result->y, result->width, result->height);
}

// A picture of 800 x 600 pixels at 2 pixels per point.
void expect_regions(const RegionMap& regions, const std::vector<RegionRow>& rows) {
  for (const RegionRow& row : rows) {
    const std::string expected =
        *row.error ? row.error
                   : fmt::format("{},{},{},{}", row.rect.x, row.rect.y, row.rect.width, row.rect.height);
    EXPECT_EQ(outcome(resolve_region(row.region, regions, 2.0f, 800, 600)), expected) << row.region;
  }
}

// Each Rect holds two corners in points, left, top, right and bottom: ask_box is 100.25 points
// wide and 40 high.
const RegionMap kRegions = {
    {"search_box", Rect{-1.25f, 0, 50, 10}},
    {"ask_box", Rect{10, 20, 110.25f, 60}},
    {"corner", Rect{399, 299, 500, 400}},
};

TEST(ResolveRegion, NamedRegionsScaleToPixelsRoundingHalvesAway) {
  // The width of ask_box is 100.25 * 2 = 200.5, which rounds to 201. search_box is 51.25 * 2 =
  // 102.5 wide, so 103, and keeps that width when its left edge moves from -3 to 0. corner starts
  // at 798,598, which leaves 2 pixels each way.
  expect_regions(kRegions, {
      {"ask_box", {20, 40, 201, 80}, ""},
      {"search_box", {0, 0, 103, 20}, ""},  // x rounds to -3 first
      {"corner", {798, 598, 2, 2}, ""},
  });
}

TEST(ResolveRegion, FourNumbersAreAPixelRectangle) {
  // These numbers are pixels already, so the scale of 2 is not applied. Fractions are cut, not
  // rounded: 40.99 gives 40. A fifth part is accepted only as "px", and what follows it is
  // ignored.
  expect_regions(kRegions, {
      {"10,20,30,40", {10, 20, 30, 40}, ""},
      {"10, 20, 30, 40", {10, 20, 30, 40}, ""},
      {" 10 ,\t20,30 , 40 ", {10, 20, 30, 40}, ""},
      {"+10,2e1,30.9,40.99", {10, 20, 30, 40}, ""},
      {"10,20,30,40,px", {10, 20, 30, 40}, ""},
      {"10,20,30,40,px,50", {10, 20, 30, 40}, ""},
  });
}

TEST(ResolveRegion, AnythingElseListsTheRegionNames) {
  // The error lists the names in sorted order, not in the order kRegions writes them.
  const char* names = "ask_box, corner, search_box";
  for (const char* region : {"10,20,30", "10,20,30,40,50", "10,20,x,40", "10,,20,30,40", "0x10,0,1,1", "ask box",
                             "Ask_Box", ""}) {
    EXPECT_EQ(outcome(resolve_region(region, kRegions, 2.0f, 800, 600)),
              fmt::format("no region \"{}\" on screen: give x,y,w,h in pixels or one of {}", region, names))
        << region;
  }
}

TEST(ResolveRegion, ClipsToThePicture) {
  // A negative start moves to 0, a size is at least 1, and the size is then cut to what is left:
  // from x 700 only 100 of 800 pixels remain. A start at 800 or 600 is one past the last pixel and
  // is an error.
  expect_regions(kRegions, {
      {"0,0,0,0", {0, 0, 1, 1}, ""},
      {"-5,-5,0.5,-3", {0, 0, 1, 1}, ""},
      {"700,500,1e9,1e30", {700, 500, 100, 100}, ""},
      {"10,20,1e40,40", {10, 20, 790, 40}, ""},
      {"799,599,5,5", {799, 599, 1, 1}, ""},
      {"800,0,10,10", {}, "the region \"800,0,10,10\" is outside the window"},
      {"0,600,10,10", {}, "the region \"0,600,10,10\" is outside the window"},
      {"5e9,0,1,1", {}, "the region \"5e9,0,1,1\" is outside the window"},
  });
}

TEST(ResolveRegion, ItemRectUsesTheContentSizeInPixels) {
  auto app = new_app();
  app->previous_regions.regions = kRegions;
  // 400.4 x 301 points at 1.5 make 601 x 452 pixels (451.5 rounds up).
  const auto pixels = [&](std::string_view region) { return item_rect_pixels(*app, 1.5f, 400.4f, 301, region); };
  EXPECT_EQ(*pixels("0,0,10000,10000"), (std::array<float, 4>{0, 0, 601, 452}));
  // The width is 100.25 * 1.5 = 150.375, so 150. Below, x 601 is the first column outside a
  // picture of 601 pixels.
  EXPECT_EQ(*pixels("ask_box"), (std::array<float, 4>{15, 30, 150, 60}));
  EXPECT_EQ(pixels("601,0,1,1").error(), "the region \"601,0,1,1\" is outside the window");
}

TEST(ResolveRegion, InputFieldsAreFoundByAsciiCase) {
  std::vector<InputField> fields(3);
  fields[0].symbol = "v";
  fields[1].symbol = "V";
  fields[2].symbol = "m_2";
  // Case is ignored and the first match wins, so "V" finds the field "v" before the one spelled
  // exactly alike.
  EXPECT_EQ(find_input_field(fields, "V"), &fields[0]);
  EXPECT_EQ(find_input_field(fields, "M_2"), &fields[2]);
  for (const char* name : {"m", "m_22", "", "vv"}) EXPECT_EQ(find_input_field(fields, name), nullptr) << name;
}

// Each pixel holds its own position: red x, green y.
FrameImage numbered_picture(int width, int height) {
  FrameImage picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows follow each other without padding, so pixel x,y starts at byte (y * width + x) * 4.
      picture.rgba.insert(picture.rgba.end(), {std::uint8_t(x), std::uint8_t(y), 7, 255});
    }
  }
  return picture;
}

TEST(PicturePixels, CopiesExactlyTheImageBytes) {
  FrameImage picture = numbered_picture(3, 2);
  const std::vector<std::uint8_t> pixels = picture.rgba;
  picture.rgba.insert(picture.rgba.end(), {1, 2, 3, 4});  // past the last row
  const velk::Result<FrameImage> copy = picture_pixels(picture);
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_EQ(copy->width, 3);
  EXPECT_EQ(copy->height, 2);
  EXPECT_EQ(copy->rgba, pixels);
}

TEST(PicturePixels, ShortOrImpossiblePicturesHaveNoPixels) {
  FrameImage short_buffer = numbered_picture(3, 2);
  short_buffer.rgba.pop_back();
  // The first picture has 23 of its 24 bytes. The negative sides must not pass as a small size,
  // and INT_MAX * INT_MAX * 4 wraps to 4 in 32 bits, which 16 bytes would satisfy.
  const std::vector<FrameImage> pictures = {
      short_buffer,
      {-1, 2, std::vector<std::uint8_t>(8)},
      {2, -1, {}},
      {INT_MAX, INT_MAX, std::vector<std::uint8_t>(16)},
  };
  for (const FrameImage& picture : pictures) {
    EXPECT_EQ(picture_pixels(picture).error(), "the picture has no pixels") << picture.width << "x" << picture.height;
    EXPECT_FALSE(crop_picture(picture, {0, 0, 1, 1}));
  }
}

TEST(PicturePixels, CropCopiesTheRectangleRowByRow) {
  const FrameImage picture = numbered_picture(4, 3);
  const velk::Result<FrameImage> crop = crop_picture(picture, {1, 1, 2, 2});
  ASSERT_TRUE(crop) << crop.error();
  EXPECT_EQ(crop->width, 2);
  EXPECT_EQ(crop->height, 2);
  EXPECT_EQ(crop->rgba, (std::vector<std::uint8_t>{1, 1, 7, 255, 2, 1, 7, 255, 1, 2, 7, 255, 2, 2, 7, 255}));

  EXPECT_EQ(crop_picture(picture, {0, 0, 4, 3})->rgba, picture.rgba);
  EXPECT_EQ(crop_picture(picture, {3, 2, 1, 1})->rgba, (std::vector<std::uint8_t>{3, 2, 7, 255}));
  // Columns 3 and 4 are asked for and column 4 does not exist. The crop fails here instead of
  // clipping, so a rectangle has to be clipped beforehand, as resolve_region does.
  EXPECT_FALSE(crop_picture(picture, {3, 0, 2, 1}));
}

}}  // namespace
}  // namespace telmor
