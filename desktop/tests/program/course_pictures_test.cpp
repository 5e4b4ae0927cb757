/*
 * Checks the two pictures made from a lesson's video: a thumbnail with a title over a darkened
 * frame, and a contact sheet of 24 small frames with their times. The pure steps come first, with
 * arguments, times, layout and SVG text compared with fixed values. Whole pictures are then made
 * with a fake ffmpeg that logs its arguments, and at the end with the real one on a ten-frame
 * video. In both cases a time becomes a grab written to a work folder, which is read back, drawn
 * into the picture and deleted. Grab times must not pass the last frame's start, which ties
 * last_frame_time to the sheet's times.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "course/pictures.h"
#include "course_support.h"
#include "record/cards.h"
#include "platform/png_file.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

namespace fs = std::filesystem;
using course_test::FakeTools;
using course_test::logged_grabs;
using course_test::LoggedGrab;
using record_test::logged_runs;
using record_test::ScopedEnv;
using record_test::TempFolder;

// Given as the latest time allowed, it leaves the sheet's times as they are; tests that are not
// about the end of the video use it.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// Red, green and blue of one pixel; alpha is dropped. Rows lie one after another with four bytes a
// pixel, so (8, 8) in a picture 2360 wide starts at byte (8 * 2360 + 8) * 4 = 75552. x and y must
// lie inside the picture, as nothing checks them.
std::array<std::uint8_t, 3> pixel(const FrameImage& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

// The order matters to FFmpeg: -ss before -i seeks in the input. Entry 5 is the time with three
// decimals and entry 11 the scale filter, the two looked at alone below.
TEST(CoursePictures, GrabArgumentsAreTheThirteenOfTheGrab) {
  EXPECT_EQ(grab_arguments(12.5, "L/lesson.mp4", 1280, 720, "L/thumb-frame.png"),
            (std::vector<std::string>{"-y", "-hide_banner", "-loglevel", "error", "-ss", "12.500", "-i", "L/lesson.mp4",
                                      "-frames:v", "1", "-vf", "scale=1280:720", "L/thumb-frame.png"}));
  EXPECT_EQ(grab_arguments(0.0, "v.mp4", 384, 216, "s.png")[5], "0.000");
  EXPECT_EQ(grab_arguments(0.0, "v.mp4", 384, 216, "s.png")[11], "scale=384:216");
  EXPECT_EQ(grabs_arguments("v.mp4", {FrameGrab{2.0, 384, 216, "s.png"}}), grab_arguments(2.0, "v.mp4", 384, 216, "s.png"))
      << "a lone grab seeks";
}

// FFmpeg finds no picture at a time past the last frame's start, so grabs stop there: rounded
// down to whole milliseconds, since the grab's time is written with three decimals.
TEST(CoursePictures, LastFrameTimeIsTheLastFramesStartRoundedDown) {
  struct Row {
    std::uint64_t frames;
    std::uint32_t fps;
    double seconds;
  };
  // The last frame starts at (frames - 1) / fps. For 30 frames at 30 fps that is 0.9666..., cut to
  // 0.966; rounding to 0.967 would ask for a time after the frame's start and get no picture. One
  // frame, no frames and a rate of zero all give 0.
  const Row rows[] = {{10, 5, 1.8}, {30, 30, 0.966}, {2, 3, 0.333}, {1, 30, 0.0}, {0, 30, 0.0}, {5, 0, 0.0}};
  for (const Row& row : rows) EXPECT_DOUBLE_EQ(last_frame_time(row.frames, row.fps), row.seconds) << row.frames;
}

TEST(CoursePictures, ThumbnailLayoutShrinksTheTitleToFit) {
  // Expected heights in the picture, from the top: the kicker, the baseline of each title line,
  // and the bar below them.
  struct Row {
    std::string title;
    long kicker_y;
    std::vector<long> line_ys;
    long bar_y;
  };
  // Two words that cannot share a line at 84 but each fit alone.
  const std::string wide = "Wwwwwww Wwwwwww";
  // The second row is only right if this title really wraps in two at size 84, which depends on
  // the font; the test stops here if it does not.
  ASSERT_EQ(wrap_text_lines(wide, 84, true, 700).size(), 2u);
  // The text block stays centred: each title line adds 92 to its height and so lifts the kicker by
  // about half of that, from 343 to 297 to 250. The bar lies 43 below the last line, as in 449 -
  // 406 and 495 - 452. An empty title has no lines, and the bar follows the kicker.
  const Row rows[] = {
      {"Forces", 297, {406}, 449},
      {wide, 250, {360, 452}, 495},
      {"", 343, {}, 403},
  };
  for (const Row& row : rows) {
    const ThumbnailLayout layout = thumbnail_layout(row.title);
    EXPECT_EQ(layout.font_size, 84.0f) << row.title;
    EXPECT_EQ(layout.kicker_y, row.kicker_y) << row.title;
    EXPECT_EQ(layout.line_ys, row.line_ys) << row.title;
    EXPECT_EQ(layout.bar_y, row.bar_y) << row.title;
  }
  // A title too long for three lines at 84 is set smaller until it fits.
  const ThumbnailLayout shrunk = thumbnail_layout("Momentum and impulse in one and two dimensional elastic collisions");
  EXPECT_LT(shrunk.font_size, 84.0f);
  EXPECT_LE(shrunk.lines.size(), 3u);
  std::string endless;
  for (int i = 0; i < 40; ++i) endless += "Wwwwwwwww ";
  // Forty wide words do not fit in three lines even at 44, where the shrinking stops. The lines
  // are then kept rather than cut, and the last lies below the picture's height of 720.
  const ThumbnailLayout smallest = thumbnail_layout(endless);
  EXPECT_EQ(smallest.font_size, 44.0f);
  EXPECT_GT(smallest.lines.size(), 3u);
  EXPECT_GT(smallest.line_ys.back(), 720) << "drawn below the picture when it must";
}

TEST(CoursePictures, ThumbnailDocumentUpperCasesAndEscapesTheKicker) {
  // Upper-casing must come before escaping, or &amp; would turn into &AMP;. The ß becomes two
  // letters, so changing the text byte by byte would not do. The title is escaped too but keeps
  // its case.
  const std::string svg = thumbnail_document("F & <m>", "straße & <b>");
  EXPECT_NE(svg.find(R"(letter-spacing="1">STRASSE &amp; &lt;B&gt;</text>)"), std::string::npos) << svg;
  EXPECT_NE(svg.find(R"(font-size="84" font-weight="700" fill="#ffffff">F &amp; &lt;m&gt;</text>)"),
            std::string::npos);
  EXPECT_EQ(svg.rfind(R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720"><defs>)", 0), 0u);
  // An empty kicker still writes its text element, with nothing in it.
  EXPECT_NE(thumbnail_document("T", "").find(R"(letter-spacing="1"></text>)"), std::string::npos);
}

TEST(CoursePictures, ContactSheetTimesAndLabels) {
  // Each tile shows the middle of its share of the video: 60 s / 24 = 2.5 s, so tile k is at (k +
  // 0.5) * 2.5, from 1.25 to 58.75.
  const std::vector<double> minute = contact_sheet_times(60.0, kNoLimit);
  ASSERT_EQ(minute.size(), 24u);
  EXPECT_DOUBLE_EQ(minute.front(), 1.25);
  EXPECT_DOUBLE_EQ(minute[1], 3.75);
  EXPECT_DOUBLE_EQ(minute.back(), 58.75);
  for (double t : contact_sheet_times(0.0, kNoLimit)) EXPECT_EQ(t, 0.0);
  // A one-second video at 30 fps: the last tiles stop at the last frame.
  const std::vector<double> short_video = contact_sheet_times(1.0, last_frame_time(30, 30));
  // Tile 23 would be at 23.5 / 24 = 0.979 s and is held at 0.966. Tile 22, at 0.9375 s, is early
  // enough and only rounded to milliseconds, giving 0.938.
  EXPECT_DOUBLE_EQ(short_video.back(), 0.966);
  EXPECT_DOUBLE_EQ(short_video[22], 0.938);

  struct Row {
    double seconds;
    std::string_view clock;
  };
  // Tenths are cut, not rounded: 3.75 shows as 3.7. Minutes run on past an hour, so 3725.5 s is 62
  // minutes and 5.5 s, and a negative time shows as zero.
  const Row clocks[] = {{1.25, "0:01.2"}, {3.75, "0:03.7"}, {58.75, "0:58.7"}, {83.45, "1:23.4"},
                        {3725.5, "62:05.5"}, {0.0, "0:00.0"}, {-2.0, "0:00.0"}};
  for (const Row& row : clocks) EXPECT_EQ(tile_clock(row.seconds), row.clock) << row.seconds;

  // A label stands 4 to the right of its tile's left edge and 238 below its top. The first tile is
  // at (8, 8), giving (12, 246); the last is at (1968, 770), giving (1972, 1008).
  const std::string labels = contact_sheet_labels(minute);
  EXPECT_NE(labels.find(R"(<text x="12" y="246" font-family="Liberation Sans" font-size="20" fill="#d6d4dd">0:01.2</text>)"),
            std::string::npos);
  EXPECT_NE(labels.find(R"(<text x="1972" y="1008" font-family="Liberation Sans" font-size="20" fill="#d6d4dd">0:58.7</text>)"),
            std::string::npos);
}

TEST(CoursePictures, ContactSheetGrabsTwentyFourTilesInOneRun) {
  FakeTools tools;
  TempFolder work;
  const fs::path sheet = work / "l.contact.png";
  const velk::Result<std::monostate> made = make_contact_sheet(tools.ffmpeg.string(), "/v/l.mp4", 60.0, kNoLimit,
                                                               work.path, sheet);
  ASSERT_TRUE(made.ok()) << made.error();
  const auto runs = logged_runs(tools.ffmpeg_log());
  ASSERT_EQ(runs.size(), 1u);
  // The input is opened once, with no seek before it, because the same run serves all 24 times.
  EXPECT_EQ(std::vector<std::string>(runs[0].begin(), runs[0].begin() + 6),
            (std::vector<std::string>{"-y", "-hide_banner", "-loglevel", "error", "-i", "/v/l.mp4"}));
  const std::vector<LoggedGrab> grabs = logged_grabs(runs[0]);
  ASSERT_EQ(grabs.size(), 24u);
  // Grab files are numbered from 00 in the order of the tiles.
  EXPECT_EQ(grabs[0], (LoggedGrab{"1.250", "384:216", (work / "sheet00.png").string()}));
  EXPECT_EQ(grabs[1], (LoggedGrab{"3.750", "384:216", (work / "sheet01.png").string()}));
  EXPECT_EQ(grabs[23], (LoggedGrab{"58.750", "384:216", (work / "sheet23.png").string()}));
  const velk::Result<FrameImage> image = read_png_file(sheet.string());
  ASSERT_TRUE(image.ok());
  // Six columns of 384 and four rows of 216, with a step of 392 across and 254 down and a margin
  // of 8: 6 * 392 + 8 = 2360 and 4 * 254 + 8 = 1024.
  EXPECT_EQ(image->width, 2360);
  EXPECT_EQ(image->height, 1024);
  const std::array<std::uint8_t, 3> tile{30, 160, 90}, background{0x0b, 0x0b, 0x10};
  EXPECT_EQ(pixel(*image, 8, 8), tile);
  // The last tile starts at (1968, 770), and 383 and 215 lead to its last pixel. Together with (8,
  // 8) and the background at (7, 7), this catches a grid that is off by one.
  EXPECT_EQ(pixel(*image, 1968 + 383, 770 + 215), tile) << "the 24th tile's far corner";
  EXPECT_EQ(pixel(*image, 2355, 20), background);
  EXPECT_EQ(pixel(*image, 7, 7), background);
  EXPECT_EQ(pixel(*image, 300, 1020), background);
  // The sheet was written into the work folder as well, so the one entry left is the sheet itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(work.path), fs::directory_iterator()), 1) << "grabs are deleted";
}

TEST(CoursePictures, ContactSheetEndsWhenFfmpegFails) {
  FakeTools tools;
  // Makes the fake ffmpeg fail at its first grab.
  ScopedEnv fail("FAKE_GRAB_FAIL_AT", "1");
  TempFolder work;
  const velk::Result<std::monostate> made =
      make_contact_sheet(tools.ffmpeg.string(), "v.mp4", 60.0, kNoLimit, work.path, work / "c.png");
  ASSERT_FALSE(made.ok());
  EXPECT_EQ(made.error(), "ffmpeg failed: Invalid frame time");
  // A failed run is not tried again.
  EXPECT_EQ(logged_runs(tools.ffmpeg_log()).size(), 1u);
  EXPECT_TRUE(fs::is_empty(work.path)) << "no sheet, no grabs left";
}

TEST(CoursePictures, ThumbnailDarkensTheFrameOnTheLeft) {
  FakeTools tools;
  TempFolder work;
  const fs::path thumbnail = work / "l.thumbnail.png";
  const velk::Result<std::monostate> made =
      make_thumbnail(tools.ffmpeg.string(), "L/l.mp4", 4.0, "Forces", "Lesson 1 of 2", work.path, thumbnail);
  ASSERT_TRUE(made.ok()) << made.error();
  const auto runs = logged_runs(tools.ffmpeg_log());
  ASSERT_EQ(runs.size(), 1u);
  // A thumbnail needs one frame at full size, so it uses the seeking form of the arguments.
  EXPECT_EQ(runs[0], grab_arguments(4.0, "L/l.mp4", 1280, 720, (work / "thumb-frame.png").string()));
  EXPECT_FALSE(fs::exists(work / "thumb-frame.png"));
  const velk::Result<FrameImage> image = read_png_file(thumbnail.string());
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image->width, 1280);
  EXPECT_EQ(image->height, 720);
  // Row 700 lies well below the title and the bar, which ends a one-line layout near 449, so these
  // pixels show only the frame and the gradient.
  EXPECT_LT(pixel(*image, 20, 700)[0], 30) << "the gradient is dark on the left";
  EXPECT_GT(pixel(*image, 1278, 700)[0], 190) << "and clear on the right";
}

TEST(CoursePictures, GrabFailures) {
  FakeTools tools;
  TempFolder work;
  const velk::Result<std::monostate> missing =
      make_thumbnail((work / "no-ffmpeg").string(), "v.mp4", 0, "T", "K", work.path, work / "t.png");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "could not start ffmpeg: No such file or directory");
  // The fake now leaves no picture behind, as FFmpeg does for a time past the end. The error then
  // comes from reading the grab, not from the run.
  ScopedEnv nothing("FAKE_GRAB_NOTHING", "1");
  const velk::Result<std::monostate> no_picture =
      make_thumbnail(tools.ffmpeg.string(), "v.mp4", 0, "T", "K", work.path, work / "t.png");
  ASSERT_FALSE(no_picture.ok());
  EXPECT_EQ(no_picture.error().rfind("could not read " + (work / "thumb-frame.png").string() + ": ", 0), 0u)
      << no_picture.error();
  EXPECT_FALSE(fs::exists(work / "t.png"));
  // A grab left by an earlier, interrupted run is not this run's frame.
  record_test::write_text(work / "thumb-frame.png", record_test::read_text(tools.tools / "1280:720.png"));
  const velk::Result<std::monostate> stale =
      make_thumbnail(tools.ffmpeg.string(), "v.mp4", 0, "T", "K", work.path, work / "t.png");
  ASSERT_FALSE(stale.ok());
  EXPECT_EQ(stale.error().rfind("could not read " + (work / "thumb-frame.png").string() + ": ", 0), 0u);
  // The planted file is gone too, so cleaning up also happens on the way out of a failure.
  EXPECT_TRUE(fs::is_empty(work.path));
}

// With the real FFmpeg: a one-second video of ten different frames at 10 fps, the last frame
// starting at 0.9 s.
class CoursePicturesVideo : public testing::Test {
 protected:
  // A failed ASSERT here ends the set-up and keeps the test body from running without its video.
  void SetUp() override {
    if (!record_test::program_on_path("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const velk::Result<std::monostate> made =
        run_ffmpeg("ffmpeg", {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                              "testsrc=size=160x90:rate=10:duration=1", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                              video.string()});
    ASSERT_TRUE(made.ok()) << made.error();
  }

  // The frame that a lone grab (seeking before the input) gives at that time.
  Picture alone(double seconds, std::uint32_t width = 160, std::uint32_t height = 90) {
    // ASSERT cannot be used in a function that returns a value, so a failure is recorded and an
    // empty picture returned; comparing it with a real frame then fails as well.
    velk::Result<std::vector<Picture>> grabbed =
        grab_frames("ffmpeg", video.string(), {FrameGrab{seconds, width, height, work / "alone.png"}});
    EXPECT_TRUE(grabbed.ok()) << seconds << ": " << grabbed.error();
    return grabbed ? std::move(grabbed->front()) : Picture{};
  }

  // Must stay above video, whose initial value is built from it: members are initialised in the
  // order they are declared.
  TempFolder work;
  fs::path video = work / "ten.mp4";
};

// Each branch of the one run keeps the frame a lone grab keeps: the first that starts at or
// after its time, the same frame again for a time asked twice, and the last frame at its start.
TEST_F(CoursePicturesVideo, OneRunGrabsTheFramesOfLoneGrabs) {
  // Frames start at 0.0, 0.1 and so on to 0.9. The times lie just before, on and just after such a
  // start: 0.099 and 0.1 give the second frame, 0.101 the third, both 0.45 the one at 0.5, and
  // 0.899 and 0.9 the last.
  const double times[] = {0.0, 0.099, 0.1, 0.101, 0.45, 0.45, 0.899, 0.9};
  std::vector<FrameGrab> grabs;
  for (std::size_t k = 0; k < std::size(times); ++k) {
    grabs.push_back({times[k], 160, 90, work / fmt::format("g{}.png", k)});
  }
  // Pictures come back in the order of the grabs, so index k is the same time in both lists.
  const velk::Result<std::vector<Picture>> one_run = grab_frames("ffmpeg", video.string(), grabs);
  ASSERT_TRUE(one_run.ok()) << one_run.error();
  ASSERT_EQ(one_run->size(), std::size(times));
  for (std::size_t k = 0; k < std::size(times); ++k) {
    EXPECT_EQ((*one_run)[k].rgba, alone(times[k]).rgba) << "at " << times[k];
    EXPECT_EQ((*one_run)[k].width, 160u);
  }
  // The comparisons between neighbours show that the frames really differ; without them, a run
  // that gave one frame for all times could agree with equally wrong lone grabs.
  EXPECT_NE((*one_run)[0].rgba, (*one_run)[1].rgba) << "0.099 s shows the second frame";
  EXPECT_EQ((*one_run)[1].rgba, (*one_run)[2].rgba);
  EXPECT_NE((*one_run)[2].rgba, (*one_run)[3].rgba) << "0.101 s shows the third";
  EXPECT_EQ((*one_run)[4].rgba, (*one_run)[5].rgba);
  EXPECT_EQ((*one_run)[6].rgba, (*one_run)[7].rgba);
  for (std::size_t k = 0; k < std::size(times); ++k) EXPECT_FALSE(fs::exists(grabs[k].file)) << k;
}

// A time past the last frame gives no picture, in one run as alone: the first such grab is
// the error, and no grab file stays behind.
TEST_F(CoursePicturesVideo, AGrabPastTheLastFrameIsAnError) {
  // The last frame starts at 0.9 s, so 0.5 has a picture while 0.95 and 2.0 have none. The error
  // must name b.png, the first of the two, and a.png must be deleted although its grab worked.
  const std::vector<FrameGrab> grabs = {{0.5, 160, 90, work / "a.png"}, {0.95, 160, 90, work / "b.png"},
                                        {2.0, 160, 90, work / "c.png"}};
  const velk::Result<std::vector<Picture>> one_run = grab_frames("ffmpeg", video.string(), grabs);
  ASSERT_FALSE(one_run.ok());
  EXPECT_EQ(one_run.error().rfind("could not read " + (work / "b.png").string() + ": ", 0), 0u) << one_run.error();
  for (const FrameGrab& grab : grabs) EXPECT_FALSE(fs::exists(grab.file)) << grab.file;
  // The same late grab alone takes the seeking form and must end in the same error.
  const velk::Result<std::vector<Picture>> lone = grab_frames("ffmpeg", video.string(), {grabs[1]});
  ASSERT_FALSE(lone.ok());
  EXPECT_EQ(lone.error().rfind("could not read " + (work / "b.png").string() + ": ", 0), 0u) << lone.error();
}

// A video shorter than the sheet's 24 tiles: its last tiles hold at the last frame. Both
// pictures of the one run are those that grabbing each frame alone makes.
TEST_F(CoursePicturesVideo, LessonPicturesOfAShortVideo) {
  LessonPictures pictures;
  pictures.thumbnail_at = 0.4;
  pictures.title = "Forces";
  pictures.kicker = "Lesson 1 of 2";
  pictures.duration = 1.0;
  // Ten frames at 10 fps put the last start at 0.9 s, the latest time a tile may ask for.
  pictures.latest = last_frame_time(10, 10);
  pictures.thumbnail = work / "l.thumbnail.png";
  pictures.contact_sheet = work / "l.contact.png";
  const velk::Result<std::monostate> made = make_lesson_pictures("ffmpeg", video.string(), pictures, work.path);
  ASSERT_TRUE(made.ok()) << made.error();

  const velk::Result<std::monostate> thumbnail =
      make_thumbnail("ffmpeg", video.string(), 0.4, "Forces", "Lesson 1 of 2", work.path, work / "alone.thumbnail.png");
  ASSERT_TRUE(thumbnail.ok()) << thumbnail.error();
  // The files are compared byte for byte, so the frame, the text and the PNG encoding must all
  // agree.
  EXPECT_EQ(record_test::read_text(pictures.thumbnail), record_test::read_text(work / "alone.thumbnail.png"));

  const velk::Result<FrameImage> sheet = read_png_file(pictures.contact_sheet.string());
  ASSERT_TRUE(sheet.ok());
  const std::vector<double> times = contact_sheet_times(pictures.duration, pictures.latest);
  // The last tile's middle, 23.5 / 24 = 0.979 s, is held at 0.9; so is tile 22 at 0.938 s.
  ASSERT_EQ(times[23], 0.9);
  // The first tile, one from the middle at 0.479 s, and the two held at the last frame.
  for (const std::size_t k : {0u, 11u, 22u, 23u}) {
    const Picture tile = alone(times[k], 384, 216);
    ASSERT_EQ(tile.rgba.size(), 384u * 216u * 4u);
    // Column and row follow from k by six: tile 23 is in column 5 and row 3, at x = 5 * 392 + 8 =
    // 1968 and y = 3 * 254 + 8 = 770.
    const int x = 392 * static_cast<int>(k % 6) + 8, y = 254 * static_cast<int>(k / 6) + 8;
    std::size_t differing = 0;
    for (int row = 0; row < 216; ++row) {
      // Start of this tile's row within the sheet, whose rows are 2360 pixels of four bytes.
      const auto drawn = sheet->rgba.begin() + ((static_cast<std::ptrdiff_t>(y) + row) * 2360 + x) * 4;
      // Adds one for a row that differs anywhere, so a failure prints a count of rows and not the
      // pixels.
      differing += !std::equal(drawn, drawn + 384 * 4, tile.rgba.begin() + static_cast<std::ptrdiff_t>(row) * 384 * 4);
    }
    EXPECT_EQ(differing, 0u) << "rows of tile " << k << " at " << times[k] << " s";
  }
  for (const char* name : {"thumb-frame.png", "sheet00.png", "sheet23.png"}) EXPECT_FALSE(fs::exists(work / name)) << name;
}

TEST(CoursePictures, SavingChecksThePictureSize) {
  TempFolder work;
  Picture short_picture = record_test::solid_picture(4, 4, 1, 2, 3);
  // A 4x4 picture needs 64 bytes; 60 leaves it one pixel short, and saving must refuse it before
  // reading past the end.
  short_picture.rgba.resize(60);
  const velk::Result<std::monostate> saved = save_rgba_png(short_picture, work / "a.png");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "picture size");
  // Saving does not create missing folders; the system's reason is added to the message.
  const velk::Result<std::monostate> unwritable =
      save_rgba_png(record_test::solid_picture(4, 4, 1, 2, 3), work / "none" / "a.png");
  ASSERT_FALSE(unwritable.ok());
  EXPECT_EQ(unwritable.error(), "could not write " + (work / "none" / "a.png").string() + ": No such file or directory");
}

}}  // namespace
}  // namespace telmor
