// A lesson's name on disk and the script its child run performs: the lesson's steps or script
// file under the course's defaults, with the recording going to the lesson's own video and the
// narration paths made absolute.
//
//   slugify               any text -> the lesson's name on disk ("intro-forces-motion")
//   merge_json_objects    shallow merge that keeps the base's member order
//   lesson_script         course, lesson and folders -> the script object, or the error line
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

// ASCII letters lower-cased, digits and "_" kept, everything else a "-"; runs of "-" become one
// and none leads or trails. An empty result is "lesson".
std::string slugify(std::string_view text);

// The base's members (when it is an object), then the overlay's (when it is one): a name already
// present keeps its place and takes the overlay's value, a new one is appended.
velk::Json merge_json_objects(const velk::Json& base, const velk::Json& overlay);

// An absolute path as written, else joined to the base folder.
std::string resolve_relative_path(const std::filesystem::path& base, std::string_view path);

// A copy whose text members "piper", "voice", "pronunciations" and "cache" are resolved
// against the folder; anything that is not an object is copied unchanged.
velk::Json resolve_narration_paths(const velk::Json& narration, const std::filesystem::path& folder);

// Where a lesson's script comes from: its own file, or its inline steps.
struct LessonSource {
  velk::Json script;                // an object; its "steps" may be missing
  std::filesystem::path folder;     // against which its narration paths are taken
};

// The lesson's "script" file (a bare list is its steps), else its "steps" list.
velk::Result<LessonSource> lesson_source(const velk::Json& lesson, std::string_view slug,
                                         const std::filesystem::path& course_folder);

// The script the child runs: "size", "theme", "renderer", "scale" from the source or the
// defaults, then "record" (into "{slug}.mp4"), "narration" (with the shared speech cache) and
// "steps".
velk::Result<velk::Json> lesson_script(const velk::Json& course, const LessonSource& source, std::string_view slug,
                                       const std::filesystem::path& course_folder,
                                       const std::filesystem::path& output_folder);

}  // namespace telmor
