// A recording in progress: the video's size and frame sink, the window picture it shows, the
// counters and running digest, the overlays drawn over the picture, and the timeline (chapters,
// captions, narration) that the side files and the narration track are made from.
//
// Video time is counted in frames: frames_written is both the count so far and the index of the
// next frame, and s seconds last frames_for_seconds(fps, s) frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "narrate/settings.h"
#include "platform/process.h"
#include "platform/whole_file.h"

namespace telmor {

inline constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// A recording's settings, from a script's "record" or from "--record", "--fps" and "--frames".
struct RecordSettings {
  std::string file;
  std::uint32_t fps = 30;  // 1 to 120
  float hold = 1.2f;       // seconds
  bool pointer = true;
  bool frames = false;
};

// Straight-alpha RGBA unless said otherwise, rows from the top, width * height * 4 bytes.
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

// Fractions of the window picture: 0 is the left or top edge, 1 the right or bottom one.
struct FractionRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  friend bool operator==(const FractionRect&, const FractionRect&) = default;
};
struct FractionPoint {
  float x = 0.0f, y = 0.0f;
};

struct HighlightRing {
  FractionRect rect;
  std::uint64_t start = 0, end = 0;  // shown while start <= frame < end
};
struct ClickRing {
  FractionPoint point;
  std::uint64_t start = 0;
};
struct CaptionBox {
  Picture image;  // premultiplied RGBA
  std::uint64_t start = 0, end = 0;
  std::int64_t x = 0, lowered_y = 0, raised_y = 0;  // video pixels
  float raise = 0.0f;                               // 0 lowered to 1 raised
};
struct FadePicture {
  Picture image;  // premultiplied RGBA of the video size
  std::uint64_t start = 0;
};

struct ChapterMark {
  std::uint64_t frame = 0;
  std::string title;
};
struct CaptionText {
  std::uint64_t start = 0, end = 0;
  std::string text;
};
struct NarrationClip {
  std::uint64_t start = 0;
  std::vector<std::int16_t> samples;  // mono
  std::uint32_t rate = 0;             // Hz
};
struct NarrationText {
  std::uint64_t start = 0, end = 0;
  std::string text;
};

struct LastFrame {
  std::vector<std::uint8_t> rgba;
  std::uint64_t hash = 0;
  std::string key;
};

struct EncoderSink {
  ChildProcess process;  // FFmpeg; its input pipe is closed when the recording stops
  TemporaryFile video;   // what FFmpeg writes; it takes the output's name once finished
};
struct PendingFrame {
  std::uint64_t hash = 0;
  std::uint64_t repeats = 0;
};
struct FramesFolderSink {
  std::filesystem::path folder;
  std::string list;          // ffconcat text so far
  std::uint64_t counter = 0;  // number of the last PNG written
  std::optional<PendingFrame> pending;
};
struct DiscardSink {};
using FrameSink = std::variant<EncoderSink, FramesFolderSink, DiscardSink>;

struct Recording {
  // settings
  std::string output_path;
  std::uint32_t fps = 30;
  bool pointer_setting = true;
  bool dark = true;
  // size
  std::uint32_t width = 0, height = 0;
  FrameSink sink = DiscardSink{};
  // source
  Picture source;  // alpha 255
  std::uint64_t picture_generation = 1;
  FractionRect view{0.0f, 0.0f, 1.0f, 1.0f};
  // counters
  std::uint64_t frames_written = 0;
  std::uint64_t distinct_frames = 0;
  std::uint64_t digest = kFnvOffset;
  std::optional<LastFrame> last_frame;
  // overlays
  std::optional<HighlightRing> highlight;
  std::optional<ClickRing> click;
  std::optional<FractionPoint> pointer;
  std::optional<FractionRect> pointer_target;
  std::optional<CaptionBox> caption;
  std::optional<FadePicture> fade;
  // timeline
  std::vector<ChapterMark> chapters;
  std::vector<CaptionText> caption_texts;
  std::uint64_t narration_busy_until = 0;
  // narration
  NarrationSettings narration;
  std::vector<NarrationClip> narration_clips;
  std::vector<NarrationText> narration_texts;
  std::uint64_t silent_texts = 0;
};

// round(fps * seconds), halves away from zero, negative seconds as 0 (single precision).
std::uint64_t frames_for_seconds(std::uint32_t fps, float seconds);

// Overlay sizes scale with the video height: 1 at 1080 pixels.
inline float video_scale(const Recording& recording) { return static_cast<float>(recording.height) / 1080.0f; }

}  // namespace telmor
