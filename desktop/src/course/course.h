// A course: a JSON file of lessons, each rendered by a child run of this program into a video
// with its pictures and metadata, one JSON line printed as each lesson ends, and the summary
// "course.json" in the output folder.
//
//   run_course   course file, output folder, headless flag, "--only" ids -> exit code 0, 1 or 2
//   only_args    the command line's "--only" values
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "course/lesson_run.h"
#include "velk/json.h"

namespace telmor {

struct CourseOptions {
  std::string course_file;
  std::string out_folder = "course";
  bool headless = false;
  std::vector<std::string> only;  // lesson ids, compared as slugs; empty: every lesson
};

// Where the run prints: one whole line (with its line break) at a time.
struct CoursePrinter {
  std::function<void(std::string_view)> out;
  std::function<void(std::string_view)> err;
};

// Exit code 2 when the course cannot be read, has no "lessons" list or its output folder
// cannot be made; 1 when a lesson failed; else 0.
int run_course(const CourseOptions& options, const ProgramFinder& program, const CoursePrinter& printer);

// The same on standard output and error, every lesson run by this program itself.
int run_course(const std::string& course_file, const std::string& out_folder, bool headless,
               const std::vector<std::string>& only);

// The argument after every "--only", in command-line order.
std::vector<std::string> only_args(const std::vector<std::string>& arguments);

// Seconds to three decimals (halves away from zero); null when not finite.
velk::Json total_seconds_json(double total);

}  // namespace telmor
