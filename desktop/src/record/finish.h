// Finishing a recording: the frames still owed, closing the sink, the side files, the narration
// track muxed in with two-pass loudness normalisation, and the recording report.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/recording.h"
#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

// The recording is used up whatever the result.
velk::Result<velk::Json> stop_recording(Recording recording);

// Replaces the video with a copy that carries the track as its sound; with a target, the
// finished video's measured loudness.
velk::Result<std::optional<double>> mux_narration(const std::string& ffmpeg, const std::filesystem::path& video,
                                                  const std::filesystem::path& track, std::optional<float> target);

// FFmpeg's whole error output, or "could not start ffmpeg: ..." / "ffmpeg failed (...): ...".
velk::Result<std::string> run_ffmpeg_capture(const std::string& ffmpeg, const std::vector<std::string>& arguments);

// The object between the last "{" and the first "}" after it.
std::optional<velk::Json> last_json_object(std::string_view text);
std::optional<double> json_number_field(const velk::Json& object, std::string_view name);

// The pass-2 audio filter for the target and the five measured values (none: resample only).
std::string loudnorm_filter(std::optional<float> target, const std::optional<std::vector<double>>& measured);

// The command a user may run to mux the track of a frames-folder recording.
std::string mux_command_text(const std::filesystem::path& output, const std::filesystem::path& track);

// Shortest text of a single float; whole values without a fractional part ("-16", "-1.5").
std::string filter_number_text(float value);

}  // namespace telmor
