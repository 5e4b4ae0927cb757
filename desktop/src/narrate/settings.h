// Narration settings: which speech program and voice speak, the speech cache, the loudness
// target, the pad after each text, and the pronunciation list with its whole-word rewrite.
//
//   parse_narration_settings   a script's "narration" member -> NarrationSettings, or the error
//   parse_pronunciations       list or object form -> ordered Pronunciations
//   apply_pronunciations       the text as it is to be spoken
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

struct Pronunciation {
  std::string written;  // never empty
  std::string spoken;
  friend bool operator==(const Pronunciation&, const Pronunciation&) = default;
};

struct NarrationSettings {
  std::string voice_name;
  std::vector<Pronunciation> pronunciations;  // longest written form first
  // The program and its arguments; "{wav}" stands for the file to write. Absent when silent.
  std::optional<std::vector<std::string>> command;
  std::optional<std::string> unavailable_reason;  // present exactly when command is absent
  std::optional<std::filesystem::path> cache;
  std::optional<float> loudness = -16.0f;  // LUFS; absent: no loudness normalisation
  float pad = 0.45f;                       // seconds of video after each text
};

// No speech program, voice, pronunciations or cache; no loudness target and no pad: the
// narration of a run whose script cannot have any.
NarrationSettings empty_narration_settings();

// The cache folder "tts-cache" inside the output folder when the settings name none.
void default_speech_cache(NarrationSettings& settings, const std::filesystem::path& out_folder);

// `narration` is the script's member (none when the script has none); relative names are taken
// against `base`, the script's folder.
velk::Result<NarrationSettings> parse_narration_settings(const velk::Json* narration,
                                                         const std::filesystem::path& base);

// The text as a path when absolute, else joined to the base folder.
std::filesystem::path script_relative_path(const std::filesystem::path& base, std::string_view text);

velk::Result<std::vector<Pronunciation>> parse_pronunciations(const velk::Json& value);

std::string apply_pronunciations(const std::vector<Pronunciation>& pronunciations, std::string_view text);

// The voice file's name without its extension and every ".onnx" after it.
std::string voice_name_from_file(const std::filesystem::path& voice);

// The file name without its last extension; "." and ".." and names whose only dot leads stay whole.
std::string file_stem(const std::filesystem::path& path);

// Shortest decimal text that reads back to the same double, never in exponent form.
std::string plain_number_text(double value);

}  // namespace telmor
