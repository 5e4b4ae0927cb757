// The pictures that publish a lesson, made from frames FFmpeg grabs out of its video: the
// thumbnail (one frame at 1280 x 720 under a gradient, a kicker, the title, an accent bar and the
// maker's word) and the contact sheet (24 labelled frames on a 2360 x 1024 sheet). All the frames
// of a lesson's pictures come from one FFmpeg run, which decodes the video once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "record/recording.h"
#include "velk/result.h"

namespace telmor {

// The 13 arguments of one grab: the time with three decimals, "scale=WxH" as "scale={w}:{h}".
std::vector<std::string> grab_arguments(double seconds, const std::string& video, std::uint32_t width,
                                        std::uint32_t height, const std::string& output);

// One frame to grab: its time, the size it is scaled to and the PNG file it is written to.
struct FrameGrab {
  double seconds = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::filesystem::path file;
};

// The arguments of one FFmpeg run that makes every grab from a single decoding of the video.
// Each grab is a branch of the filter graph that keeps the first frame at or after its time
// (the frame "-ss" before the input keeps), scales it and writes it to its own file; a time
// past the last frame writes no file, as with "-ss". A lone grab is the 13 arguments of
// grab_arguments instead: seeking then costs less than decoding up to the time.
std::vector<std::string> grabs_arguments(const std::string& video, const std::vector<FrameGrab>& grabs);

// The grabbed pictures in the order asked, from one FFmpeg run: run_ffmpeg's failures, or
// "could not read {}: {}" for the first grab that cannot be read back. The grab files are
// removed before the run (a file left by an earlier run is never taken for this one's frame)
// and after it, whatever the outcome.
velk::Result<std::vector<Picture>> grab_frames(const std::string& ffmpeg, const std::string& video,
                                               const std::vector<FrameGrab>& grabs);

// One FFmpeg run with standard error captured: "could not start ffmpeg: {}", "ffmpeg failed: {}"
// (the last line of its error output).
velk::Result<std::monostate> run_ffmpeg(const std::string& program, const std::vector<std::string>& arguments);

// The picture as an 8-bit RGBA PNG: "picture size" when its data is short, else
// "could not write {}: {}".
velk::Result<std::monostate> save_rgba_png(const Picture& picture, const std::filesystem::path& path);

// The latest time a grab still finds a picture at: the last frame's start, in whole
// milliseconds rounded down (FFmpeg writes nothing for a time past it).
double last_frame_time(std::uint64_t frames, std::uint32_t fps);

// The title's font size and lines, and the baselines of the thumbnail's texts.
struct ThumbnailLayout {
  float font_size = 84;
  std::vector<std::string> lines;
  long kicker_y = 0;
  std::vector<long> line_ys;
  long bar_y = 0;
};
ThumbnailLayout thumbnail_layout(std::string_view title);

// The thumbnail's overlay document, 1280 x 720.
std::string thumbnail_document(std::string_view title, std::string_view kicker);

// The thumbnail from its own grab, "thumb-frame.png" in the work folder.
velk::Result<std::monostate> make_thumbnail(const std::string& ffmpeg, const std::string& video, double at,
                                            std::string_view title, std::string_view kicker,
                                            const std::filesystem::path& work, const std::filesystem::path& thumbnail);

// The 24 tile times: the middle of each 24th of the video in whole milliseconds, none later
// than `latest`.
std::vector<double> contact_sheet_times(double duration, double latest);

// "m:ss.t" of a time, tenths cut.
std::string tile_clock(double seconds);

// The labels' overlay document, 2360 x 1024.
std::string contact_sheet_labels(const std::vector<double>& times);

// The contact sheet from one run of its 24 grabs, "sheet00.png" to "sheet23.png".
velk::Result<std::monostate> make_contact_sheet(const std::string& ffmpeg, const std::string& video, double duration,
                                                double latest, const std::filesystem::path& work,
                                                const std::filesystem::path& sheet);

// Both pictures of a lesson, as make_thumbnail and make_contact_sheet make them.
struct LessonPictures {
  double thumbnail_at = 0;
  std::string title;
  std::string kicker;
  double duration = 0;
  double latest = std::numeric_limits<double>::infinity();  // no tile later than this
  std::filesystem::path thumbnail;
  std::filesystem::path contact_sheet;
};

// Both pictures from one FFmpeg run of the thumbnail's grab and the 24 tiles'; the errors are those of the two makers,
// the thumbnail's first. Neither picture is written when a grab fails.
velk::Result<std::monostate> make_lesson_pictures(const std::string& ffmpeg, const std::string& video,
                                                  const LessonPictures& pictures, const std::filesystem::path& work);

}  // namespace telmor
