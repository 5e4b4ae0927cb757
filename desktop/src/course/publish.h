// Publishing a rendered lesson: its thumbnail and contact sheet, the upload metadata file
// "{slug}.metadata.json" and the short result that the course lists.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

// What a rendered lesson hands back to the course run; written in this member order.
struct LessonResult {
  std::string id;  // the slug
  std::string title;
  double seconds = 0;    // the video's length
  std::string metadata;  // "{slug}/{slug}.metadata.json", relative to the course output folder
  bool chapters_youtube_ok = false;
  velk::Json spoken;         // the recording's narration "spoken", or null
  velk::Json loudness_lufs;  // the recording's audio "loudness_lufs", or null
  velk::Json digest;         // the recording's "digest", or null
  double render_seconds = 0;  // to tenths
};

velk::Json lesson_result_json(const LessonResult& result);

// What the lesson run hands over once the child has made the video.
struct RenderedLesson {
  const velk::Json& course;
  const velk::Json& lesson;
  unsigned number = 0;
  unsigned count = 0;
  std::string slug;
  std::filesystem::path folder;
  velk::Json recording;  // the last recording report of the step log
  double seconds = 0;         // the video's length
  double render_seconds = 0;  // from the child's start to the verdict
};

// The description trimmed; then, when the chapters are fit and not blank, a blank line,
// "Chapters" and the chapter lines; then, when the footer is not blank, a blank line and it.
std::string compose_description(std::string_view description, std::string_view chapters, bool chapters_ok,
                                std::string_view footer);

// The name when the folder holds a file of that name, else null.
velk::Json file_entry_if_present(const std::filesystem::path& folder, const std::string& name);

// The thumbnail's time: "at" when given, else 0.4 of the video, held to the video (less 0.1 s)
// and to the last frame's start.
double thumbnail_time(const velk::Json& lesson, double seconds, double last_frame);

// The lesson's "thumbnail" "kicker", else "Lesson {number} of {count}".
std::string thumbnail_kicker(const velk::Json& lesson, unsigned number, unsigned count);

// The metadata object (the pictures already made).
velk::Json lesson_metadata(const RenderedLesson& rendered);

// Makes the pictures, writes the metadata and gives the result; the failure is the first
// error's line ("ffmpeg is needed for a course (thumbnails, contact sheets)", the picture's,
// "could not write {}: {}").
velk::Result<LessonResult> publish_lesson(const RenderedLesson& rendered);

}  // namespace telmor
