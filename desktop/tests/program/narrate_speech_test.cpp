#include <gtest/gtest.h>

#include "record/speech.h"
#include "record/frames.h"
#include "record_support.h"
#include "velk/json.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using record_test::TempFolder;

const std::vector<std::string> kEspeak{"espeak-ng", "-v", "en-us", "-w", "{wav}", "--stdin"};

Recording small_recording(std::uint32_t fps = 30) {
  RecordSettings settings;
  settings.file = "";
  settings.fps = fps;
  velk::Result<Recording> recording = start_recording(settings, true, record_test::solid_picture(64, 48, 10, 20, 30));
  EXPECT_TRUE(recording.ok());
  return std::move(*recording);
}

// A speech program that copies SPEECH_SOURCE to the file it is given, logs each run and fails
// with SPEECH_FAIL set.
std::filesystem::path fake_speech(const TempFolder& folder) {
  const std::filesystem::path path = folder / "fake-speech";
  record_test::write_script(path, R"(cat > "$SPEECH_LOG.text"
echo run >> "$SPEECH_LOG"
if [ -n "$SPEECH_FAIL" ]; then printf 'loading\nbad voice  \r\n\n' >&2; exit 3; fi
cp "$SPEECH_SOURCE" "$1"
)");
  return path;
}

// `past_end` bytes more data than the file holds are declared, as a program cut short leaves it.
std::string wav_with(std::uint16_t format, std::uint16_t channels, std::uint16_t bits, std::string data,
                     std::uint32_t rate = 22050, std::uint32_t past_end = 0) {
  std::string out = "RIFF";
  auto put16 = [&](std::uint16_t v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8); };
  auto put32 = [&](std::uint32_t v) { put16(static_cast<std::uint16_t>(v)), put16(static_cast<std::uint16_t>(v >> 16)); };
  put32(0);
  out += "WAVE";
  out += "LIST";  // an odd-sized chunk before "fmt ", with its pad byte
  put32(3);
  out += "abc";
  out += '\0';
  out += "fmt ";
  put32(16);
  put16(format), put16(channels), put32(rate), put32(0), put16(0), put16(bits);
  out += "data";
  put32(static_cast<std::uint32_t>(data.size()) + past_end);
  out += data;
  return out;
}

TEST(Speech, CacheKey) {
  EXPECT_EQ(speech_key(kEspeak, "Hello"), "1b57a606c8255531");
  EXPECT_NE(speech_key(kEspeak, "Hello"), speech_key(kEspeak, "Hello."));
  std::vector<std::string> slower = kEspeak;
  slower.push_back("-s");
  slower.push_back("140");
  EXPECT_NE(speech_key(kEspeak, "Hello"), speech_key(slower, "Hello"));
}

TEST(Speech, CacheFolderIsPerUser) {
  NarrationSettings settings;
  {
    record_test::ScopedEnv xdg("XDG_CACHE_HOME", "/x/cache");
    EXPECT_EQ(speech_cache_folder(settings), std::filesystem::path("/x/cache/telmor-tts-cache"));
  }
  {
    record_test::ScopedEnv xdg("XDG_CACHE_HOME", std::nullopt);
    record_test::ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(speech_cache_folder(settings), std::filesystem::path("/home/u/.cache/telmor-tts-cache"));
  }
  settings.cache = "/given";
  EXPECT_EQ(speech_cache_folder(settings), std::filesystem::path("/given"));
}

TEST(Speech, SilentNarrationIsTimedFromItsWords) {
  Recording recording = small_recording();
  NarrationSettings settings;
  settings.unavailable_reason = "no voice here";
  recording.narration = settings;
  bool notice = false;
  testing::internal::CaptureStderr();
  velk::Result<velk::Json> first = narrate_sentence(&recording, settings, notice, "  one two three four five ", std::nullopt, false);
  velk::Result<velk::Json> second = narrate_sentence(&recording, settings, notice, "word", std::nullopt, true);
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(velk::write_json(*first),
            R"({"seconds":2.45,"spoken":false,"note":"no voice here: the video stays silent here; the text goes into the subtitles and the narration script"})");
  EXPECT_EQ((*second)["seconds"].as_double(), 1.25);
  EXPECT_EQ(errors, "narration: no voice here; the video is made silent, with subtitles and a narration script\n");
  // The second text waited for the first: 2.45 s at 30 fps is 74 frames (2.45f * 30 rounds up).
  ASSERT_EQ(recording.narration_texts.size(), 2u);
  EXPECT_EQ(recording.narration_texts[0].start, 0u);
  EXPECT_EQ(recording.narration_texts[0].end, 69u);  // 2.0 s + 0.3 s of the pad
  EXPECT_EQ(recording.narration_texts[0].text, "one two three four five");
  EXPECT_EQ(recording.narration_texts[1].start, recording.narration_texts[0].start + 74);
  EXPECT_EQ(recording.frames_written, recording.narration_busy_until);  // blocked
  EXPECT_EQ(recording.silent_texts, 2u);
}

TEST(Speech, WithoutRecordingNothingIsPlaced) {
  NarrationSettings settings;
  bool notice = true;
  velk::Result<velk::Json> reply = narrate_sentence(nullptr, settings, notice, "hello", std::nullopt, false);
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error(), "nothing is being recorded");
}

TEST(Speech, SameTextSpokenTwiceRunsTheProgramOnce) {
  TempFolder folder;
  std::vector<std::int16_t> samples(44100, 0);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 200 < 100 ? 3000 : -3000);
  record_test::write_text(folder / "clip.wav", wav_file_bytes(samples, 22050));
  record_test::ScopedEnv source("SPEECH_SOURCE", (folder / "clip.wav").string());
  record_test::ScopedEnv log("SPEECH_LOG", (folder / "runs").string());
  NarrationSettings settings;
  settings.command = std::vector<std::string>{fake_speech(folder).string(), "{wav}"};
  settings.cache = folder / "cache";
  settings.pad = 1.0f;
  settings.pronunciations = {{"kg", "kilograms"}};
  Recording recording = small_recording();
  recording.narration = settings;
  bool notice = false;
  for (int i = 0; i < 2; ++i) {
    velk::Result<velk::Json> reply = narrate_sentence(&recording, settings, notice, "Two kg", std::nullopt, false);
    ASSERT_TRUE(reply.ok()) << reply.error();
    EXPECT_EQ(velk::write_json(*reply), R"({"seconds":3.0,"spoken":true})");
  }
  EXPECT_EQ(record_test::lines_of(record_test::read_text(folder / "runs")).size(), 1u);
  EXPECT_EQ(record_test::read_text(folder / "runs.text"), "Two kilograms\n");
  const std::string key = speech_key(*settings.command, "Two kilograms");
  EXPECT_TRUE(std::filesystem::exists(folder / "cache" / (key + ".wav")));
  EXPECT_FALSE(std::filesystem::exists(folder / "cache" / (key + ".part.wav")));
  // A 2 s clip with the pad 1.0 at 30 fps: 90 frames of video, 69 of subtitle.
  ASSERT_EQ(recording.narration_clips.size(), 2u);
  EXPECT_EQ(recording.narration_texts[0].end, 69u);
  EXPECT_EQ(recording.narration_clips[1].start, 90u);
  EXPECT_EQ(recording.narration_clips[0].samples.size(), 44100u);
}

// A clip the program leaves cut short (it ends well on a full disk) or with a rate of 0 is not
// kept: the narration goes on silent, with the reason in its note.
TEST(Speech, UnusableClipIsNotKeptAndTheNarrationGoesOnSilent) {
  TempFolder folder;
  record_test::write_text(folder / "cut.wav", wav_with(1, 1, 16, std::string(400, '\x10'), 22050, 4000));
  record_test::write_text(folder / "rate0.wav", wav_with(1, 1, 16, std::string(400, '\x10'), 0));
  for (const char* source_name : {"cut.wav", "rate0.wav"}) {
    record_test::ScopedEnv source("SPEECH_SOURCE", (folder / source_name).string());
    record_test::ScopedEnv log("SPEECH_LOG", (folder / "runs").string());
    NarrationSettings settings;
    settings.command = std::vector<std::string>{fake_speech(folder).string(), "{wav}"};
    settings.cache = folder / (std::string(source_name) + ".cache");
    Recording recording = small_recording();
    recording.narration = settings;
    bool notice = true;
    velk::Result<velk::Json> reply = narrate_sentence(&recording, settings, notice, "one two three", std::nullopt, false);
    ASSERT_TRUE(reply.ok()) << reply.error();
    EXPECT_FALSE((*reply)["spoken"].as_bool()) << source_name;
    EXPECT_NE((*reply)["note"].string_or("").find(": not a usable WAV clip: "), std::string::npos) << velk::write_json(*reply);
    EXPECT_EQ(recording.silent_texts, 1u);
    EXPECT_TRUE(recording.narration_clips.empty());
    EXPECT_EQ(recording.narration_texts.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(folder / (std::string(source_name) + ".cache"))) << source_name;
  }
}

TEST(Speech, FailingProgramGivesItsLastLine) {
  TempFolder folder;
  record_test::ScopedEnv log("SPEECH_LOG", (folder / "runs").string());
  record_test::ScopedEnv fail("SPEECH_FAIL", "1");
  NarrationSettings settings;
  settings.command = std::vector<std::string>{fake_speech(folder).string(), "{wav}"};
  settings.cache = folder / "cache";
  Recording recording = small_recording();
  bool notice = false;
  velk::Result<velk::Json> reply = narrate_sentence(&recording, settings, notice, "Hello", std::nullopt, false);
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error(), "the text-to-speech program failed (exit code: 3): bad voice");
  EXPECT_TRUE(recording.narration_texts.empty());
  settings.command = std::vector<std::string>{(folder / "no-such-program").string()};
  velk::Result<velk::Json> missing = narrate_sentence(&recording, settings, notice, "Hello", std::nullopt, false);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "could not start the text-to-speech program " + (folder / "no-such-program").string() +
                                 ": No such file or directory");
}

TEST(Wav, FormatsAndChunks) {
  TempFolder folder;
  struct Row {
    std::string name;
    std::string bytes;
    std::string error;  // empty: read
  };
  const std::string stereo{'\x64', '\x00', '\x9b', '\xff', '\x10', '\x00', '\x10', '\x00', '\x01'};
  const Row rows[] = {
      {"8bit.wav", wav_with(1, 1, 8, "ab"), "only 16-bit PCM is read (format 1, 8 bits)"},
      {"float.wav", wav_with(3, 1, 32, "abcd"), "only 16-bit PCM is read (format 3, 32 bits)"},
      {"short.wav", "RIFF", "not a WAV file"},
      {"riff.wav", std::string("RIFF\x04\0\0\0WAVEfmt ", 16), "no fmt chunk"},
      {"cut.wav", std::string("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22), "bad fmt"},
      {"nodata.wav", wav_with(1, 1, 16, "").substr(0, 48), "no data chunk"},
      {"stereo.wav", wav_with(1, 2, 16, stereo), ""},
      // What no speech program gives is refused before anything is sized by it.
      {"rate0.wav", wav_with(1, 1, 16, "abcd", 0), "not a usable WAV clip: a sample rate of 0 Hz (8000 to 192000 Hz are read)"},
      {"rate4e9.wav", wav_with(1, 1, 16, "abcd", 4000000000u),
       "not a usable WAV clip: a sample rate of 4000000000 Hz (8000 to 192000 Hz are read)"},
      {"channels.wav", wav_with(1, 300, 16, "abcd"), "not a usable WAV clip: 300 channels (at most 8)"},
      {"cut-short.wav", wav_with(1, 1, 16, "abcd", 22050, 100), "not a usable WAV clip: its data is cut short (4 of 104 bytes)"},
  };
  for (const Row& row : rows) {
    record_test::write_text(folder / row.name, row.bytes);
    velk::Result<WavData> wav = read_wav(folder / row.name);
    if (row.error.empty()) {
      ASSERT_TRUE(wav.ok()) << row.name << ": " << wav.error();
      EXPECT_EQ(wav->samples, (std::vector<std::int16_t>{0, 16})) << row.name;  // (100 - 101) / 2 truncates to 0
      EXPECT_EQ(wav->rate, 22050u);
    } else {
      ASSERT_FALSE(wav.ok()) << row.name;
      EXPECT_EQ(wav.error(), (folder / row.name).string() + ": " + row.error);
    }
  }
}

TEST(Wav, SilenceTrimKeepsAMargin) {
  std::vector<std::int16_t> samples(1000, 100);
  samples[400] = 500;
  samples[600] = -500;
  const std::vector<std::int16_t> trimmed = trim_silence(samples, 2000);  // margin 100
  EXPECT_EQ(trimmed.size(), 401u);  // 300 up to 701
  EXPECT_EQ(trim_silence(std::vector<std::int16_t>(50, 180), 2000).size(), 50u);
}

TEST(Wav, TrackMixesClipsAtTheirFrames) {
  Recording recording = small_recording();
  recording.frames_written = 90;
  recording.narration_clips.push_back({0, std::vector<std::int16_t>(10, 1000), 100});
  recording.narration_clips.push_back({15, {100, 200, 300}, 50});     // half the rate: stretched
  recording.narration_clips.push_back({89, std::vector<std::int16_t>(10, 30000), 100});  // cut at the end
  recording.narration_clips.push_back({89, std::vector<std::int16_t>(10, 30000), 100});  // adds up, then limited
  const std::vector<std::int16_t> track = mix_narration_samples(recording);
  ASSERT_EQ(track.size(), 300u);
  EXPECT_EQ(track[0], 1000);
  EXPECT_EQ(track[10], 0);
  EXPECT_EQ((std::vector<std::int16_t>(track.begin() + 50, track.begin() + 57)),
            (std::vector<std::int16_t>{100, 150, 200, 250, 300, 300, 0}));
  EXPECT_EQ(track[297], 32767);
  TempFolder folder;
  velk::Result<std::optional<std::filesystem::path>> written = mix_narration_audio(recording, folder / "clip.final.mp4");
  ASSERT_TRUE(written.ok()) << written.error();
  ASSERT_TRUE(written->has_value());
  EXPECT_EQ(**written, folder / "clip.final.narration.wav");
  // A rate of 100 Hz is no speech program's: the file is compared as bytes, not read back.
  EXPECT_EQ(record_test::read_text(**written), wav_file_bytes(track, 100));
  EXPECT_EQ(record_test::read_text(**written).size(), 44u + 600u);
  recording.narration_clips.clear();
  velk::Result<std::optional<std::filesystem::path>> none = mix_narration_audio(recording, folder / "other.mp4");
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
}

TEST(Speech, EspeakSpeaksIntoTheCache) {
  if (!record_test::program_on_path("espeak-ng")) GTEST_SKIP() << "espeak-ng is not installed";
  TempFolder folder;
  NarrationSettings settings;
  settings.command = kEspeak;
  settings.cache = folder / "cache";
  Recording recording = small_recording();
  recording.narration = settings;
  bool notice = false;
  velk::Result<velk::Json> reply = narrate_sentence(&recording, settings, notice, "Hello world", std::nullopt, true);
  ASSERT_TRUE(reply.ok()) << reply.error();
  EXPECT_TRUE((*reply)["spoken"].as_bool());
  ASSERT_EQ(recording.narration_clips.size(), 1u);
  EXPECT_EQ(recording.narration_clips[0].rate, 22050u);
  const double seconds = (*reply)["seconds"].as_double();
  EXPECT_GT(seconds, 0.45 + 0.5);
  EXPECT_LT(seconds, 0.45 + 3.0);
  EXPECT_TRUE(std::filesystem::exists(folder / "cache" / (speech_key(kEspeak, "Hello world") + ".wav")));
}

}}  // namespace
}  // namespace telmor
