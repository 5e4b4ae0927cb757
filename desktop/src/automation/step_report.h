// Step report lines: one compact JSON object per step on standard output, then the lines that
// close a run ("record stop" and, for a script run, "done").
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

// A step's reply (an object's members go into the report, null adds nothing) or its error text.
using StepOutcome = velk::Result<velk::Json>;

// {"step", "action", "ok", reply members or "error", "video_seconds"?, "state"?}. A reply member
// with a key already present replaces that member's value in its place.
velk::Json step_report(std::uint64_t step, std::string_view action, const StepOutcome& outcome,
                       std::optional<double> video_seconds = std::nullopt, const velk::Json* state = nullptr);

// Seconds of video after the frames written, to the millisecond (halves away from zero); an fps
// of 0 counts as 1.
double video_seconds(std::uint64_t frames, std::uint32_t fps);

// {"action":"record stop","ok":true,"recording":report}, or "ok":false with the "error".
velk::Json record_stop_report(const StepOutcome& stopped);
// {"done":true,"step":n,"ok":!failed}
velk::Json done_report(std::uint64_t step, bool failed);

// The compact text and a line feed.
std::string report_line(const velk::Json& report);
// Writes the line under the stream's lock and flushes it; write failures are ignored.
void write_report(std::FILE* out, const velk::Json& report);
inline void write_report(const velk::Json& report) { write_report(stdout, report); }

}  // namespace telmor
