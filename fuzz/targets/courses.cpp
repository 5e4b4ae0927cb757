// Course files: each lesson's slug, its inline steps under the course's defaults (the lesson
// merge), and the script its child run would read. Lessons that name a script file are left out:
// the target reads no files.
#include "automation/script.h"
#include "course/lesson_script.h"
#include "fuzz_target.h"
#include "velk/json.h"

CORVEL_FUZZ_TARGET(courses) {
  velk::Result<velk::Json> course = velk::parse_json(data);
  if (!course) return;
  const velk::Json& lessons = (*course)["lessons"];
  if (!lessons.is_array()) return;
  const std::filesystem::path folder = "/nonexistent/course";
  for (const velk::Json& lesson : lessons.as_array()) {
    const std::string slug = telmor::slugify(lesson["id"].string_or(""));
    if (lesson["script"].is_string()) continue;
    velk::Result<telmor::LessonSource> source = telmor::lesson_source(lesson, slug, folder);
    if (!source) continue;
    velk::Result<velk::Json> script = telmor::lesson_script(*course, *source, slug, folder, folder / "out");
    if (script) (void)telmor::parse_script(velk::write_json(*script));
  }
}
