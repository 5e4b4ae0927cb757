/*
 * Builds the JSON objects that tell how a run went, one for each step and others to close it, and
 * writes them as lines of text. Each object carries "ok", and a failed outcome adds its error
 * text. write_report gets the line from report_line, then writes and flushes it under the stream's
 * lock.
 */
#include "automation/step_report.h"

#include <cmath>
#include <utility>

namespace telmor {

velk::Json step_report(std::uint64_t step, std::string_view action, const StepOutcome& outcome,
                       std::optional<double> video_seconds, const velk::Json* state) {
  velk::Json report = velk::Json::object();
  report.set("step", velk::Json(static_cast<unsigned long long>(step)));
  report.set("action", velk::Json(action));
  if (outcome) {
    report.set("ok", true);
    if (outcome->is_object()) {
      // Copied after "step", "action" and "ok", so a reply can replace those; "video_seconds" and
      // "state" are set later and win over a reply's own.
      for (const velk::JsonMember& member : outcome->as_object()) report.set(member.key, member.value);
    }
  } else {
    report.set("ok", false);
    report.set("error", velk::Json(outcome.error()));
  }
  if (video_seconds) report.set("video_seconds", velk::Json(*video_seconds));
  if (state) report.set("state", *state);
  return report;
}

double video_seconds(std::uint64_t frames, std::uint32_t fps) {
  const double rate = fps == 0 ? 1.0 : static_cast<double>(fps);
  // Scaled to milliseconds, rounded, and scaled back: 100 frames at 30 fps are 3333.33 ms, which
  // gives 3.333.
  return std::round(static_cast<double>(frames) / rate * 1000.0) / 1000.0;
}

velk::Json record_stop_report(const StepOutcome& stopped) {
  velk::Json report = velk::Json::object();
  report.set("action", "record stop");
  if (stopped) {
    report.set("ok", true);
    report.set("recording", *stopped);
  } else {
    report.set("ok", false);
    report.set("error", velk::Json(stopped.error()));
  }
  return report;
}

velk::Json done_report(std::uint64_t step, bool failed) {
  velk::Json report = velk::Json::object();
  report.set("done", true);
  report.set("step", velk::Json(static_cast<unsigned long long>(step)));
  report.set("ok", !failed);
  return report;
}

std::string report_line(const velk::Json& report) { return velk::write_json(report) + "\n"; }

void write_report(std::FILE* out, const velk::Json& report) {
  // A null stream is allowed and writes nothing.
  if (!out) return;
  const std::string line = report_line(report);
  // One lock around write and flush: a reader gets each line whole and at once.
  flockfile(out);
  (void)std::fwrite(line.data(), 1, line.size(), out);
  (void)std::fflush(out);
  funlockfile(out);
  std::clearerr(out);  // a closed pipe must not spoil later lines
}

}  // namespace telmor
