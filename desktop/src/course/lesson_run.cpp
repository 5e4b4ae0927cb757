/*
 * Takes one lesson from its course entry to a published result. render_lesson builds the script
 * and writes it to the lesson folder, opens the step log, then runs the child; each output line
 * goes to the log and through read_step_line into a StepLogVerdict. judge_lesson weighs that
 * verdict with the exit status, and only a lesson without an error reaches publish_lesson.
 */
#include "course/lesson_run.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <system_error>

#include "course/course_files.h"
#include "course/lesson_child.h"
#include "course/lesson_script.h"
#include "platform/whole_file.h"

namespace telmor {
namespace {

using velk::Json;

// A report with step 3, action "click" and error "no region" reads "step 3: click (no region)".
std::string step_failure(const Json& report) {
  return fmt::format("step {}: {} ({})", velk::write_json(report["step"]), report["action"].string_or(""),
                     report["error"].string_or(""));
}

// The step log, made under a temporary name before the child starts so that a log that cannot
// be made never leaves a child behind; a failed line write is ignored. It replaces the earlier
// log once the child has ended.
struct StepLog {
  TemporaryFile file;
  std::ofstream stream;
};

velk::Result<StepLog> open_step_log(const std::filesystem::path& path) {
  velk::Result<TemporaryFile> file = TemporaryFile::beside(path);
  if (!file) return velk::fail(fmt::format("could not write {}: {}", path.string(), file.error()));
  std::ofstream stream(file->path(), std::ios::binary | std::ios::trunc);
  if (!stream) {
    return velk::fail(fmt::format("could not write {}: {}", path.string(),
                                  std::error_code(errno, std::generic_category()).message()));
  }
  return StepLog{std::move(*file), std::move(stream)};
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void read_step_line(StepLogVerdict& verdict, std::string_view line) {
  velk::Result<Json> report = velk::parse_json(line);
  // Output that is not JSON has no say in the verdict, though the caller has already logged it.
  if (!report) return;
  const Json* recording = report->find("recording");
  // Only a recording with "frames" counts, and a later one replaces an earlier one.
  if (recording != nullptr && recording->find("frames") != nullptr) verdict.recording = *recording;
  const Json* ok = report->find("ok");
  // The first failure is kept, as later ones may only follow from it. A report whose "ok" is
  // missing or not a boolean is no failure.
  if (ok != nullptr && ok->is_bool() && !ok->as_bool() && !verdict.failure) verdict.failure = step_failure(*report);
}

std::optional<std::string> judge_lesson(const StepLogVerdict& verdict, ChildStatus status, std::string_view slug,
                                        const std::filesystem::path& log) {
  // Tested before the exit status, so a child that fails a step and then exits with an error is
  // reported by the step that caused it.
  if (verdict.failure) return fmt::format("lesson {}: {}; the log is {}", slug, *verdict.failure, log.string());
  // A clean exit is not enough: without a recording report there is nothing to publish.
  if (!status.success() || !verdict.recording) {
    return fmt::format("lesson {}: the script did not finish ({}); the log is {}", slug, status_text(status),
                       log.string());
  }
  return std::nullopt;
}

velk::Result<LessonResult> render_lesson(const LessonInputs& inputs, const ProgramFinder& program) {
  const Json& id = inputs.lesson["id"];
  if (!id.is_string()) return velk::fail("a lesson has no \"id\"");
  const std::string slug = slugify(id.as_string());
  VELK_TRY(source, lesson_source(inputs.lesson, slug, inputs.course_folder));
  VELK_TRY(script, lesson_script(inputs.course, source, slug, inputs.course_folder, inputs.output_folder));
  const std::filesystem::path folder = inputs.output_folder / slug;
  VELK_TRY_VOID(make_course_folder(folder));
  const std::filesystem::path script_path = folder / (slug + ".script.json");
  VELK_TRY_VOID(write_course_file(script_path, velk::write_json_pretty(script) + "\n"));
  VELK_TRY(own_path, program());
  const std::filesystem::path log_path = folder / (slug + ".log.jsonl");
  VELK_TRY(log, open_step_log(log_path));

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> command{own_path};
  for (std::string& argument : lesson_child_arguments(script_path.string(), folder.string(), inputs.headless)) {
    command.push_back(std::move(argument));
  }
  StepLogVerdict verdict;
  VELK_TRY(status, run_lesson_child(command, [&](std::string_view line) {
             log.stream << line << '\n';
             // Flushed per line, so the log can be followed while the child runs.
             log.stream.flush();
             read_step_line(verdict, line);
           }));
  // Closed before the commit, so that buffered lines are in the file when it takes its final name.
  // The commit in turn precedes the verdict, because the error messages point the user to that
  // log.
  log.stream.close();
  if (auto kept = log.file.commit(); !kept) {
    return velk::fail(fmt::format("could not write {}: {}", log_path.string(), kept.error()));
  }
  if (std::optional<std::string> error = judge_lesson(verdict, status, slug, log_path)) return velk::fail(*error);
  const double render_seconds = seconds_since(start);
  // The recording is set here, since judge_lesson reports an error when it is missing.
  const double seconds = (*verdict.recording)["seconds"].is_number() ? (*verdict.recording)["seconds"].as_double() : 0.0;
  return publish_lesson(RenderedLesson{inputs.course, inputs.lesson, inputs.number, inputs.count, slug, folder,
                                       *verdict.recording, seconds, render_seconds});
}

}  // namespace telmor
