// Speaking a narration text into a recording: the speech cache, the speech program as a child
// process, and the clip's place on the video's time line.
#include "record/speech.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "record/cards.h"
#include "record/compose.h"
#include "platform/process.h"
#include "platform/whole_file.h"
#include "velk/text.h"

namespace telmor {
namespace {

constexpr std::string_view kCacheFolderName = "telmor-tts-cache";
constexpr std::string_view kNoProgramReason = "no text-to-speech program";

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty, or the loop would not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

std::uint64_t round_frames(float x) {
  // Written as a negation so that NaN also gives 0; converting NaN or a negative value to an
  // unsigned integer would be undefined.
  if (!(x > 0.0f)) return 0;
  return static_cast<std::uint64_t>(std::round(x));
}

// Runs the speech program once. The command must have at least one element: the first is the
// program and is used as it stands, and "{wav}" in the others becomes the path to write to. The
// text goes to standard input, ended by a line break.
velk::Result<std::monostate> make_speech(const std::vector<std::string>& command, const std::filesystem::path& part,
                                         std::string_view spoken) {
  std::vector<std::string> arguments{command.front()};
  for (std::size_t i = 1; i < command.size(); ++i) arguments.push_back(replace_all(command[i], "{wav}", part.string()));
  velk::Result<ChildProcess> child = start_child(arguments, ChildStreams{true, ChildError::Capture});
  if (!child) {
    return velk::fail(fmt::format("could not start the text-to-speech program {}: {}", command.front(), child.error()));
  }
  std::string errors;
  std::string input_failure;
  const std::string input = std::string(spoken) + "\n";
  velk::Result<ChildStatus> status = child->communicate(input, &errors, &input_failure);
  if (!input_failure.empty()) return velk::fail(fmt::format("the text-to-speech program did not take the text: {}", input_failure));
  if (!status) return velk::fail(fmt::format("text-to-speech: {}", status.error()));
  std::error_code error;
  // A program that ends successfully without leaving a file has failed as well. The error overload
  // of exists reports trouble as false instead of throwing.
  if (!status->success() || !std::filesystem::exists(part, error)) {
    return velk::fail(fmt::format("the text-to-speech program failed ({}): {}", status_text(*status), last_output_line(errors)));
  }
  return std::monostate{};
}

}  // namespace

std::size_t word_count(std::string_view text) {
  std::size_t words = 0;
  bool in_word = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const bool space = velk::is_unicode_space(velk::next_code_point(text, pos));
    // A word is counted at its first character, so a text that ends inside a word needs no extra
    // step.
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

std::string speech_key(const std::vector<std::string>& command, std::string_view spoken) {
  std::uint64_t h = kFnvOffset;
  auto add = [&](std::string_view bytes) {
    // Reading the bytes as unsigned matters: a negative char would be sign-extended and change the
    // upper bits of the hash.
    for (unsigned char c : bytes) h = (h ^ c) * kFnvPrime;
  };
  for (std::size_t i = 0; i < command.size(); ++i) {
    // The separator keeps the commands "ab", "c" and "a", "bc" from hashing the same bytes. The
    // command is hashed with "{wav}" still in it, so the key does not depend on the file path.
    if (i > 0) add("\x01");
    add(command[i]);
  }
  add("\x01");
  add(spoken);
  return fmt::format("{:016x}", h);
}

std::filesystem::path speech_cache_folder(const NarrationSettings& settings) {
  if (settings.cache) return *settings.cache;
  // Per user, never the shared temporary folder: another user could plant clips there.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // Only an absolute path is accepted; an empty or relative value falls through to HOME.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / kCacheFolderName;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".cache" / kCacheFolderName;
  // With neither variable usable the folder is relative, so it depends on the working directory.
  return std::filesystem::path(".cache") / kCacheFolderName;
}

velk::Result<SpokenClip> speak_to_cache(const std::vector<std::string>& command, const std::filesystem::path& folder,
                                        std::string_view spoken) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return velk::fail(fmt::format("could not make {}: {}", folder.string(), error.message()));
  const std::string key = speech_key(command, spoken);
  const std::filesystem::path clip = folder / (key + ".wav");
  if (std::filesystem::exists(clip, error)) {
    velk::Result<WavData> cached = read_wav(clip);
    // Returned as a refusal and not as an error, which lets the caller go on with a silent text.
    if (!cached) return SpokenClip{std::nullopt, cached.error()};
    return SpokenClip{std::move(*cached), {}};
  }
  // The program writes under a separate name, and the clip takes its final name only after it has
  // been read successfully. A run that breaks off halfway therefore leaves nothing that a later
  // call would take for a finished clip.
  TemporaryFile part = TemporaryFile::listed(folder / (key + ".part.wav"), clip);
  VELK_TRY_VOID(make_speech(command, part.path(), spoken));
  velk::Result<WavData> made = read_wav(part.path());
  if (!made) return SpokenClip{std::nullopt, made.error()};
  if (auto kept = part.commit(); !kept) return velk::fail(fmt::format("could not keep {}: {}", clip.string(), kept.error()));
  return SpokenClip{std::move(*made), {}};
}

std::vector<std::int16_t> trim_silence(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  auto loud = [](std::int16_t s) { return s < -180 || s > 180; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  if (first == samples.end()) return samples;
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
  // At 16000 Hz the margin is 800 samples. With 6000 samples, loud from 1000 to 4999, loud_end is
  // 5000 and the result covers 200 up to 5800.
  const std::size_t margin = rate / 20;
  const std::size_t loud_start = static_cast<std::size_t>(first - samples.begin());
  const std::size_t loud_end = samples.size() - static_cast<std::size_t>(last - samples.rbegin());
  // The values are unsigned, so the comparison prevents a wrap below zero when the sound starts
  // within the margin.
  const std::size_t start = loud_start > margin ? loud_start - margin : 0;
  const std::size_t end = std::min(samples.size(), loud_end + margin);
  return std::vector<std::int16_t>(samples.begin() + static_cast<std::ptrdiff_t>(start),
                                   samples.begin() + static_cast<std::ptrdiff_t>(end));
}

velk::Result<velk::Json> narrate_sentence(Recording* recording, const NarrationSettings& settings, bool& silent_notice,
                                          std::string_view text, std::optional<std::string_view> caption, bool block) {
  std::optional<WavData> clip;
  std::optional<std::string> refusal;
  // Speech comes before anything touches the recording, so a program failure leaves the timeline
  // as it was. It also comes before the null check, so a call without a recording still fills the
  // cache.
  if (settings.command) {
    const std::string spoken = apply_pronunciations(settings.pronunciations, text);
    VELK_TRY(made, speak_to_cache(*settings.command, speech_cache_folder(settings), spoken));
    if (made.wav) {
      made.wav->samples = trim_silence(made.wav->samples, made.wav->rate);
      clip = std::move(made.wav);
    } else {
      refusal = std::move(made.refusal);
    }
  }
  if (recording == nullptr) return velk::fail("nothing is being recorded");
  Recording& r = *recording;
  // Waits for the previous narration and for the caption on screen, so that neither is overlapped;
  // now is taken from the frame count after this.
  std::uint64_t ready = r.narration_busy_until;
  if (r.caption) ready = std::max(ready, r.caption->end);
  VELK_TRY_VOID(write_frames_until(r, ready));

  float seconds = 0.0f;
  if (clip) {
    seconds = static_cast<float>(clip->samples.size()) / static_cast<float>(clip->rate == 0 ? 1 : clip->rate);
  } else {
    // Without a clip the time is estimated at 2.5 words a second, with a floor of 0.8 s: ten words
    // get 4 s, one word gets 0.8 s.
    seconds = std::max(static_cast<float>(word_count(text)) / 2.5f, 0.8f);
    ++r.silent_texts;
  }
  const float pad = r.narration.pad;
  const float total = seconds + pad;
  const std::uint64_t now = r.frames_written;
  const float fps = static_cast<float>(r.fps);
  r.narration_busy_until = now + std::max<std::uint64_t>(1, round_frames(std::max(total, 0.0f) * fps));
  // The text ends at most 0.3 s after the speech, while the narration stays busy for the full pad.
  // At frame 100, 30 fps, 4 s and a pad of 0.5, busy ends at 235 and the text at 229. Both last at
  // least one frame.
  const std::uint64_t end = now + std::max<std::uint64_t>(1, round_frames(std::max(seconds + std::min(pad, 0.3f), 0.0f) * fps));
  r.narration_texts.push_back(NarrationText{now, end, std::string(velk::trim_unicode(text))});
  // Only the samples are moved out; clip itself still holds a value, and the reply below relies on
  // that.
  if (clip) r.narration_clips.push_back(NarrationClip{now, std::move(clip->samples), clip->rate});

  if (caption && !velk::trim_unicode(*caption).empty()) VELK_TRY_VOID(draw_caption_svg(r, *caption, total));
  // Without block the call returns at once and the frames are left to later steps; the next
  // narration still waits for narration_busy_until.
  if (block) VELK_TRY_VOID(write_frames_until(r, r.narration_busy_until));

  velk::Json reply = velk::Json::object();
  const double rounded = std::round(static_cast<double>(total) * 1000.0) / 1000.0;
  reply.set("seconds", std::isfinite(rounded) ? velk::Json(rounded) : velk::Json());
  reply.set("spoken", velk::Json(clip.has_value()));
  if (!clip) {
    const std::string reason =
        refusal ? *refusal : settings.unavailable_reason.value_or(std::string(kNoProgramReason));
    reply.set("note", velk::Json(fmt::format(
                          "{}: the video stays silent here; the text goes into the subtitles and the narration script", reason)));
    // Each silent reply carries the note, but standard error gets the notice once, for as long as
    // the caller passes the same flag.
    if (!silent_notice) {
      silent_notice = true;
      std::fprintf(stderr, "narration: %s; the video is made silent, with subtitles and a narration script\n",
                   reason.c_str());
      std::fflush(stderr);
    }
  }
  return reply;
}

}  // namespace telmor
