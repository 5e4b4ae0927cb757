// One lesson of a course: its script written into the lesson folder, the child run of this
// program on it with every output line kept in the step log, the verdict from the step
// reports and the exit status, then the lesson published.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "course/publish.h"
#include "platform/process.h"
#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

struct LessonInputs {
  const velk::Json& course;
  const velk::Json& lesson;
  unsigned number = 0;  // from 1, counting every lesson of the file
  unsigned count = 0;
  std::filesystem::path course_folder;  // absolute
  std::filesystem::path output_folder;  // absolute
  bool headless = false;
};

// The program each lesson runs: this one, or a stand-in.
using ProgramFinder = std::function<velk::Result<std::string>()>;

// What the step reports said, line by line.
struct StepLogVerdict {
  std::optional<std::string> failure;  // the first failed step: "step {}: {} ({})"
  std::optional<velk::Json> recording;  // the last recording report
};

// Takes one line of the child's output into the verdict.
void read_step_line(StepLogVerdict& verdict, std::string_view line);

// The lesson's error, if any, from the verdict and the child's exit status.
std::optional<std::string> judge_lesson(const StepLogVerdict& verdict, ChildStatus status, std::string_view slug,
                                        const std::filesystem::path& log);

velk::Result<LessonResult> render_lesson(const LessonInputs& inputs, const ProgramFinder& program);

}  // namespace telmor
