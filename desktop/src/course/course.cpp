/*
 * Runs a course file's lessons one after another and reports each as a JSON line. The run_course
 * that takes a printer reads and parses the course, makes the output folder, then passes each
 * selected lesson to render_lesson and folds the outcome into one CourseTally. That tally feeds
 * the summary file, the closing line and the exit code. The other overload only binds the standard
 * streams and this program's own path. A failed lesson does not stop the loop; the early returns
 * with 2 all come before it.
 */
#include "course/course.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

#include "course/course_files.h"
#include "course/lesson_child.h"
#include "course/lesson_script.h"

namespace telmor {
namespace {

using velk::Json;

constexpr std::string_view kSummaryFile = "course.json";

// The selected lessons' outcomes, as they were printed.
struct CourseTally {
  Json results = Json::array();
  double total = 0;
  bool failed = false;
};

// Both sides are compared as slugs, so "Intro Forces" on the command line selects the lesson whose
// id is "intro-forces".
bool selected(const std::vector<std::string>& only, const std::string& slug) {
  if (only.empty()) return true;
  for (const std::string& id : only) {
    if (slugify(id) == slug) return true;
  }
  return false;
}

// Written by length because a string_view need not end in a null; flushed so that a reader on a
// pipe sees each line as its lesson ends.
void print_stream(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void take_outcome(CourseTally& tally, const std::string& slug, const velk::Result<LessonResult>& outcome,
                  const CoursePrinter& printer) {
  Json line = Json::object();
  line.set("lesson", slug);
  line.set("ok", outcome.ok());
  if (outcome) {
    // One duration that is not finite would turn the whole total into null, so it is left out of
    // the sum.
    if (std::isfinite(outcome->seconds)) tally.total += outcome->seconds;
    Json result = lesson_result_json(*outcome);
    // Copied here, since the next line moves the result into the tally.
    line.set("result", result);
    tally.results.push_back(std::move(result));
  } else {
    tally.failed = true;
    line.set("error", outcome.error());
  }
  printer.out(velk::write_json(line) + "\n");
}

// The "lessons" list holds successful results only; a failed lesson shows up here just as "ok":
// false, its error being in the printed line.
Json course_summary(const Json& course, const CourseTally& tally) {
  Json summary = Json::object();
  summary.set("course", course["course"]);
  summary.set("description", course["description"]);
  summary.set("lessons", tally.results);
  summary.set("total_seconds", total_seconds_json(tally.total));
  summary.set("ok", !tally.failed);
  return summary;
}

}  // namespace

Json total_seconds_json(double total) {
  // 12.3456 becomes 12346 / 1000 = 12.346. The finite check looks at the rounded value, so it also
  // catches a total that overflows when multiplied.
  const double rounded = std::round(total * 1000.0) / 1000.0;
  return std::isfinite(rounded) ? Json(rounded) : Json();
}

int run_course(const CourseOptions& options, const ProgramFinder& program, const CoursePrinter& printer) {
  velk::Result<std::string> text = read_course_file(options.course_file);
  // A read failure is carried over as a parse failure, so one branch below reports both.
  velk::Result<Json> parsed = text ? velk::parse_json(*text) : velk::Result<Json>(velk::fail(text.error()));
  if (!parsed) {
    printer.err(fmt::format("could not read the course {}: {}\n", options.course_file, parsed.error()));
    return 2;
  }
  const Json& course = *parsed;
  const std::filesystem::path course_folder =
      canonical_folder(std::filesystem::path(options.course_file).parent_path());
  const Json& lessons = course["lessons"];
  if (!lessons.is_array()) {
    printer.err(fmt::format("{}: the course has no \"lessons\" list\n", options.course_file));
    return 2;
  }
  if (velk::Result<std::monostate> made = make_course_folder(options.out_folder); !made) {
    printer.err(made.error() + "\n");
    return 2;
  }
  // Resolved only after the folder is made, because a canonical path needs a folder that exists.
  const std::filesystem::path output_folder = canonical_folder(options.out_folder);
  const auto count = static_cast<unsigned>(lessons.size());
  CourseTally tally;
  for (unsigned index = 0; index < count; ++index) {
    const Json& lesson = lessons[static_cast<std::size_t>(index)];
    const std::string slug = slugify(lesson["id"].string_or(""));
    if (!selected(options.only, slug)) continue;
    const LessonInputs inputs{course, lesson, index + 1, count, course_folder, output_folder, options.headless};
    take_outcome(tally, slug, render_lesson(inputs, program), printer);
  }
  const Json summary = course_summary(course, tally);
  // A summary that cannot be written changes neither the last line nor the exit code.
  (void)write_course_file(output_folder / kSummaryFile, velk::write_json_pretty(summary) + "\n");
  Json done = Json::object();
  done.set("done", true);
  done.set("lessons", static_cast<unsigned long long>(tally.results.size()));
  done.set("total_seconds", summary["total_seconds"]);
  done.set("ok", summary["ok"]);
  printer.out(velk::write_json(done) + "\n");
  return tally.failed ? 1 : 0;
}

int run_course(const std::string& course_file, const std::string& out_folder, bool headless,
               const std::vector<std::string>& only) {
  const CoursePrinter printer{[](std::string_view line) { print_stream(stdout, line); },
                              [](std::string_view line) { print_stream(stderr, line); }};
  return run_course(CourseOptions{course_file, out_folder, headless, only}, own_program_path, printer);
}

std::vector<std::string> only_args(const std::vector<std::string>& arguments) {
  std::vector<std::string> values;
  // Stopping one short ignores a trailing "--only" with no value and keeps i + 1 in range. The
  // value itself is not skipped over: "--only --only a" gives "--only" and "a".
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "--only") values.push_back(arguments[i + 1]);
  }
  return values;
}

}  // namespace telmor
