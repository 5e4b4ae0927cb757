/*
 * Builds the script that a lesson's child run performs. lesson_source finds the steps, in a script
 * file or inline, together with the folder its narration paths start from; lesson_script then lays
 * that source over the course's defaults. Paths are resolved before the two are merged, because
 * afterwards nothing tells which folder a value came from. slugify supplies the name used for the
 * lesson's video.
 */
#include "course/lesson_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "course/course_files.h"
#include "narrate/settings.h"
#include "velk/text.h"

namespace telmor {
namespace {

using velk::Json;

// Settings the lesson script takes from the script file or, failing that, the course defaults.
constexpr std::array<std::string_view, 4> kWindowSettings = {"size", "theme", "renderer", "scale"};
// The narration members that hold paths; other members pass through resolve_narration_paths
// untouched.
constexpr std::array<std::string_view, 4> kNarrationPaths = {"piper", "voice", "pronunciations", "cache"};
constexpr std::string_view kSpeechCacheFolder = "tts-cache";

// A member that is missing or not an object counts as an empty object.
Json object_member(const Json& value, std::string_view name) {
  const Json* member = value.find(name);
  if (member == nullptr || !member->is_object()) return Json::object();
  return *member;
}

char slug_char(char32_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') return static_cast<char>(c);
  return '-';
}

}  // namespace

// A separator only sets a flag, and the "-" is written when the next kept character arrives. In
// "Intro: Forces!" the colon and the space leave one pending hyphen, written before "f"; the "!"
// leaves one that is never written, giving "intro-forces".
std::string slugify(std::string_view text) {
  const std::string_view trimmed = velk::trim_unicode(text);
  std::string slug;
  bool hyphen = false;
  for (std::size_t pos = 0; pos < trimmed.size();) {
    const char c = slug_char(velk::next_code_point(trimmed, pos));
    if (c == '-') {
      // Stays false while the slug is empty, so leading separators vanish.
      hyphen = !slug.empty();
      continue;
    }
    if (hyphen) slug += '-';
    hyphen = false;
    slug += c;
  }
  return slug.empty() ? "lesson" : slug;
}

Json merge_json_objects(const Json& base, const Json& overlay) {
  Json merged = base.is_object() ? base : Json::object();
  if (overlay.is_object()) {
    // Values are replaced whole: an object inside the overlay takes the place of the base's object
    // and is not merged with it.
    for (const velk::JsonMember& member : overlay.as_object()) merged.set(member.key, member.value);
  }
  return merged;
}

std::string resolve_relative_path(const std::filesystem::path& base, std::string_view path) {
  return script_relative_path(base, path).string();
}

Json resolve_narration_paths(const Json& narration, const std::filesystem::path& folder) {
  Json resolved = narration;
  if (!resolved.is_object()) return resolved;
  // Changes the copy's members in place, which keeps their order. A path member that is not text
  // is left as it is.
  for (velk::JsonMember& member : resolved.as_object()) {
    const bool path = std::find(kNarrationPaths.begin(), kNarrationPaths.end(), member.key) != kNarrationPaths.end();
    if (path && member.value.is_string()) member.value = resolve_relative_path(folder, member.value.as_string());
  }
  return resolved;
}

velk::Result<LessonSource> lesson_source(const Json& lesson, std::string_view slug,
                                         const std::filesystem::path& course_folder) {
  const Json& script = lesson["script"];
  // A "script" that is text wins over "steps"; anything else falls through to the inline list.
  if (script.is_string()) {
    const std::filesystem::path path = resolve_relative_path(course_folder, script.as_string());
    velk::Result<std::string> text = read_course_file(path);
    if (!text) return velk::fail(fmt::format("lesson {}: could not read {}: {}", slug, path.string(), text.error()));
    velk::Result<Json> parsed = velk::parse_json(*text);
    if (!parsed) return velk::fail(fmt::format("lesson {}: {}: {}", slug, path.string(), parsed.error()));
    Json object = std::move(*parsed);
    if (object.is_array()) object = Json(velk::JsonObject{{"steps", std::move(object)}});
    // Paths inside a script file are relative to that file's folder, not to the course's.
    return LessonSource{std::move(object), path.parent_path()};
  }
  const Json& steps = lesson["steps"];
  if (!steps.is_array()) {
    return velk::fail(fmt::format("lesson {}: give \"script\" (a file) or \"steps\" (a list)", slug));
  }
  return LessonSource{Json(velk::JsonObject{{"steps", steps}}), course_folder};
}

velk::Result<Json> lesson_script(const Json& course, const LessonSource& source, std::string_view slug,
                                 const std::filesystem::path& course_folder,
                                 const std::filesystem::path& output_folder) {
  const Json* given_defaults = course.find("defaults");
  const Json defaults = given_defaults != nullptr ? *given_defaults : Json::object();
  const Json& script = source.script;
  Json lesson = Json::object();
  // The script's own value wins over the default; a setting found in neither is left out.
  for (std::string_view name : kWindowSettings) {
    if (const Json* own = script.find(name)) {
      lesson.set(std::string(name), *own);
    } else if (const Json* fallback = defaults.find(name)) {
      lesson.set(std::string(name), *fallback);
    }
  }
  Json record = merge_json_objects(object_member(defaults, "record"), object_member(script, "record"));
  // Set after the merge, so a "file" in the defaults or the script cannot move the recording: slug
  // "intro" always records to "intro.mp4".
  record.set("file", fmt::format("{}.mp4", slug));
  lesson.set("record", std::move(record));
  Json narration = merge_json_objects(resolve_narration_paths(object_member(defaults, "narration"), course_folder),
                                      resolve_narration_paths(object_member(script, "narration"), source.folder));
  // Without a "cache" from either side, lessons share one folder under the course's output. It is
  // added after the merge so that a given one is kept.
  if (narration.find("cache") == nullptr) {
    narration.set("cache", (output_folder / kSpeechCacheFolder).string());
  }
  lesson.set("narration", std::move(narration));
  // Inline lessons always have "steps" by now; a script file may still lack them.
  const Json* steps = script.find("steps");
  if (steps == nullptr) return velk::fail(fmt::format("lesson {}: the script has no \"steps\"", slug));
  lesson.set("steps", *steps);
  return lesson;
}

}  // namespace telmor
