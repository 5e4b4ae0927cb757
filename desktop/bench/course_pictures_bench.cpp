// A lesson's pictures (its thumbnail and its contact sheet) made from a 20-second 1280 x 720
// test video, encoded once with the recording's own encoder settings. FFmpeg does the work in
// a child process, so the figure that counts is the wall time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "course/pictures.h"
#include "record/frames.h"

namespace { namespace CORVEL_UNITY_ID {

namespace fs = std::filesystem;

constexpr double kSeconds = 20.0;

// The folder with the test video, made on first use and removed when the program ends.
struct TestVideo {
  fs::path folder;
  std::string ffmpeg;
  std::string error;

  TestVideo() {
    const std::optional<std::string> found = telmor::find_ffmpeg();
    if (!found) {
      error = "ffmpeg is not installed";
      return;
    }
    ffmpeg = *found;
    std::string pattern = (fs::temp_directory_path() / "course-pictures-bench.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error = "no temporary folder";
      return;
    }
    folder = pattern;
    const velk::Result<std::monostate> made = telmor::run_ffmpeg(
        ffmpeg, {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                 "testsrc=size=1280x720:rate=30:duration=20", "-c:v", "libx264", "-preset", "medium", "-crf", "18",
                 "-pix_fmt", "yuv420p", "-movflags", "+faststart", video()});
    if (!made) error = made.error();
  }
  ~TestVideo() {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
  std::string video() const { return (folder / "lesson.mp4").string(); }
};

const TestVideo& test_video() {
  static const TestVideo video;
  return video;
}

void BM_LessonPictures(benchmark::State& state) {
  const TestVideo& test = test_video();
  if (!test.error.empty()) {
    state.SkipWithError(test.error.c_str());
    return;
  }
  telmor::LessonPictures pictures;
  pictures.thumbnail_at = 0.4 * kSeconds;
  pictures.title = "Forces and motion";
  pictures.kicker = "Lesson 1 of 2";
  pictures.duration = kSeconds;
  pictures.latest = telmor::last_frame_time(static_cast<std::uint64_t>(kSeconds * 30), 30);
  pictures.thumbnail = test.folder / "l.thumbnail.png";
  pictures.contact_sheet = test.folder / "l.contact.png";
  for (auto _ : state) {
    const velk::Result<std::monostate> made = telmor::make_lesson_pictures(test.ffmpeg, test.video(), pictures, test.folder);
    if (!made) {
      state.SkipWithError(made.error().c_str());
      return;
    }
  }
}
BENCHMARK(BM_LessonPictures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}}  // namespace
