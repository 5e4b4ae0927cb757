// The video frame path at 1080p: composing a frame through a zoom and fingerprinting it, and the
// whole path of one frame (composition, overlays, key, hash, sink) with the pointer moving.
#include <benchmark/benchmark.h>

#include "record/compose.h"
#include "record/frames.h"

namespace { namespace CORVEL_UNITY_ID {

telmor::Picture window_picture(std::uint32_t width, std::uint32_t height) {
  telmor::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t at = 0; at < picture.rgba.size(); at += 4) {
    picture.rgba[at] = static_cast<std::uint8_t>(at >> 4);
    picture.rgba[at + 1] = static_cast<std::uint8_t>(at >> 10);
    picture.rgba[at + 2] = 90;
    picture.rgba[at + 3] = 255;
  }
  return picture;
}

telmor::Recording recording_1080p() {
  telmor::RecordSettings settings;  // no file: frames are counted and hashed, not written
  settings.fps = 30;
  auto started = telmor::start_recording(settings, true, window_picture(1920, 1080));
  return std::move(started.value());
}

void BM_ComposeAndHashZoomed1080p(benchmark::State& state) {
  telmor::Recording recording = recording_1080p();
  recording.view = telmor::zoom_target(telmor::FractionRect{0.4f, 0.4f, 0.2f, 0.1f});
  for (auto _ : state) {
    std::vector<std::uint8_t> frame = telmor::compose_frame(recording);
    benchmark::DoNotOptimize(telmor::frame_hash(frame));
  }
}
BENCHMARK(BM_ComposeAndHashZoomed1080p)->Unit(benchmark::kMillisecond);

void BM_ComposeAndHashCopy1080p(benchmark::State& state) {
  telmor::Recording recording = recording_1080p();
  for (auto _ : state) {
    std::vector<std::uint8_t> frame = telmor::compose_frame(recording);
    benchmark::DoNotOptimize(telmor::frame_hash(frame));
  }
}
BENCHMARK(BM_ComposeAndHashCopy1080p)->Unit(benchmark::kMillisecond);

// A pointer glide: every frame differs, so every frame is composed, drawn and hashed.
void BM_FramePathMovingPointer1080p(benchmark::State& state) {
  telmor::Recording recording = recording_1080p();
  recording.highlight = telmor::HighlightRing{telmor::FractionRect{0.3f, 0.3f, 0.2f, 0.1f}, 0, 1u << 30};
  float x = 0.1f;
  for (auto _ : state) {
    x = x > 0.9f ? 0.1f : x + 0.001f;
    recording.pointer = telmor::FractionPoint{x, 0.5f};
    benchmark::DoNotOptimize(telmor::write_video_frame(recording).ok());
  }
}
BENCHMARK(BM_FramePathMovingPointer1080p)->Unit(benchmark::kMillisecond);

// A hold: the cached frame is handed on without composing or hashing it again.
void BM_FramePathHold1080p(benchmark::State& state) {
  telmor::Recording recording = recording_1080p();
  recording.pointer = telmor::FractionPoint{0.5f, 0.5f};
  for (auto _ : state) benchmark::DoNotOptimize(telmor::write_video_frame(recording).ok());
}
BENCHMARK(BM_FramePathHold1080p)->Unit(benchmark::kMicrosecond);

}}  // namespace
