/*
 * Starts recordings and carries each finished frame to its sink. start_recording picks an ffmpeg
 * process fed raw pixels or a folder of PNG files with an ffconcat list, and fixes the video size.
 * Frames then arrive through emit_frame or emit_last_frame_again, which update the digest, pass
 * the pixels to sink_takes and advance frames_written, the clock that chapters and highlights are
 * timed by. The cached last frame links the two calls and must exist before the second is used.
 */
#include "record/frames.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/png_file.h"
#include "velk/text.h"

namespace telmor {
namespace {

// `bits` must lie between 1 and 63, since a shift by 64 is undefined.
std::uint64_t rotate_left(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

// Frame 7 is "f000007.png". finish_frames_folder builds the same name by itself for the closing
// entry, so the two formats must stay equal.
std::string frame_file_name(std::uint64_t counter) { return fmt::format("f{:06}.png", counter); }

void add_duration_line(FramesFolderSink& folder, std::uint64_t repeats, std::uint32_t fps) {
  folder.list += fmt::format("duration {:.6f}\n", static_cast<double>(repeats) / static_cast<double>(fps));
}

velk::Result<std::monostate> write_png_frame(const Recording& recording, const std::filesystem::path& path,
                                             std::span<const std::uint8_t> rgba) {
  FrameImage image;
  image.width = static_cast<int>(recording.width);
  image.height = static_cast<int>(recording.height);
  image.rgba.assign(rgba.begin(), rgba.end());
  return write_png_file(path.string(), image);
}

// For a folder, a run of equal frames becomes one PNG with a duration. Frames A A B A at 30 fps
// give f000001 for 0.066667 seconds, then f000002, then f000003: only the pending frame is
// compared, so a picture that comes back later is written again. An encoder gets every frame,
// repeats included. Any other sink accepts the frame and does nothing.
velk::Result<std::monostate> sink_takes(Recording& recording, std::span<const std::uint8_t> frame, std::uint64_t hash) {
  if (auto* encoder = std::get_if<EncoderSink>(&recording.sink)) {
    if (!encoder->process.has_input()) return velk::fail("ffmpeg is closed");
    velk::Result<std::monostate> written = encoder->process.write_input(frame);
    if (!written) return velk::fail(fmt::format("ffmpeg stopped taking frames: {}", written.error()));
    return std::monostate{};
  }
  if (auto* folder = std::get_if<FramesFolderSink>(&recording.sink)) {
    if (folder->pending && folder->pending->hash == hash) {
      ++folder->pending->repeats;
      return std::monostate{};
    }
    // A duration belongs to the file line above it, so the old run is closed before the new file
    // is listed. Clearing `pending` at once means that run is not closed a second time if the PNG
    // cannot be written.
    if (folder->pending) add_duration_line(*folder, folder->pending->repeats, recording.fps);
    folder->pending.reset();
    ++folder->counter;
    const std::string name = frame_file_name(folder->counter);
    velk::Result<std::monostate> written = write_png_frame(recording, folder->folder / name, frame);
    if (!written) return velk::fail(fmt::format("could not write {}: {}", name, written.error()));
    folder->list += fmt::format("file '{}'\n", name);
    folder->pending = PendingFrame{hash, 1};
  }
  return std::monostate{};
}

}  // namespace

std::uint64_t frames_for_seconds(std::uint32_t fps, float seconds) {
  const float frames = static_cast<float>(fps) * seconds;
  // Written as a negated comparison so that not-a-number also gives 0, along with zero and
  // negative times. Otherwise halves round up: 0.25 seconds at 30 fps is 7.5, so 8 frames.
  if (!(frames > 0.0f)) return 0;
  return static_cast<std::uint64_t>(std::round(frames));
}

// Mixes in eight bytes at a time for speed, then the rest singly: a 3 by 3 RGBA frame has 36
// bytes, so four words and four single bytes. The length seeds the hash. Any change here also
// changes the digest in the report. memcpy is used because the data need not be aligned for 64-bit
// reads.
std::uint64_t frame_hash(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = static_cast<std::uint64_t>(bytes.size()) ^ 0x9e3779b97f4a7c15ull;
  const std::size_t words = bytes.size() / 8;
  const std::uint8_t* at = bytes.data();
  for (std::size_t i = 0; i < words; ++i, at += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, at, 8);  // little-endian machine
    h = rotate_left((h ^ w) * kFnvPrime, 23);
  }
  for (std::size_t i = words * 8; i < bytes.size(); ++i) h = (h ^ bytes[i]) * kFnvPrime;
  return h;
}

std::optional<std::string> find_ffmpeg() {
  if (const char* named = std::getenv("TELMOR_FFMPEG")) {
    std::error_code error;
    if (named[0] != '\0' && std::filesystem::exists(named, error)) return std::string(named);
  }
  if (probe_program({"ffmpeg", "-version"}, true)) return std::string("ffmpeg");
  return std::nullopt;
}

std::vector<std::string> encoder_arguments(std::uint32_t width, std::uint32_t height, std::uint32_t fps,
                                           const std::string& output) {
  // Raw video has no header, so pixel format, size and rate must be stated, and before "-i -", as
  // ffmpeg applies options to the file that follows them. yuv420p stores colour at half size and
  // needs even sides, so the padding turns 801x600 into 802x600.
  return {"-y", "-hide_banner", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgba",
          "-s", fmt::format("{}x{}", width, height), "-framerate", std::to_string(fps), "-i", "-",
          "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-preset", "medium", "-crf", "18",
          "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-map_metadata", "-1", "-fflags", "+bitexact",
          "-flags:v", "+bitexact", ffmpeg_file_argument(output)};
}

std::filesystem::path frames_folder_for(const std::filesystem::path& output) {
  // Trailing slashes would leave an empty file name, so "clips/" is treated as "clips". A path
  // that still names no file, such as "/" or "..", gets a "video_frames" folder inside it.
  std::string text = output.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  const std::filesystem::path path(text);
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return path / "video_frames";
  return path.parent_path() / (file_stem(name) + "_frames");
}

velk::Result<Recording> start_recording(const RecordSettings& settings, bool dark, const Picture& first) {
  Recording recording;
  recording.output_path = settings.file;
  // A rate of at least 1 keeps the later divisions by fps valid.
  recording.fps = settings.fps == 0 ? 1 : settings.fps;
  recording.pointer_setting = settings.pointer;
  recording.dark = dark;
  // The first picture fixes the video size for good: set_source_picture changes the source's size
  // only, and the encoder has been told these dimensions.
  recording.width = first.width;
  recording.height = first.height;
  set_source_picture(recording, first);
  recording.picture_generation = 1;
  if (settings.file.empty()) return recording;

  const std::optional<std::string> ffmpeg = find_ffmpeg();
  if (ffmpeg && !settings.frames) {
    const std::filesystem::path output(settings.file);
    std::error_code ignored;
    // An error here is not reported by itself; a directory that is still missing makes the
    // temporary file below fail.
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), ignored);
    // The earlier video of that name stays whole until this one is finished.
    velk::Result<TemporaryFile> video = TemporaryFile::beside(output, true);
    if (!video) return velk::fail(fmt::format("could not write {}: {}", settings.file, video.error()));
    std::vector<std::string> arguments{*ffmpeg};
    for (std::string& argument :
         encoder_arguments(recording.width, recording.height, recording.fps, video->path().string())) {
      arguments.push_back(std::move(argument));
    }
    velk::Result<ChildProcess> child = start_child(arguments, ChildStreams{true, ChildError::Inherit});
    if (!child) return velk::fail(fmt::format("could not start ffmpeg: {}", child.error()));
    // The process and its temporary file travel together in the sink, and stop_recording takes
    // both out again.
    recording.sink = EncoderSink{std::move(*child), std::move(*video)};
    return recording;
  }
  FramesFolderSink folder;
  folder.folder = frames_folder_for(settings.file);
  std::error_code error;
  std::filesystem::create_directories(folder.folder, error);
  if (error) return velk::fail(fmt::format("could not make {}: {}", folder.folder.string(), error.message()));
  folder.list = "ffconcat version 1.0\n";
  recording.sink = std::move(folder);
  return recording;
}

void set_source_picture(Recording& recording, const Picture& picture) {
  recording.source.width = picture.width;
  recording.source.height = picture.height;
  recording.source.rgba = picture.rgba;
  // Steps over the alpha bytes at 3, 7, 11 and so on, making the picture fully opaque whatever the
  // capture delivered.
  for (std::size_t at = 3; at < recording.source.rgba.size(); at += 4) recording.source.rgba[at] = 255;
  ++recording.picture_generation;
  // A highlight still running is dropped along with the picture it was drawn over; one that has
  // already ended is left as it is.
  if (recording.highlight && recording.highlight->end > recording.frames_written) recording.highlight.reset();
}

velk::Result<std::monostate> emit_frame(Recording& recording, std::vector<std::uint8_t> frame, std::string key) {
  // An equal key is taken as proof of equal pixels and saves the hashing, so whatever affects the
  // picture must be part of the key.
  const bool same_key = recording.last_frame && recording.last_frame->key == key;
  const std::uint64_t hash = same_key ? recording.last_frame->hash : frame_hash(frame);
  // Folded in for each frame, repeats too, so the digest depends on the order and number of frames
  // as well as their content.
  recording.digest = (recording.digest ^ hash) * kFnvPrime;
  VELK_TRY_VOID(sink_takes(recording, frame, hash));
  // Must run before last_frame is replaced. It counts changes from one frame to the next, so A B A
  // counts as three.
  if (!(recording.last_frame && recording.last_frame->hash == hash)) ++recording.distinct_frames;
  recording.last_frame = LastFrame{std::move(frame), hash, std::move(key)};
  ++recording.frames_written;
  return std::monostate{};
}

// Requires that a frame was emitted before, as the optional is read unchecked. distinct_frames
// stays put because the picture did not change.
velk::Result<std::monostate> emit_last_frame_again(Recording& recording) {
  LastFrame& last = *recording.last_frame;
  recording.digest = (recording.digest ^ last.hash) * kFnvPrime;
  VELK_TRY_VOID(sink_takes(recording, last.rgba, last.hash));
  ++recording.frames_written;
  return std::monostate{};
}

void add_chapter(Recording& recording, std::string_view title) {
  const std::string_view trimmed = velk::trim_unicode(title);
  if (trimmed.empty()) return;
  // The mark is the index of the next frame to be written: after 90 frames at 30 fps the chapter
  // starts at 3 seconds.
  recording.chapters.push_back(ChapterMark{recording.frames_written, std::string(trimmed)});
}

std::string ffmpeg_file_argument(const std::filesystem::path& path) {
  const std::string text = path.string();
  // "../a.mp4" becomes "./../a.mp4", which is the same file, and an empty path stays empty.
  if (text.empty() || text.front() == '/' || text.rfind("./", 0) == 0) return text;
  return "./" + text;
}

std::string shell_quote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

std::string ffmpeg_concat_command(std::uint32_t fps, const std::filesystem::path& output) {
  std::string name = output.filename().string();
  if (name.empty()) name = "video.mp4";
  // Only the file name is kept, so the video lands in the folder where the command runs. The fps
  // filter repeats each PNG to fill its listed duration, and the padding matches
  // encoder_arguments.
  return fmt::format(
      "ffmpeg -f concat -safe 0 -i frames.txt -vf \"fps={},pad=ceil(iw/2)*2:ceil(ih/2)*2\" -c:v libx264 -crf 18 "
      "-pix_fmt yuv420p -movflags +faststart {}",
      fps, shell_quote(ffmpeg_file_argument(name)));
}

}  // namespace telmor
