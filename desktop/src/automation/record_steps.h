// What the run driver does differently while a recording runs: the glide before App-level
// steps, typing into the search and ask boxes, a held picture after every step, and the steps
// that exist only for video (captions, title cards, narration, chapters, zooms, highlights).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "automation/run.h"
#include "platform/input_gate.h"
#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

struct Turn;

// Seconds of video that typing takes in all, in at most this many chunks.
inline constexpr float kTypingSeconds = 1.6f;
inline constexpr std::size_t kTypingChunks = 14;

// Seconds a caption stays when its step gives none: max(words / 2.6 + 1, 2.5).
float caption_seconds(std::string_view text);

// The prefixes to show while typing, shortest first, the last being the whole text.
std::vector<std::string> typing_chunks(std::string_view text);

// round(fps * ms / 1000) frames of the current picture.
velk::Result<std::monostate> emit_wait_frames(AutomationRun& run, std::uint64_t milliseconds);

// {"recording": report}
velk::Json recording_reply(velk::Json report);

// The dispatch of a taken step while recording; false for the steps that go as without one.
bool perform_recorded_step(Turn& turn, Step& step);

// A frame of the Typing phase: the next chunk into its box, or the step itself.
void type_next_chunk(Turn& turn, Typing typing);

// The settled window's picture held in the video, or starting the recording.
void hold_picture(Turn& turn, HoldPicture work, const ScreenshotReply& picture);
void begin_recording(Turn& turn, const StartRecording& work, const ScreenshotReply& picture);

}  // namespace telmor
