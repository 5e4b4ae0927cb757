/*
 * Brings a recording to its end and describes the result in a JSON report. Control enters at
 * stop_recording, which writes the frames still owed, fills in the counters and passes the sink to
 * finish_encoder or finish_frames_folder; both add to the same report. For an encoded video,
 * mux_narration measures the track, muxes it and measures the result, all on the temporary video,
 * and keep_video then moves that to the output path. For a frames folder no ffmpeg runs here: the
 * list is closed and the report carries the commands to run.
 */
#include "record/finish.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "record/speech.h"
#include "record/compose.h"
#include "record/frames.h"
#include "platform/process.h"
#include "record/side_files.h"
#include "platform/whole_file.h"
#include "velk/decimal.h"
#include "velk/text.h"

namespace telmor {
namespace {

constexpr float kTruePeak = -1.5f;
constexpr float kRange = 11.0f;
constexpr float kReportTarget = -16.0f;
// The order is a contract: mux_narration collects the values in this order and loudnorm_filter
// reads them by position, m[0] to m[4].
constexpr std::string_view kMeasured[] = {"input_i", "input_tp", "input_lra", "input_thresh", "target_offset"};
constexpr std::string_view kFramesNote =
    "ffmpeg was not found: the frames and frames.txt are written; run make_video in that folder";

// Prints the float's own shortest digits, since widening to double first would show -14.3f as
// -14.300000190734863. A whole value gets ".0" added, so -16 becomes -16.0, and infinity or
// not-a-number becomes a default Json value.
velk::Json float_json(float value) {
  if (!std::isfinite(value)) return velk::Json();
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, end.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return velk::Json::number_from_text(std::move(text));
}

// The scale sets the decimals kept: 100 frames at 30 fps are 3.3333 seconds, and with scale 1000
// that gives 3.333. A non-finite result, such as the "-inf" loudness of a silent video, becomes a
// default Json value instead of a number.
velk::Json rounded(double x, double scale) {
  const double r = std::round(x * scale) / scale;
  return std::isfinite(r) ? velk::Json(r) : velk::Json();
}

// With print_format=json the filter writes its measurements to ffmpeg's error output, which is the
// text run_ffmpeg_capture hands back.
std::string measure_filter(float target) {
  return fmt::format("loudnorm=I={}:TP={}:LRA={}:print_format=json", filter_number_text(target), filter_number_text(kTruePeak),
                     filter_number_text(kRange));
}

// Stays in the video's own directory: "a/clip.mp4" gives "a/clip.mux.mp4". The .mp4 ending also
// tells ffmpeg which container to write.
std::filesystem::path mux_output_path(const std::filesystem::path& video) {
  std::filesystem::path path = video;
  path.replace_extension("mux.mp4");
  return path;
}

velk::Result<std::monostate> keep_video(TemporaryFile& video) {
  if (auto kept = video.commit(); !kept) {
    return velk::fail(fmt::format("could not replace {}: {}", path_text(video.target()), kept.error()));
  }
  return std::monostate{};
}

velk::Result<std::monostate> finish_encoder(Recording& recording, EncoderSink& encoder, velk::Json& report) {
  velk::Result<ChildStatus> status = encoder.process.finish();
  if (!status) return velk::fail(fmt::format("ffmpeg: {}", status.error()));
  if (!status->success()) {
    return velk::fail(fmt::format("ffmpeg could not write {} ({})", recording.output_path, status_text(*status)));
  }
  const std::filesystem::path output(recording.output_path);
  report.set("file", path_text(output));
  VELK_TRY_VOID(write_recording_side_files(recording, output, report));
  VELK_TRY(track, mix_narration_audio(recording, output));
  // Without narration the video is complete as encoded, and the report gets no "audio" entry.
  if (!track) return keep_video(encoder.video);
  const std::optional<std::string> ffmpeg = find_ffmpeg();
  if (!ffmpeg) return velk::fail("ffmpeg went away");
  // The result is held, not checked, until keep_video has run. Muxing first means the output path
  // receives the video once, with its sound already in it; if both steps fail, the error from
  // keep_video is the one returned.
  velk::Result<std::optional<double>> muxed =
      mux_narration(*ffmpeg, encoder.video.path(), *track, recording.narration.loudness);
  // A failed mux still leaves the whole video, without its sound.
  VELK_TRY_VOID(keep_video(encoder.video));
  VELK_TRY(loudness, std::move(muxed));
  // Reached only after a successful mux, so a failed one leaves the track on disk. Failing to
  // delete it does not fail the recording.
  std::error_code ignored;
  std::filesystem::remove(*track, ignored);
  velk::Json audio = velk::Json::object();
  audio.set("codec", "aac");
  audio.set("rate", 48000);
  audio.set("loudness_target_lufs",
            recording.narration.loudness ? float_json(*recording.narration.loudness) : velk::Json());
  audio.set("loudness_lufs", loudness ? rounded(*loudness, 10.0) : velk::Json());
  report.set("audio", std::move(audio));
  return std::monostate{};
}

velk::Result<std::monostate> finish_frames_folder(Recording& recording, FramesFolderSink& folder, velk::Json& report) {
  const std::filesystem::path output(recording.output_path);
  VELK_TRY_VOID(write_recording_side_files(recording, output, report));
  VELK_TRY(track, mix_narration_audio(recording, output));
  if (track) {
    velk::Json audio = velk::Json::object();
    audio.set("track", path_text(*track));
    audio.set("mux_command", mux_command_text(output, *track));
    report.set("audio", std::move(audio));
  }
  // The last run of equal frames has no duration line yet, because sink_takes writes one only when
  // a different frame arrives. 45 repeats at 30 fps give "duration 1.500000". The file is then
  // named a second time because ffmpeg's concat reader may otherwise not honour the duration of
  // the last entry. With no frames at all, the list stays as its header line.
  if (folder.pending) {
    folder.list += fmt::format("duration {:.6f}\n", static_cast<double>(folder.pending->repeats) / recording.fps);
    folder.list += fmt::format("file 'f{:06}.png'\n", folder.counter);
  }
  if (auto written = write_whole_file(folder.folder / "frames.txt", folder.list); !written) {
    return velk::fail(fmt::format("could not write frames.txt: {}", written.error()));
  }
  report.set("frames_folder", path_text(folder.folder));
  // This counts PNG files, not video frames: 90 frames showing three pictures in turn report 3
  // here and 90 under "frames".
  report.set("frames_written", velk::Json(static_cast<unsigned long long>(folder.counter)));
  report.set("make_video", ffmpeg_concat_command(recording.fps, output));
  report.set("note", std::string(kFramesNote));
  return std::monostate{};
}

}  // namespace

// Fixed notation keeps exponents out of the filter string. The longest float written this way
// takes about 50 characters, so the buffer is large enough and the conversion's error code needs
// no check.
std::string filter_number_text(float value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, end.ptr);
}

// The size check guards the indexing up to m[4]. Given the first pass's values, linear=true asks
// for one constant gain over the track rather than a changing one. loudnorm can put out audio at
// 192 kHz, hence the resampling after it.
std::string loudnorm_filter(std::optional<float> target, const std::optional<std::vector<double>>& measured) {
  if (!target || !measured || measured->size() != 5) return "aresample=48000";
  const std::vector<double>& m = *measured;
  return fmt::format(
      "loudnorm=I={}:TP={}:LRA={}:measured_I={:.2f}:measured_TP={:.2f}:measured_LRA={:.2f}:measured_thresh={:.2f}:"
      "offset={:.2f}:linear=true,aresample=48000",
      filter_number_text(*target), filter_number_text(kTruePeak), filter_number_text(kRange), m[0], m[1], m[2], m[3], m[4]);
}

// Each path goes through ffmpeg_file_argument before shell_quote; the other way round, "./" would
// be put in front of the quote mark. The command is single-pass and aims at kReportTarget, not at
// the recording's own loudness setting.
std::string mux_command_text(const std::filesystem::path& output, const std::filesystem::path& track) {
  return fmt::format(
      "ffmpeg -i {} -i {} -map 0:v -map 1:a -c:v copy -af loudnorm=I={}:TP={}:LRA={},aresample=48000 -c:a aac "
      "-b:a 160k -ac 2 -shortest narrated.mp4",
      shell_quote(ffmpeg_file_argument(path_text(output))), shell_quote(ffmpeg_file_argument(path_text(track))),
      filter_number_text(kReportTarget), filter_number_text(kTruePeak), filter_number_text(kRange));
}

// Finds loudnorm's block after whatever else ffmpeg printed. It suits flat objects only: from
// {"a":{"b":1}} it would return {"b":1}.
std::optional<velk::Json> last_json_object(std::string_view text) {
  const std::size_t open = text.rfind('{');
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = text.find('}', open);
  if (close == std::string_view::npos) return std::nullopt;
  velk::Result<velk::Json> parsed = velk::parse_json(text.substr(open, close - open + 1));
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return *parsed;
}

// loudnorm prints its numbers as strings, so both forms are read. A string must be a number to its
// last character: " -23.4 " is taken, "12 LU" is not. A string may yield infinity, which callers
// have to handle, while a JSON number must be finite.
std::optional<double> json_number_field(const velk::Json& object, std::string_view name) {
  const velk::Json* value = object.find(name);
  if (value == nullptr) return std::nullopt;
  if (value->is_string()) {
    const std::string text(velk::trim_unicode(value->as_string()));
    if (text.empty()) return std::nullopt;
    // As a float reader takes it, the words for infinity and not-a-number included.
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return x;
  }
  if (value->is_number()) {
    const double x = value->as_double();
    if (std::isfinite(x)) return x;
  }
  return std::nullopt;
}

velk::Result<std::string> run_ffmpeg_capture(const std::string& ffmpeg, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{ffmpeg};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  velk::Result<ChildProcess> child = start_child(argv, ChildStreams{false, ChildError::Capture});
  if (!child) return velk::fail(fmt::format("could not start ffmpeg: {}", child.error()));
  std::string errors;
  // The error output serves both outcomes: on failure its last line goes into the message, on
  // success the whole text is returned for the caller to search.
  velk::Result<ChildStatus> status = child->communicate({}, &errors, nullptr);
  if (!status) return velk::fail(fmt::format("could not start ffmpeg: {}", status.error()));
  if (!status->success()) {
    return velk::fail(fmt::format("ffmpeg failed ({}): {}", status_text(*status), last_output_line(errors)));
  }
  return replace_invalid_utf8(errors);
}

velk::Result<std::optional<double>> mux_narration(const std::string& ffmpeg, const std::filesystem::path& video,
                                                  const std::filesystem::path& track, std::optional<float> target) {
  const std::filesystem::path temporary = mux_output_path(video);
  const std::string video_argument = ffmpeg_file_argument(video);
  const std::string track_argument = ffmpeg_file_argument(track);
  std::optional<std::vector<double>> measured;
  if (target) {
    VELK_TRY(pass1, run_ffmpeg_capture(ffmpeg, {"-hide_banner", "-nostats", "-i", track_argument, "-af",
                                                measure_filter(*target), "-f", "null", "-"}));
    const std::optional<velk::Json> block = last_json_object(pass1);
    if (!block) return velk::fail("loudnorm gave no measurement");
    std::vector<double> values;
    for (std::string_view name : kMeasured) {
      const std::optional<double> x = json_number_field(*block, name);
      if (!x) return velk::fail(fmt::format("loudnorm gave no {}", name));
      values.push_back(*x);
    }
    // A silent track measures "-inf", which the second pass refuses: such a track is only resampled.
    bool finite = true;
    // One non-finite value among the five is enough to leave `measured` empty, and loudnorm_filter
    // then returns the plain resampling filter.
    for (double x : values) finite = finite && std::isfinite(x);
    if (finite) measured = std::move(values);
  }
  // The pictures are copied without re-encoding, so only the sound is processed. -shortest ends
  // the file with the shorter stream. Dropping metadata and asking for bitexact output keeps
  // encoder version text out of the file.
  const std::vector<std::string> pass2{
      "-y", "-hide_banner", "-loglevel", "error", "-i", video_argument, "-i", track_argument, "-map", "0:v", "-map",
      "1:a", "-c:v", "copy", "-af", loudnorm_filter(target, measured), "-c:a", "aac", "-b:a", "160k", "-ar", "48000",
      "-ac", "2", "-shortest", "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact", "-movflags",
      "+faststart", ffmpeg_file_argument(temporary)};
  TemporaryFile muxed = TemporaryFile::listed(temporary, video);
  VELK_TRY_VOID(run_ffmpeg_capture(ffmpeg, pass2));
  if (auto replaced = muxed.commit(); !replaced) {
    return velk::fail(fmt::format("could not replace {}: {}", path_text(video), replaced.error()));
  }
  if (!target) return std::optional<double>();
  // Runs after the commit, so the video path now holds the muxed copy and this measures the sound
  // as encoded. Only input_i is read, which describes the input and does not depend on the target
  // passed to the filter.
  VELK_TRY(check, run_ffmpeg_capture(ffmpeg, {"-hide_banner", "-nostats", "-i", video_argument, "-vn", "-af",
                                              measure_filter(kReportTarget), "-f", "null", "-"}));
  const std::optional<velk::Json> block = last_json_object(check);
  if (!block) return velk::fail("loudnorm gave no measurement");
  const std::optional<double> loudness = json_number_field(*block, "input_i");
  if (!loudness) return velk::fail("loudnorm gave no measurement");
  return std::optional<double>(*loudness);
}

velk::Result<velk::Json> stop_recording(Recording recording) {
  const std::uint64_t now = recording.frames_written;
  // Comparing before subtracting keeps the unsigned difference from wrapping. The two debts
  // overlap in time, so the larger one counts, not the sum: at frame 300, a caption ending at 360
  // and narration ending at 330 owe 60 frames.
  const std::uint64_t caption_owed = recording.caption && recording.caption->end > now ? recording.caption->end - now : 0;
  const std::uint64_t narration_owed = recording.narration_busy_until > now ? recording.narration_busy_until - now : 0;
  const std::uint64_t owed = std::max(caption_owed, narration_owed);
  for (std::uint64_t i = 0; i < owed; ++i) VELK_TRY_VOID(write_video_frame(recording));

  // The counters are read only after the owed frames are written, so those frames are part of
  // every figure and of the digest.
  velk::Json report = velk::Json::object();
  report.set("frames", velk::Json(static_cast<unsigned long long>(recording.frames_written)));
  report.set("fps", velk::Json(static_cast<unsigned long long>(recording.fps)));
  report.set("seconds", rounded(static_cast<double>(recording.frames_written) / recording.fps, 1000.0));
  report.set("width", velk::Json(static_cast<unsigned long long>(recording.width)));
  report.set("height", velk::Json(static_cast<unsigned long long>(recording.height)));
  report.set("distinct_frames", velk::Json(static_cast<unsigned long long>(recording.distinct_frames)));
  // Written as 16 hex digits because many JSON readers hold numbers as doubles, which cannot carry
  // all 64-bit values exactly.
  report.set("digest", fmt::format("{:016x}", recording.digest));

  // The sink is moved out so that the finishing functions can work on it and on the recording
  // separately. A DiscardSink takes its place; a recording that already had one matches neither
  // branch and gets just the counters.
  FrameSink sink = std::exchange(recording.sink, DiscardSink{});
  if (auto* encoder = std::get_if<EncoderSink>(&sink)) {
    VELK_TRY_VOID(finish_encoder(recording, *encoder, report));
  } else if (auto* folder = std::get_if<FramesFolderSink>(&sink)) {
    VELK_TRY_VOID(finish_frames_folder(recording, *folder, report));
  }
  return report;
}

}  // namespace telmor
