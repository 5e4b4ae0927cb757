// Speech for a recording: a text rewritten with the pronunciations, spoken by the speech program
// (or read from the speech cache), trimmed of its silence and placed at the recording's current
// frame; and the WAV reading and writing behind it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/recording.h"
#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

// The reply {"seconds", "spoken"[, "note"]}. `silent_notice` is the run's once-only flag for the
// notice on standard error.
velk::Result<velk::Json> narrate_sentence(Recording* recording, const NarrationSettings& settings, bool& silent_notice,
                                          std::string_view text, std::optional<std::string_view> caption, bool block);

// Runs of characters between Unicode white space.
std::size_t word_count(std::string_view text);

// The cache key: FNV-1a 64 of the command texts and the spoken text, joined with 0x01.
std::string speech_key(const std::vector<std::string>& command, std::string_view spoken);

// The settings' cache, else "telmor-tts-cache" in the user's cache folder.
std::filesystem::path speech_cache_folder(const NarrationSettings& settings);

struct WavData {
  std::vector<std::int16_t> samples;  // mono
  std::uint32_t rate = 0;
};
// The clip for the spoken text: from the cache, or made by the program and kept there once it
// reads as a whole clip. The samples are as the file holds them, not yet trimmed. A clip that
// does not read (cut short on a full disk, a rate of 0) gives no samples but the reason, and
// the narration goes on silent; a new one is not kept.
struct SpokenClip {
  std::optional<WavData> wav;
  std::string refusal;  // when there is no wav
};
velk::Result<SpokenClip> speak_to_cache(const std::vector<std::string>& command, const std::filesystem::path& folder,
                                     std::string_view spoken);

velk::Result<WavData> read_wav(const std::filesystem::path& path);
// The clip in a WAV file's bytes. Rates, channel counts and data sizes that no speech program
// gives are refused: "not a usable WAV clip: ...".
velk::Result<WavData> parse_wav(std::string_view bytes);
// The mono samples of 16-bit PCM data with that many channels.
std::vector<std::int16_t> read_wav_samples(std::string_view data, std::uint16_t channels);
// Quiet ends cut, leaving a twentieth of a second of margin; an all-quiet clip stays whole.
std::vector<std::int16_t> trim_silence(const std::vector<std::int16_t>& samples, std::uint32_t rate);

// Lays the clips into one mono 16-bit track "{stem}.narration.wav" beside the video; none when
// nothing was spoken.
velk::Result<std::optional<std::filesystem::path>> mix_narration_audio(const Recording& recording,
                                                                       const std::filesystem::path& video);
// The track's samples, as mix_narration_audio writes them.
std::vector<std::int16_t> mix_narration_samples(const Recording& recording);

// A whole mono 16-bit PCM WAV file.
std::string wav_file_bytes(const std::vector<std::int16_t>& samples, std::uint32_t rate);

}  // namespace telmor
