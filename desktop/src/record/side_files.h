// The files written beside a finished video: subtitles (SRT and WebVTT) from the narration or
// the captions, the chapter list with YouTube's checks, and the narration script.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "record/recording.h"
#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

struct TimedText {
  std::string text;
  double start = 0.0, end = 0.0;  // seconds
};
struct Cue {
  std::string text;
  double start = 0.0, end = 0.0;
  friend bool operator==(const Cue&, const Cue&) = default;
};

// Writes the side files of the recording beside `output` and adds "subtitles", "chapters" and
// "narration" to the report, each when its files are written.
velk::Result<std::monostate> write_recording_side_files(const Recording& recording, const std::filesystem::path& output,
                                                        velk::Json& report);

std::vector<Cue> build_captions(const std::vector<TimedText>& texts);
std::vector<std::string> split_after_chars(std::string_view text, char32_t a, char32_t b, char32_t c);
std::string split_caption_line(std::string_view text);
std::filesystem::path side_file_path(const std::filesystem::path& output, std::string_view extension);

// "00:01:05,250" (SRT, comma) or "00:01:05.250" (WebVTT, full stop).
std::string subtitle_time(double seconds, char separator);
// "4:07", "1:02:05".
std::string short_clock(double seconds);

// The problems YouTube would find with the chapters of a video that long.
std::vector<std::string> chapter_problems(const std::vector<ChapterMark>& chapters, std::uint32_t fps,
                                          std::uint64_t frames);

std::string srt_text(const std::vector<TimedText>& texts);
std::string vtt_text(const std::vector<TimedText>& texts);

// A path as text for a side file or report: its bytes, invalid UTF-8 replaced.
std::string path_text(const std::filesystem::path& path);

}  // namespace telmor
