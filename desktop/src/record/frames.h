// The sink end of the frame pipeline: starting a recording (FFmpeg's encoder, or a folder of PNG
// frames with an ffconcat list), taking window pictures, and counting, fingerprinting,
// de-duplicating and writing each finished frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/recording.h"
#include "velk/result.h"

namespace telmor {

// TELMOR_FFMPEG when it names something that exists, else "ffmpeg" when "ffmpeg -version"
// succeeds, else none.
std::optional<std::string> find_ffmpeg();

// The encoder's arguments after the program, for a video of that size and rate into `output`.
std::vector<std::string> encoder_arguments(std::uint32_t width, std::uint32_t height, std::uint32_t fps,
                                           const std::string& output);

velk::Result<Recording> start_recording(const RecordSettings& settings, bool dark, const Picture& first);

void set_source_picture(Recording& recording, const Picture& picture);

// Hands one finished frame (video-sized RGBA) and its composition key to the sink.
velk::Result<std::monostate> emit_frame(Recording& recording, std::vector<std::uint8_t> frame, std::string key);
// The cached last frame once more (its key matched): not copied, not hashed again.
velk::Result<std::monostate> emit_last_frame_again(Recording& recording);

std::uint64_t frame_hash(std::span<const std::uint8_t> bytes);

void add_chapter(Recording& recording, std::string_view title);

// The folder of PNG frames for an output path: "{stem}_frames" beside it.
std::filesystem::path frames_folder_for(const std::filesystem::path& output);

// The command that turns a frames folder into a video, to be run inside that folder.
std::string ffmpeg_concat_command(std::uint32_t fps, const std::filesystem::path& output);

// A file name as FFmpeg is to read it: absolute, or "./" in front, so that a name beginning with
// "-" or looking like a protocol is taken as a file.
std::string ffmpeg_file_argument(const std::filesystem::path& path);

// The text in single quotes for a POSIX shell.
std::string shell_quote(std::string_view text);

}  // namespace telmor
