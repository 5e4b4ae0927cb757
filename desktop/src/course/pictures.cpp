/*
 * Makes a lesson's thumbnail and contact sheet from its video. ffmpeg grabs scaled frames into PNG
 * files in a work folder, grab_frames reads them back as pictures, and text laid out as SVG is
 * rendered and blended over them before the result is saved. make_lesson_pictures does both
 * pictures from a single ffmpeg run, while make_thumbnail and make_contact_sheet each do one. The
 * tile grid is computed both in draw_contact_sheet and in contact_sheet_labels, and the two must
 * agree.
 */
#include "course/pictures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "record/cards.h"
#include "record/compose.h"
#include "platform/process.h"
#include "platform/png_file.h"
#include "platform/whole_file.h"
#include "theme/widgets.h"

namespace telmor {
namespace {

constexpr std::uint32_t kThumbWidth = 1280, kThumbHeight = 720;
// The title is tried at 84, 80, 76 and so on down to 44, within a column 700 wide.
constexpr float kTitleStart = 84, kTitleSmallest = 44, kTitleStep = 4, kTitleWidth = 700;
constexpr std::size_t kTitleMostLines = 3;
constexpr std::string_view kThumbFrame = "thumb-frame.png";

// The sheet's size follows from the grid below. Six columns end at 8 + 5 * 392 + 384 = 2352, plus
// a margin of 8 gives 2360; four rows take 4 * 254 + 8 = 1024. A change to the tiles, steps or
// margin has to be carried over here.
constexpr std::uint32_t kSheetWidth = 2360, kSheetHeight = 1024;
constexpr std::uint32_t kTileWidth = 384, kTileHeight = 216;
constexpr int kTiles = 24, kColumns = 6;
// The steps leave 392 - 384 = 8 pixels between columns and 254 - 216 = 38 under each tile, where
// its label goes.
constexpr int kTileStepX = 392, kTileStepY = 254, kTileMargin = 8;
constexpr int kLabelDx = 4, kLabelDy = 238;  // from the tile's top-left corner to the label's baseline
constexpr std::uint8_t kSheetColour[3] = {0x0b, 0x0b, 0x10};

// The templates with "{}" are fmt format strings, so any other brace in them would have to be
// doubled.
constexpr std::string_view kSvgOpen = R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}">)";
constexpr std::string_view kKickerText =
    R"(<text x="64" y="{}" font-family="Liberation Sans" font-size="32" font-weight="700" fill="#f0347a" letter-spacing="1">{}</text>)";
constexpr std::string_view kTitleLine =
    R"(<text x="64" y="{}" font-family="Liberation Sans" font-size="{}" font-weight="700" fill="#ffffff">{}</text>)";
constexpr std::string_view kAccentBar = R"(<rect x="64" y="{}" width="120" height="8" rx="4" fill="#f0347a"/>)";
constexpr std::string_view kMakerWord =
    R"(<text x="64" y="664" font-family="Liberation Sans" font-size="34" font-weight="700" fill="#eeedf3">TELMOR</text>)";
// Appended as it stands, not formatted. The raw string needs its own delimiter because the text
// contains a closing parenthesis followed by a quote, which would end a plain one. The gradient
// stays at least 0.88 opaque up to x = 704 (0.55 of 1280) to keep the text at the left readable,
// and fades out at the right edge.
constexpr std::string_view kThumbBackground =
    R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#0b0b10" stop-opacity="0.96"/><stop offset="0.55" stop-color="#0b0b10" stop-opacity="0.88"/><stop offset="0.8" stop-color="#0b0b10" stop-opacity="0.25"/><stop offset="1" stop-color="#0b0b10" stop-opacity="0"/></linearGradient></defs><rect width="1280" height="720" fill="url(#g)"/>)svg";
constexpr std::string_view kTileLabel =
    R"(<text x="{}" y="{}" font-family="Liberation Sans" font-size="20" fill="#d6d4dd">{}</text>)";

// Halves away from zero.
long whole(float x) { return std::lround(x); }

// The wrapped lines must be at most three, and none may measure wider than the column.
bool title_fits(const std::vector<std::string>& lines, float size) {
  if (lines.size() > kTitleMostLines) return false;
  return std::all_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return measure_text_width(line, size, true) <= kTitleWidth; });
}

std::uint64_t whole_milliseconds(double seconds) {
  const double ms = std::round(seconds * 1000.0);
  // The comparison is also false for NaN. Converting NaN or a negative number to an unsigned
  // integer would be undefined.
  return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

// A grab file read back as a picture.
velk::Result<Picture> read_grab(const std::filesystem::path& file) {
  velk::Result<FrameImage> image = read_png_file(file.string());
  if (!image) return velk::fail(fmt::format("could not read {}: {}", file.string(), image.error()));
  Picture picture;
  picture.width = static_cast<std::uint32_t>(image->width);
  picture.height = static_cast<std::uint32_t>(image->height);
  picture.rgba = std::move(image->rgba);
  return picture;
}

FrameGrab thumbnail_grab(double at, const std::filesystem::path& work) {
  return {at, kThumbWidth, kThumbHeight, work / kThumbFrame};
}

std::vector<FrameGrab> tile_grabs(const std::vector<double>& times, const std::filesystem::path& work) {
  std::vector<FrameGrab> grabs;
  for (std::size_t k = 0; k < times.size(); ++k) {
    // Each tile needs a file name of its own, as one ffmpeg run writes them all: sheet00.png,
    // sheet01.png and so on.
    grabs.push_back({times[k], kTileWidth, kTileHeight, work / fmt::format("sheet{:02}.png", k)});
  }
  return grabs;
}

// The overlay over the picture beneath at (0, 0), source over.
void draw_over(Picture& beneath, const Picture& overlay) {
  blend_image(beneath.rgba, beneath.width, beneath.height, overlay, 0, 0, 1.0f);
}

Picture blank_sheet() {
  Picture sheet;
  sheet.width = kSheetWidth;
  sheet.height = kSheetHeight;
  sheet.rgba.resize(static_cast<std::size_t>(kSheetWidth) * kSheetHeight * 4);
  // Four bytes a pixel: the colour, then full alpha, so the gaps between tiles are opaque.
  for (std::size_t at = 0; at < sheet.rgba.size(); at += 4) {
    std::copy(std::begin(kSheetColour), std::end(kSheetColour), sheet.rgba.begin() + static_cast<std::ptrdiff_t>(at));
    sheet.rgba[at + 3] = 255;
  }
  return sheet;
}

velk::Result<std::monostate> draw_thumbnail(Picture& frame, std::string_view title, std::string_view kicker,
                                            const std::filesystem::path& thumbnail) {
  // Rendered at the size of the thumbnail grab, so it covers the frame exactly when drawn at (0,
  // 0).
  const std::optional<Picture> overlay = render_svg_to_pixmap(thumbnail_document(title, kicker), kThumbWidth, kThumbHeight);
  if (!overlay) return velk::fail("the thumbnail could not be drawn");
  draw_over(frame, *overlay);
  return save_rgba_png(frame, thumbnail);
}

velk::Result<std::monostate> draw_contact_sheet(const std::vector<Picture>& tiles, const std::vector<double>& times,
                                                const std::filesystem::path& sheet_path) {
  Picture sheet = blank_sheet();
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    // Tiles fill row by row: k = 8 is column 2, row 1, so x = 2 * 392 + 8 = 792 and y = 254 + 8 =
    // 262.
    const std::int64_t x = kTileStepX * static_cast<std::int64_t>(k % kColumns) + kTileMargin;
    const std::int64_t y = kTileStepY * static_cast<std::int64_t>(k / kColumns) + kTileMargin;
    blend_image(sheet.rgba, sheet.width, sheet.height, tiles[k], x, y, 1.0f);
  }
  const std::optional<Picture> labels = render_svg_to_pixmap(contact_sheet_labels(times), kSheetWidth, kSheetHeight);
  if (!labels) return velk::fail("the labels could not be drawn");
  draw_over(sheet, *labels);
  return save_rgba_png(sheet, sheet_path);
}

}  // namespace

std::vector<std::string> grab_arguments(double seconds, const std::string& video, std::uint32_t width,
                                        std::uint32_t height, const std::string& output) {
  // "-ss" stands before "-i", which makes ffmpeg seek in the input instead of decoding and
  // discarding everything up to that time.
  return {"-y", "-hide_banner", "-loglevel", "error", "-ss", fmt::format("{:.3f}", seconds), "-i", video,
          "-frames:v", "1", "-vf", fmt::format("scale={}:{}", width, height), output};
}

// With several grabs the video is decoded once and split into a branch per grab. Two grabs start
// the graph with "[0:v]split=2[s0][s1]"; branch k then runs from [sk] through both trims and the
// scale to [gk], which becomes its own output file.
std::vector<std::string> grabs_arguments(const std::string& video, const std::vector<FrameGrab>& grabs) {
  if (grabs.size() == 1) {
    const FrameGrab& only = grabs.front();
    return grab_arguments(only.seconds, video, only.width, only.height, only.file.string());
  }
  // The second trim ends its branch after the one frame, so later frames are not scaled for it.
  std::string graph = fmt::format("[0:v]split={}", grabs.size());
  for (std::size_t k = 0; k < grabs.size(); ++k) graph += fmt::format("[s{}]", k);
  for (std::size_t k = 0; k < grabs.size(); ++k) {
    // The first trim drops frames before the wanted time, so the branch yields the first frame at
    // or after it. A time past the last frame would leave the branch empty, which is why callers
    // pass times no later than that frame.
    graph += fmt::format(";[s{}]trim=start={:.3f},trim=end_frame=1,scale={}:{}[g{}]", k, grabs[k].seconds,
                         grabs[k].width, grabs[k].height, k);
  }
  std::vector<std::string> arguments{"-y", "-hide_banner", "-loglevel", "error", "-i", video, "-filter_complex", graph};
  for (std::size_t k = 0; k < grabs.size(); ++k) {
    // ffmpeg applies output options to the next file named, so "-map" and "-frames:v" are repeated
    // for each.
    const std::string output[] = {"-map", fmt::format("[g{}]", k), "-frames:v", "1", grabs[k].file.string()};
    arguments.insert(arguments.end(), std::begin(output), std::end(output));
  }
  return arguments;
}

// The pictures come back in the order of the grabs, which callers rely on to match them with their
// times.
velk::Result<std::vector<Picture>> grab_frames(const std::string& ffmpeg, const std::string& video,
                                               const std::vector<FrameGrab>& grabs) {
  if (grabs.empty()) return std::vector<Picture>{};
  // Listed for the interrupt cleanup while the run may write them; each is removed when this returns.
  std::vector<TemporaryFile> files;
  for (const FrameGrab& grab : grabs) {
    std::error_code ignored;
    // Removes a file left from an earlier run, so that it cannot be read as this run's frame if
    // ffmpeg writes none.
    std::filesystem::remove(grab.file, ignored);
    files.push_back(TemporaryFile::listed(grab.file, grab.file));
  }
  VELK_TRY_VOID(run_ffmpeg(ffmpeg, grabs_arguments(video, grabs)));
  std::vector<Picture> pictures;
  for (const FrameGrab& grab : grabs) {
    VELK_TRY(picture, read_grab(grab.file));
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

velk::Result<std::monostate> run_ffmpeg(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> command{program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  velk::Result<ChildProcess> child = start_child(command, ChildStreams{false, ChildError::Capture});
  if (!child) return velk::fail(fmt::format("could not start ffmpeg: {}", child.error()));
  std::string errors;
  velk::Result<ChildStatus> status = child->communicate({}, &errors, nullptr);
  if (!status) return velk::fail(fmt::format("ffmpeg failed: {}", status.error()));
  // ffmpeg's standard error is captured for this: its last line becomes the message.
  if (!status->success()) return velk::fail(fmt::format("ffmpeg failed: {}", last_output_line(errors)));
  return std::monostate{};
}

velk::Result<std::monostate> save_rgba_png(const Picture& picture, const std::filesystem::path& path) {
  // Widened before multiplying, so the product is not computed in 32 bits.
  const std::size_t needed = static_cast<std::size_t>(picture.width) * picture.height * 4;
  // The empty test catches a picture of zero size, for which needed is 0 and the second test would
  // pass. Bytes beyond needed are cut off below.
  if (picture.rgba.empty() || picture.rgba.size() < needed) return velk::fail("picture size");
  FrameImage image;
  image.width = static_cast<int>(picture.width);
  image.height = static_cast<int>(picture.height);
  image.rgba.assign(picture.rgba.begin(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(needed));
  velk::Result<std::monostate> written = write_png_file(path.string(), image);
  if (!written) return velk::fail(fmt::format("could not write {}: {}", path.string(), written.error()));
  return std::monostate{};
}

double last_frame_time(std::uint64_t frames, std::uint32_t fps) {
  if (frames == 0 || fps == 0) return 0.0;
  // The integer division rounds down to a millisecond on purpose. With 300 frames at 30 fps,
  // 299000 / 30 gives 9966, so 9.966 s; the frame sits at 9.9667 s, and 9.967 would already lie
  // past it.
  return static_cast<double>((frames - 1) * 1000 / fps) / 1000.0;
}

// Shrinks the title until it fits, then centres the block vertically and places the kicker above
// it and the bar below. One line at size 84 has a block of 92.4 and a top of 16.8 + 313.8 = 330.6,
// which puts the kicker at 297, the baseline at 406 and the bar at 449.
ThumbnailLayout thumbnail_layout(std::string_view title) {
  ThumbnailLayout layout;
  float size = kTitleStart;
  std::vector<std::string> lines = wrap_text_lines(title, size, true, kTitleWidth);
  // Stops at the smallest size even if the title still does not fit; its lines are all kept, so
  // there may be more than three.
  while (!title_fits(lines, size) && size > kTitleSmallest) {
    size -= kTitleStep;
    lines = wrap_text_lines(title, size, true, kTitleWidth);
  }
  const float block = static_cast<float>(lines.size()) * 1.1f * size;
  const float top = 0.2f * size + (static_cast<float>(kThumbHeight) - block) * 0.5f;
  layout.font_size = size;
  layout.kicker_y = whole(top - 34.0f);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    layout.line_ys.push_back(whole(static_cast<float>(i) * size * 1.1f + 0.9f * size + top));
  }
  layout.bar_y = whole(block + top + 26.0f);
  layout.lines = std::move(lines);
  return layout;
}

std::string thumbnail_document(std::string_view title, std::string_view kicker) {
  const ThumbnailLayout layout = thumbnail_layout(title);
  std::string svg = fmt::format(kSvgOpen, kThumbWidth, kThumbHeight);
  // SVG paints in document order, so the background has to come before the text.
  svg += kThumbBackground;
  // Upper-cased before escaping; the other way round would turn an entity such as "&amp;" into
  // "&AMP;".
  svg += fmt::format(kKickerText, layout.kicker_y, xml_escape(upper_case(kicker)));
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    svg += fmt::format(kTitleLine, layout.line_ys[i], layout.font_size, xml_escape(layout.lines[i]));
  }
  svg += fmt::format(kAccentBar, layout.bar_y);
  svg += kMakerWord;
  svg += "</svg>";
  return svg;
}

velk::Result<std::monostate> make_thumbnail(const std::string& ffmpeg, const std::string& video, double at,
                                            std::string_view title, std::string_view kicker,
                                            const std::filesystem::path& work, const std::filesystem::path& thumbnail) {
  VELK_TRY(frames, grab_frames(ffmpeg, video, {thumbnail_grab(at, work)}));
  return draw_thumbnail(frames.front(), title, kicker, thumbnail);
}

// Gives the middle of each of 24 equal slices: a duration of 120 has slices of 5 and times 2.5,
// 7.5 up to 117.5. Times beyond the latest one are pulled back to it, and the outer max keeps the
// result from going below 0.
std::vector<double> contact_sheet_times(double duration, double latest) {
  const double step = duration / kTiles;
  std::vector<double> times;
  for (int k = 0; k < kTiles; ++k) {
    const double t = std::round(step * (k + 0.5) * 1000.0) / 1000.0;
    times.push_back(std::max(0.0, std::min(t, latest)));
  }
  return times;
}

std::string tile_clock(double seconds) {
  const std::uint64_t ms = whole_milliseconds(seconds);
  // Tenths are cut, not rounded: 75.26 s is 75260 ms and reads "1:15.2". Minutes run on past 59,
  // so an hour is "60:00.0".
  return fmt::format("{}:{:02}.{}", ms / 60000, (ms / 1000) % 60, (ms / 100) % 10);
}

std::string contact_sheet_labels(const std::vector<double>& times) {
  std::string svg = fmt::format(kSvgOpen, kSheetWidth, kSheetHeight);
  for (std::size_t k = 0; k < times.size(); ++k) {
    // The same grid as in draw_contact_sheet, moved to the label's baseline: the first label is at
    // (12, 246).
    const int x = kTileStepX * static_cast<int>(k % kColumns) + kTileMargin + kLabelDx;
    const int y = kTileStepY * static_cast<int>(k / kColumns) + kTileMargin + kLabelDy;
    svg += fmt::format(kTileLabel, x, y, tile_clock(times[k]));
  }
  svg += "</svg>";
  return svg;
}

velk::Result<std::monostate> make_contact_sheet(const std::string& ffmpeg, const std::string& video, double duration,
                                                double latest, const std::filesystem::path& work,
                                                const std::filesystem::path& sheet) {
  const std::vector<double> times = contact_sheet_times(duration, latest);
  VELK_TRY(tiles, grab_frames(ffmpeg, video, tile_grabs(times, work)));
  return draw_contact_sheet(tiles, times, sheet);
}

velk::Result<std::monostate> make_lesson_pictures(const std::string& ffmpeg, const std::string& video,
                                                  const LessonPictures& pictures, const std::filesystem::path& work) {
  const std::vector<double> times = contact_sheet_times(pictures.duration, pictures.latest);
  std::vector<FrameGrab> grabs = tile_grabs(times, work);
  // The thumbnail's grab goes first, so its picture is frames.front() below.
  grabs.insert(grabs.begin(), thumbnail_grab(pictures.thumbnail_at, work));
  VELK_TRY(frames, grab_frames(ffmpeg, video, grabs));
  VELK_TRY_VOID(draw_thumbnail(frames.front(), pictures.title, pictures.kicker, pictures.thumbnail));
  // Once the thumbnail is gone, frames[k] belongs to times[k] again, as the contact sheet needs.
  frames.erase(frames.begin());
  return draw_contact_sheet(frames, times, pictures.contact_sheet);
}

}  // namespace telmor
