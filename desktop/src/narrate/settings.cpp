// Reading the "narration" member of a script, with the environment as fallback and a probe for
// the speech program on the search path.
#include "narrate/settings.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/process.h"
#include "platform/whole_file.h"

namespace telmor {
namespace {

using velk::Json;

// Turns the "narration" member into NarrationSettings. parse_narration_settings reads the pad,
// loudness, pronunciations and cache, then takes the command given or lets find_piper build one. A
// script's own text member goes before its environment variable, and relative paths from the
// script are joined to base. A bad pad or loudness is an error, whereas a missing program or voice
// is not: it becomes unavailable_reason and the command stays absent.
constexpr std::string_view kNotAnObject =
    R"("narration" is an object: {"piper": ..., "voice": ..., "pronunciations": ...})";
constexpr std::string_view kBadPad = R"("pad" is 0 to 5 seconds)";
constexpr std::string_view kBadLoudness = R"("loudness" is -40 to -5 LUFS, or false)";
constexpr std::string_view kBadCommand =
    R"("command" is a list: the program and its arguments, with {wav} for the file)";
constexpr std::string_view kNoProgram =
    R"(no text-to-speech program was found ("piper" in the script's narration, TELMOR_PIPER, or piper on the PATH))";
constexpr std::string_view kNoVoice = R"(no voice is given ("voice" in the script's narration, or TELMOR_PIPER_VOICE))";

struct VoiceOption {
  std::string_view member;
  std::string_view option;
};
// The order here is the order of the options on the command line.
constexpr VoiceOption kVoiceOptions[] = {
    {"length_scale", "--length_scale"}, {"noise_scale", "--noise_scale"},       {"noise_w", "--noise_w"},
    {"speaker", "--speaker"},           {"sentence_silence", "--sentence_silence"},
};

// A variable set to empty text counts as present and yields an empty string.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

const Json* member(const Json& object, std::string_view name) { return object.find(name); }

// A member of another type reads as absent, so "voice": 3 falls back to the environment.
std::optional<std::string> text_member(const Json& object, std::string_view name) {
  const Json* value = member(object, name);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->as_string();
}

// Accepts null so that the result of member can be passed straight in.
std::optional<double> finite_number(const Json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  const double x = value->as_double();
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

// A pronunciation list is a few hundred words; a device or a pipe without end must not be read whole.
constexpr std::size_t kPronunciationFileLimit = 8 * kMebibyte;

velk::Result<std::monostate> read_pronunciation_file(NarrationSettings& settings, const std::filesystem::path& path) {
  velk::Result<std::string> text = read_whole_file(path, kPronunciationFileLimit);
  if (!text) return velk::fail(fmt::format("could not read {}: {}", path.string(), text.error()));
  velk::Result<Json> parsed = velk::parse_json(*text);
  if (!parsed) return velk::fail(fmt::format("{}: {}", path.string(), parsed.error()));
  VELK_TRY_ASSIGN(settings.pronunciations, parse_pronunciations(*parsed));
  return std::monostate{};
}

// Steps of the Piper form once no "command" is given: the reason, or the command.
void find_piper(NarrationSettings& settings, const Json& narration, const std::filesystem::path& base) {
  std::optional<std::string> program;
  // The text is taken as a path, not looked up on the PATH: "piper": "piper" means a file in the
  // script's folder.
  if (std::optional<std::string> piper = text_member(narration, "piper")) {
    program = script_relative_path(base, *piper).string();
  } else {
    program = environment("TELMOR_PIPER");
  }
  std::optional<std::string> voice;
  if (std::optional<std::string> named = text_member(narration, "voice")) {
    voice = script_relative_path(base, *named).string();
  } else {
    voice = environment("TELMOR_PIPER_VOICE");
  }
  if (!program) {
    // The bare name is tried only when neither the script nor the environment names a program.
    if (!probe_program({"piper", "--help"}, false)) {
      settings.unavailable_reason = std::string(kNoProgram);
      return;
    }
    program = "piper";
  } else {
    // With an error code, a failed check does not throw but counts as a missing file.
    std::error_code error;
    if (!std::filesystem::exists(*program, error)) {
      settings.unavailable_reason = fmt::format("the Piper program {} is not there", *program);
      return;
    }
  }
  // Checked after the program, so when both are missing the reason names the program.
  if (!voice) {
    settings.unavailable_reason = std::string(kNoVoice);
    return;
  }
  std::error_code error;
  if (!std::filesystem::exists(*voice, error)) {
    settings.unavailable_reason = fmt::format("the voice {} is not there", *voice);
    return;
  }
  // "{wav}" stays in the stored command as a placeholder.
  std::vector<std::string> command{*program, "--model", *voice, "--output_file", "{wav}", "--quiet"};
  for (const VoiceOption& option : kVoiceOptions) {
    // "noise_w": 0.8 adds "--noise_w" and "0.8"; a value that is not a finite number adds nothing.
    if (std::optional<double> x = finite_number(member(narration, option.member))) {
      command.emplace_back(option.option);
      command.push_back(plain_number_text(*x));
    }
  }
  // Stored only after the checks, so each early return above leaves a reason and no command.
  settings.command = std::move(command);
  if (std::optional<std::string> name = text_member(narration, "voice_name")) {
    settings.voice_name = *name;
  } else {
    settings.voice_name = voice_name_from_file(*voice);
  }
}

}  // namespace

NarrationSettings empty_narration_settings() {
  NarrationSettings settings;
  // A fresh NarrationSettings has a loudness target and a pad, so both must be cleared here.
  settings.loudness.reset();
  settings.pad = 0.0f;
  return settings;
}

void default_speech_cache(NarrationSettings& settings, const std::filesystem::path& out_folder) {
  // A cache already chosen is kept, so this belongs after parsing.
  if (!settings.cache) settings.cache = out_folder / "tts-cache";
}

std::filesystem::path script_relative_path(const std::filesystem::path& base, std::string_view text) {
  std::filesystem::path path{std::string(text)};
  if (path.is_absolute()) return path;
  // Empty text is a relative path too and yields the base folder.
  return base / path;
}

velk::Result<NarrationSettings> parse_narration_settings(const Json* narration_value,
                                                         const std::filesystem::path& base) {
  // A script without the member is read like an empty object, so the defaults and the environment
  // still apply. The object is a named local because narration may refer to it until the end.
  const Json empty = Json::object();
  const Json& narration = narration_value != nullptr ? *narration_value : empty;
  if (!narration.is_object()) return velk::fail(std::string(kNotAnObject));
  NarrationSettings settings;

  if (const Json* pad = member(narration, "pad")) {
    std::optional<double> x = finite_number(pad);
    // Both ends of the range are allowed. A pad that is present but not a number is an error, not
    // a fallback to the default.
    if (!x || *x < 0.0 || *x > 5.0) return velk::fail(std::string(kBadPad));
    settings.pad = static_cast<float>(*x);
  }
  if (const Json* loudness = member(narration, "loudness")) {
    // Null and false both switch normalisation off; true goes on to the number check and fails
    // there.
    if (loudness->is_null() || (loudness->is_bool() && !loudness->as_bool())) {
      settings.loudness.reset();
    } else {
      std::optional<double> x = finite_number(loudness);
      if (!x || *x < -40.0 || *x > -5.0) return velk::fail(std::string(kBadLoudness));
      settings.loudness = static_cast<float>(*x);
    }
  }
  // The plural member names a file, the singular one holds the list itself. When both are given
  // the file is used, and a failure to read it ends the parse.
  if (std::optional<std::string> file = text_member(narration, "pronunciations")) {
    VELK_TRY_VOID(read_pronunciation_file(settings, script_relative_path(base, *file)));
  } else if (const Json* list = member(narration, "pronunciation")) {
    VELK_TRY_ASSIGN(settings.pronunciations, parse_pronunciations(*list));
  }
  if (std::optional<std::string> cache = text_member(narration, "cache")) {
    settings.cache = script_relative_path(base, *cache);
  } else if (std::optional<std::string> cache_variable = environment("TELMOR_TTS_CACHE")) {
    // Not joined to base: a relative path here is taken from the process's working directory.
    settings.cache = std::filesystem::path(*cache_variable);
  }
  // A command list takes the place of the whole Piper search, and nothing here checks that its
  // program exists.
  if (const Json* command = member(narration, "command"); command != nullptr && command->is_array()) {
    std::vector<std::string> texts;
    for (const Json& item : command->as_array()) {
      if (item.is_string()) texts.push_back(item.as_string());
    }
    if (texts.empty()) return velk::fail(std::string(kBadCommand));
    std::optional<std::string> name = text_member(narration, "voice_name");
    // Must come before texts is moved; the program's name stands in when no voice name is given.
    settings.voice_name = name ? *name : texts.front();
    settings.command = std::move(texts);
    return settings;
  }
  find_piper(settings, narration, base);
  return settings;
}

std::string file_stem(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  // Tested first because its last dot is at index 1, and cutting there would leave ".".
  if (name == "..") return name;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  return name.substr(0, dot);
}

std::string voice_name_from_file(const std::filesystem::path& voice) {
  std::string name = file_stem(voice);
  constexpr std::string_view kOnnx = ".onnx";
  // "en.onnx.json" has the stem "en.onnx" and ends as "en"; the loop also removes repeated
  // endings.
  while (name.size() >= kOnnx.size() && name.compare(name.size() - kOnnx.size(), kOnnx.size(), kOnnx) == 0) {
    name.resize(name.size() - kOnnx.size());
  }
  return name;
}

std::string plain_number_text(double value) {
  // Fixed form can be long: 1e308 takes 309 digits and 5e-324 takes 326 characters, so 400 is
  // enough for a finite double.
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (end.ec != std::errc()) return "0";
  // to_chars writes no terminating null, so the length comes from end.ptr. For example, 1e-5 gives
  // "0.00001".
  return std::string(buffer, end.ptr);
}

}  // namespace telmor
