/*
 * Turns a rendered lesson into what an upload needs: two pictures, a metadata file and a short
 * result for the course run. publish_lesson drives it: it finds FFmpeg, settles the thumbnail's
 * time and texts, has both pictures made, then builds the metadata and writes it beside the video.
 * The order matters, because the metadata records which lesson files exist on disk and how large
 * the thumbnail is. The small helpers read the lesson, course and recording JSON and supply a
 * fallback where a value is absent or of the wrong type.
 */
#include "course/publish.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "course/course_files.h"
#include "course/pictures.h"
#include "front/data.h"
#include "record/frames.h"
#include "velk/text.h"

namespace telmor {
namespace {

using velk::Json;

constexpr std::string_view kNoFfmpeg = "ffmpeg is needed for a course (thumbnails, contact sheets)";

// The lesson files named in the metadata, in order: member and the ending after the slug.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kLessonFiles = {{
    {"video", ".mp4"},
    {"subtitles_srt", ".srt"},
    {"subtitles_vtt", ".vtt"},
    {"chapters", ".chapters.txt"},
    {"narration_script", ".narration.txt"},
    {"thumbnail", ".thumbnail.png"},
    {"contact_sheet", ".contact.png"},
    {"script", ".script.json"},
    {"log", ".log.jsonl"},
}};
// Copied from the recording report into the metadata's "video" object by video_summary, in this
// order.
constexpr std::array<std::string_view, 5> kVideoMembers = {"width", "height", "fps", "frames", "digest"};

std::string text_or_empty(const Json& value) { return value.string_or(""); }

// The member's value when present, else the fallback.
Json member_or(const Json& value, std::string_view name, Json fallback) {
  // Only an absent member brings the fallback: one that is present is returned as it is, even when
  // it is null or an empty list.
  const Json* member = value.find(name);
  return member != nullptr ? *member : std::move(fallback);
}

bool is_blank(std::string_view text) { return velk::trim_unicode(text).empty(); }

// The ending is joined to the slug as text and not set as a path extension, so a slug with a dot
// stays whole: "1.2-loops" and ".mp4" give "1.2-loops.mp4".
std::filesystem::path lesson_file(const RenderedLesson& rendered, std::string_view ending) {
  return rendered.folder / (rendered.slug + std::string(ending));
}

// Any string counts as a title, an empty one too; the slug stands in only when the title is not a
// string.
std::string lesson_title(const RenderedLesson& rendered) {
  const Json& title = rendered.lesson["title"];
  return title.is_string() ? title.as_string() : rendered.slug;
}

// Every member of kLessonFiles is set, with null for a file that is not there, so a reader finds
// the same nine keys for each lesson.
Json lesson_files(const RenderedLesson& rendered) {
  Json files = Json::object();
  for (const auto& [member, ending] : kLessonFiles) {
    files.set(std::string(member), file_entry_if_present(rendered.folder, rendered.slug + std::string(ending)));
  }
  return files;
}

Json lesson_tags(const RenderedLesson& rendered) {
  // The lesson's tags replace the course's and are not merged with them; an empty list in the
  // lesson therefore leaves it without tags.
  if (const Json* own = rendered.lesson.find("tags")) return *own;
  return member_or(rendered.course, "tags", Json::array());
}

Json video_summary(const Json& recording) {
  Json video = Json::object();
  for (std::string_view name : kVideoMembers) video.set(std::string(name), recording[name]);
  return video;
}

// The error_code overload keeps a missing or unreadable file from throwing; it counts as 0 bytes.
std::uint64_t file_bytes(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

// For example 12.34 becomes 123.4, rounds to 123 and gives 12.3.
double to_tenths(double seconds) { return std::round(seconds * 10.0) / 10.0; }

bool chapters_fit(const Json& recording) { return recording["chapters"]["youtube_ok"].bool_or(false); }

// The latest grab time of the recorded video; no limit when the report lacks its counts.
double latest_grab(const Json& recording) {
  // A count that is missing or not a whole number reads as -1, which no recording has.
  const auto count = [&](std::string_view name) {
    return recording[name].is_number() ? recording[name].as_int64().value_or(-1) : std::int64_t{-1};
  };
  const std::int64_t frames = count("frames");
  const std::int64_t fps = count("fps");
  // Infinity drops out of the std::min in thumbnail_time, so the video's length alone then limits
  // the time. The upper bound on fps keeps the narrowing cast below from changing its value, and a
  // zero fps never reaches last_frame_time.
  if (frames < 0 || fps <= 0 || fps > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<double>::infinity();
  return last_frame_time(static_cast<std::uint64_t>(frames), static_cast<std::uint32_t>(fps));
}

}  // namespace

Json lesson_result_json(const LessonResult& result) {
  Json json = Json::object();
  json.set("id", result.id);
  json.set("title", result.title);
  json.set("seconds", result.seconds);
  json.set("metadata", result.metadata);
  json.set("chapters_youtube_ok", result.chapters_youtube_ok);
  json.set("spoken", result.spoken);
  json.set("loudness_lufs", result.loudness_lufs);
  json.set("digest", result.digest);
  json.set("render_seconds", result.render_seconds);
  return json;
}

std::string compose_description(std::string_view description, std::string_view chapters, bool chapters_ok,
                                std::string_view footer) {
  std::string text(velk::trim_unicode(description));
  if (chapters_ok && !is_blank(chapters)) {
    text += "\n\nChapters\n";
    // Only the end is trimmed, so the first chapter line keeps any leading space it has.
    text += velk::trim_unicode_end(chapters);
  }
  if (!is_blank(footer)) {
    text += "\n\n";
    text += velk::trim_unicode(footer);
  }
  return text;
}

Json file_entry_if_present(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  if (std::filesystem::exists(folder / name, error)) return Json(name);
  return Json();
}

std::string thumbnail_kicker(const Json& lesson, unsigned number, unsigned count) {
  const Json& kicker = lesson["thumbnail"]["kicker"];
  if (kicker.is_string()) return kicker.as_string();
  return fmt::format("Lesson {} of {}", number, count);
}

// With 60 seconds and a last frame at 59.95, no "at" gives 24, and an "at" of 75 is held to 59.9.
// At one frame per second a 10 second video has its last frame at 9, which is then the tighter
// limit.
double thumbnail_time(const Json& lesson, double seconds, double last_frame) {
  const Json& at = lesson["thumbnail"]["at"];
  const double wanted = at.is_number() ? at.as_double() : 0.4 * seconds;
  const double latest = std::min(std::max(0.0, seconds - 0.1), last_frame);
  // std::clamp is undefined when its upper bound lies below the lower one, so the bound is raised
  // to 0 even if last_frame is negative.
  return std::clamp(wanted, 0.0, std::max(0.0, latest));
}

// Call this once the pictures are on disk: "files" and "thumbnail_bytes" are read from the folder
// at this moment, and a picture made later would show as null and 0.
Json lesson_metadata(const RenderedLesson& rendered) {
  const Json& course = rendered.course;
  const Json& lesson = rendered.lesson;
  const Json& recording = rendered.recording;
  // A chapter file that cannot be read is no failure here: its text becomes empty, and
  // compose_description then leaves out the whole "Chapters" section.
  const velk::Result<std::string> chapter_text = read_course_file(lesson_file(rendered, ".chapters.txt"));
  Json metadata = Json::object();
  metadata.set("course", text_or_empty(course["course"]));
  metadata.set("lesson", static_cast<unsigned long long>(rendered.number));
  metadata.set("of", static_cast<unsigned long long>(rendered.count));
  metadata.set("id", rendered.slug);
  metadata.set("title", lesson_title(rendered));
  metadata.set("description", compose_description(text_or_empty(lesson["description"]),
                                                  chapter_text ? *chapter_text : std::string(),
                                                  chapters_fit(recording), text_or_empty(course["footer"])));
  // The lesson's own description, untrimmed and without the chapters and footer that "description"
  // gains.
  metadata.set("summary", text_or_empty(lesson["description"]));
  metadata.set("tags", lesson_tags(rendered));
  metadata.set("language", course["language"].string_or("en"));
  metadata.set("category_id", course["category_id"].string_or("27"));
  metadata.set("privacy", "private");
  metadata.set("made_for_kids", false);
  metadata.set("duration_seconds", rendered.seconds);
  metadata.set("files", lesson_files(rendered));
  metadata.set("thumbnail_bytes", static_cast<unsigned long long>(file_bytes(lesson_file(rendered, ".thumbnail.png"))));
  const Json& chapters = recording["chapters"];
  metadata.set("chapters", member_or(chapters, "list", Json::array()));
  metadata.set("chapters_youtube_ok", chapters_fit(recording));
  metadata.set("chapter_problems", member_or(chapters, "problems", Json::array()));
  metadata.set("narration", recording["narration"]);
  metadata.set("audio", recording["audio"]);
  metadata.set("video", video_summary(recording));
  metadata.set("render_seconds", to_tenths(rendered.render_seconds));
  metadata.set("made_with", fmt::format("{} {}", window_title(), kProgramVersion));
  return metadata;
}

velk::Result<LessonResult> publish_lesson(const RenderedLesson& rendered) {
  const std::optional<std::string> ffmpeg = find_ffmpeg();
  if (!ffmpeg) return velk::fail(std::string(kNoFfmpeg));
  const std::string video = lesson_file(rendered, ".mp4").string();
  const double latest = latest_grab(rendered.recording);
  // This title is for the picture alone; the metadata and the result keep the one from
  // lesson_title.
  const Json& given_title = rendered.lesson["thumbnail"]["title"];
  LessonPictures pictures;
  pictures.thumbnail_at = thumbnail_time(rendered.lesson, rendered.seconds, latest);
  pictures.title = given_title.is_string() ? given_title.as_string() : lesson_title(rendered);
  pictures.kicker = thumbnail_kicker(rendered.lesson, rendered.number, rendered.count);
  pictures.duration = rendered.seconds;
  // The same limit that held the thumbnail's time also holds the contact sheet's tiles, so no grab
  // asks for a time past the last frame.
  pictures.latest = latest;
  pictures.thumbnail = lesson_file(rendered, ".thumbnail.png");
  pictures.contact_sheet = lesson_file(rendered, ".contact.png");
  // The lesson's folder also serves as the work folder for the grabbed frames. A failure returns
  // here, before any metadata is written.
  VELK_TRY_VOID(make_lesson_pictures(*ffmpeg, video, pictures, rendered.folder));
  const Json metadata = lesson_metadata(rendered);
  VELK_TRY_VOID(write_course_file(lesson_file(rendered, ".metadata.json"), velk::write_json_pretty(metadata) + "\n"));
  LessonResult result;
  result.id = rendered.slug;
  result.title = lesson_title(rendered);
  result.seconds = rendered.seconds;
  // The slug fills both places, so "intro" gives "intro/intro.metadata.json", with a forward slash
  // on every platform.
  result.metadata = fmt::format("{0}/{0}.metadata.json", rendered.slug);
  result.chapters_youtube_ok = chapters_fit(rendered.recording);
  result.spoken = rendered.recording["narration"]["spoken"];
  result.loudness_lufs = rendered.recording["audio"]["loudness_lufs"];
  result.digest = rendered.recording["digest"];
  result.render_seconds = to_tenths(rendered.render_seconds);
  return result;
}

}  // namespace telmor
