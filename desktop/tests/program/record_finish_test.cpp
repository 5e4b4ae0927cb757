/*
 * Checks what stopping a recording does: it writes the frames still owed, has FFmpeg add the
 * narration track to the video, and reports the result as JSON. Most tests put a fake program in
 * FFmpeg's place through environment variables; it logs its arguments and prints chosen
 * measurements, so both the order of the runs and each argument can be compared. The loudness
 * readers and filter texts are also tested alone, since the second pass is built from what the
 * first one prints. One test runs the real programs and is skipped where they are not installed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "json_support.h"
#include "record/speech.h"
#include "record/compose.h"
#include "record/finish.h"
#include "record/frames.h"
#include "record_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using record_test::ScopedEnv;
using record_test::TempFolder;

// The numbers are strings, as loudnorm prints them. They must turn up again as the measured values
// and the offset in the second pass.
constexpr std::string_view kPass1 =
    R"({"input_i" : "-27.61", "input_tp" : "-4.47", "input_lra" : "18.06", "input_thresh" : "-39.20", "target_offset" : "0.58"})";

// A recording into `output` through whatever FFmpeg is found, with one spoken clip.
Recording narrated_recording(const std::string& output, std::uint32_t width, std::uint32_t height, bool real_speech) {
  RecordSettings settings;
  settings.file = output;
  settings.fps = 30;
  velk::Result<Recording> started = start_recording(settings, true, record_test::window_like_picture(width, height));
  EXPECT_TRUE(started.ok()) << started.error();
  Recording recording = std::move(*started);
  if (!real_speech) {
    // One second of a tone of about 211 Hz (0.06 * 22050 / 2 pi), loud enough to be measured and
    // well inside 16 bits. Real speech is added by the caller instead.
    std::vector<std::int16_t> tone(22050);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.06));
    recording.narration_clips.push_back({3, tone, 22050});
    recording.narration_texts.push_back({3, 40, "A tone"});
  }
  return recording;
}

TEST(Loudness, MeasurementReaders) {
  struct Row {
    std::string_view text;
    std::optional<std::string_view> object;
  };
  // Only the last object counts. When the last braces do not parse, an earlier good object is not
  // used in their place, so a broken measurement cannot pass for a whole one.
  const Row rows[] = {
      {"no braces", std::nullopt},
      {"x { \"a\": 1 } y {\"b\": 2}\n", R"({"b":2})"},
      {R"({"a": 1} then { not json })", std::nullopt},
      {"{ \"a\": [1, 2] ", std::nullopt},
  };
  for (const Row& row : rows) {
    const std::optional<velk::Json> object = last_json_object(row.text);
    // Checked first, so that the object is read only where one is there.
    ASSERT_EQ(object.has_value(), row.object.has_value()) << row.text;
    if (object) {
      EXPECT_EQ(velk::write_json(*object), *row.object);
    }
  }
  // Numbers may come as text with spaces around them. Negative infinity is a real reading, that of
  // silence, while text that is no number, null and a missing field all give no value instead of
  // 0.
  const velk::Json block = json(R"({"t": " -23.5 ", "n": -4.47, "inf": "-inf", "bad": "x", "null": null})");
  EXPECT_EQ(json_number_field(block, "t"), -23.5);
  EXPECT_EQ(json_number_field(block, "n"), -4.47);
  EXPECT_EQ(json_number_field(block, "inf"), -INFINITY);
  EXPECT_EQ(json_number_field(block, "bad"), std::nullopt);
  EXPECT_EQ(json_number_field(block, "null"), std::nullopt);
  EXPECT_EQ(json_number_field(block, "missing"), std::nullopt);
}

TEST(Loudness, FilterTexts) {
  // The five values go in the order integrated loudness, true peak, range, threshold, offset.
  // Measured values are printed with two decimals, so -39.2 becomes -39.20, while the target is
  // printed as short as it can be.
  EXPECT_EQ(loudnorm_filter(-16.0f, std::vector<double>{-27.61, -4.47, 18.06, -39.2, 0.58}),
            "loudnorm=I=-16:TP=-1.5:LRA=11:measured_I=-27.61:measured_TP=-4.47:measured_LRA=18.06:"
            "measured_thresh=-39.20:offset=0.58:linear=true,aresample=48000");
  // The first 15 characters end at the decimal point, which shows that the fraction of the target
  // is kept.
  EXPECT_EQ(loudnorm_filter(-14.5f, std::vector<double>{-20.0, 0, 0, 0, 0}).substr(0, 15), "loudnorm=I=-14.");
  EXPECT_EQ(loudnorm_filter(std::nullopt, std::nullopt), "aresample=48000");
  EXPECT_EQ(filter_number_text(-16.0f), "-16");
  EXPECT_EQ(filter_number_text(-14.5f), "-14.5");
  // The relative name gets "./" in front and the absolute one stays as it is. A single quote in a
  // name closes the quoting, adds an escaped quote and opens it again. This command has no
  // measured values, because it is one pass run by hand.
  EXPECT_EQ(mux_command_text("out/it's.mp4", "/t/a.narration.wav"),
            "ffmpeg -i './out/it'\\''s.mp4' -i '/t/a.narration.wav' -map 0:v -map 1:a -c:v copy "
            "-af loudnorm=I=-16:TP=-1.5:LRA=11,aresample=48000 -c:a aac -b:a 160k -ac 2 -shortest narrated.mp4");
}

// The folder is declared first because the members after it use its path; members are destroyed in
// reverse order, so it also goes last.
struct FakeMux {
  TempFolder folder;
  ScopedEnv ffmpeg{"TELMOR_FFMPEG", record_test::fake_ffmpeg(folder.path).string()};
  ScopedEnv log{"FAKE_FFMPEG_LOG", (folder / "log").string()};
  ScopedEnv pass1{"FAKE_PASS1", std::string(kPass1)};
  // The reading of the finished video. It is reported to one decimal, so -16.04 becomes -16.0.
  ScopedEnv final_run{"FAKE_FINAL", R"({"input_i" : "-16.04"})"};
};

TEST(Mux, TwoPassesThenTheFinishedVideoIsMeasured) {
  FakeMux fake;
  const std::string output = (fake.folder / "clip").string();  // no extension
  velk::Result<velk::Json> report = stop_recording(narrated_recording(output, 64, 48, false));
  ASSERT_TRUE(report.ok()) << report.error();
  const auto runs = record_test::logged_runs(fake.folder / "log");
  ASSERT_EQ(runs.size(), 4u);  // encoder, pass 1, pass 2, measurement
  // The encoder writes a temporary file beside the output, which takes the output's name last.
  const std::string video = runs[0].back();
  EXPECT_EQ(std::filesystem::path(video).parent_path(), fake.folder.path);
  EXPECT_EQ(std::filesystem::path(video).filename().string().rfind(".clip.", 0), 0u) << video;
  const std::string muxed = std::filesystem::path(video).replace_extension("mux.mp4").string();
  const std::string track = (fake.folder / "clip.narration.wav").string();
  // The first pass only measures: its output is the null format, so no file comes of it.
  EXPECT_EQ(runs[1], (std::vector<std::string>{"-hide_banner", "-nostats", "-i", track, "-af",
                                               "loudnorm=I=-16:TP=-1.5:LRA=11:print_format=json", "-f", "null", "-"}));
  // The picture is copied as encoded and only the sound is made anew, with the five numbers of the
  // first pass in its filter.
  EXPECT_EQ(runs[2], (std::vector<std::string>{
                         "-y", "-hide_banner", "-loglevel", "error", "-i", video, "-i", track, "-map", "0:v", "-map",
                         "1:a", "-c:v", "copy", "-af",
                         "loudnorm=I=-16:TP=-1.5:LRA=11:measured_I=-27.61:measured_TP=-4.47:measured_LRA=18.06:"
                         "measured_thresh=-39.20:offset=0.58:linear=true,aresample=48000",
                         "-c:a", "aac", "-b:a", "160k", "-ar", "48000", "-ac", "2", "-shortest", "-map_metadata", "-1",
                         "-fflags", "+bitexact", "-flags:a", "+bitexact", "-movflags", "+faststart",
                         muxed}));
  // The measurement reads the temporary name, so it runs before the file takes the output's name.
  EXPECT_EQ(runs[3][3], video);
  EXPECT_EQ(runs[3][4], "-vn");
  // After success nothing is left beside the output: neither the track, nor the muxed file, nor
  // the temporary video.
  EXPECT_FALSE(std::filesystem::exists(track));
  EXPECT_FALSE(std::filesystem::exists(muxed));
  EXPECT_FALSE(std::filesystem::exists(video));
  EXPECT_TRUE(std::filesystem::exists(output));
  EXPECT_EQ(velk::write_json((*report)["audio"]),
            R"({"codec":"aac","rate":48000,"loudness_target_lufs":-16.0,"loudness_lufs":-16.0})");
  std::vector<std::string> members;
  for (const velk::JsonMember& member : report->as_object()) members.push_back(member.key);
  // The order of the members is compared too, not just their presence.
  EXPECT_EQ(members, (std::vector<std::string>{"frames", "fps", "seconds", "width", "height", "distinct_frames", "digest",
                                               "file", "subtitles", "narration", "audio"}));
}

TEST(Mux, FailuresOfTheRuns) {
  struct Row {
    std::optional<std::string> pass1;
    bool fail_mux;
    std::string error;
  };
  // One reading lacks its threshold, one ends in an open brace and one in braces that do not
  // parse; the last row measures well but fails in the second pass, where the exit code and the
  // program's own message are passed on.
  const Row rows[] = {
      {R"({"input_i": "-27.61", "input_tp": "-4.47", "input_lra": "18.06", "target_offset": "0.58"})", false,
       "loudnorm gave no input_thresh"},
      {std::string(kPass1) + "\n{ broken", false, "loudnorm gave no measurement"},
      {std::string(kPass1) + "\n{ \"a\": nope }", false, "loudnorm gave no measurement"},
      {std::string(kPass1), true, "ffmpeg failed (exit code: 1): Error opening output file"},
  };
  for (const Row& row : rows) {
    FakeMux fake;
    // Set after the fake's own value and destroyed before it, so each row works with its own
    // measurement.
    ScopedEnv pass1("FAKE_PASS1", row.pass1);
    ScopedEnv fail("FAKE_MUX_FAIL", row.fail_mux ? std::optional<std::string>("1") : std::nullopt);
    const std::string output = (fake.folder / "a.mp4").string();
    velk::Result<velk::Json> report = stop_recording(narrated_recording(output, 32, 24, false));
    ASSERT_FALSE(report.ok()) << row.error;
    EXPECT_EQ(report.error(), row.error);
    // A failed mux loses no work: the track, the subtitles and the silent video remain, so the
    // sound can be added later.
    EXPECT_TRUE(std::filesystem::exists(fake.folder / "a.narration.wav"));  // the track stays
    EXPECT_TRUE(std::filesystem::exists(fake.folder / "a.srt"));
    EXPECT_TRUE(std::filesystem::exists(fake.folder / "a.mp4"));  // whole, without its sound
    // No file starting with ".a." may remain, which is how the temporary names for a.mp4 begin.
    for (const auto& entry : std::filesystem::directory_iterator(fake.folder.path)) {
      EXPECT_NE(entry.path().filename().string().rfind(".a.", 0), 0u) << entry.path();
    }
  }
}

TEST(Mux, SilentTrackAndNoTargetAreOnlyResampled) {
  for (bool loudness : {true, false}) {
    FakeMux fake;
    // Silence measures as negative infinity, which cannot be levelled to a target, so the filter
    // leaves loudnorm out.
    ScopedEnv pass1("FAKE_PASS1", R"({"input_i": "-inf", "input_tp": "-inf", "input_lra": "0.00", "input_thresh": "-inf", "target_offset": "inf"})");
    ScopedEnv final_run("FAKE_FINAL", R"({"input_i": "-inf"})");
    Recording recording = narrated_recording((fake.folder / "s.mp4").string(), 32, 24, false);
    if (!loudness) recording.narration.loudness.reset();
    velk::Result<velk::Json> report = stop_recording(std::move(recording));
    ASSERT_TRUE(report.ok()) << report.error();
    const auto runs = record_test::logged_runs(fake.folder / "log");
    // With a target the runs are encoder, measurement, mux and final measurement; without one both
    // measurements fall away.
    ASSERT_EQ(runs.size(), loudness ? 4u : 2u);
    // Argument 15 of the mux run is the filter text, right after "-af".
    EXPECT_EQ(runs[loudness ? 2 : 1][15], "aresample=48000");
    // JSON has no infinity, so the loudness of silence is reported as null.
    EXPECT_EQ(velk::write_json((*report)["audio"]),
              loudness ? R"({"codec":"aac","rate":48000,"loudness_target_lufs":-16.0,"loudness_lufs":null})"
                       : R"({"codec":"aac","rate":48000,"loudness_target_lufs":null,"loudness_lufs":null})");
  }
}

TEST(Mux, FramesFolderKeepsTheTrackAndReportsTheCommand) {
  TempFolder folder;
  ScopedEnv ffmpeg("TELMOR_FFMPEG", record_test::fake_ffmpeg(folder.path).string());
  ScopedEnv log("FAKE_FFMPEG_LOG", (folder / "log").string());
  RecordSettings settings;
  settings.file = (folder / "lesson.mp4").string();
  settings.fps = 30;
  // Frames are asked for although an FFmpeg is there, so the missing encoder run comes from this
  // setting alone.
  settings.frames = true;
  velk::Result<Recording> started = start_recording(settings, true, record_test::solid_picture(16, 8, 1, 2, 3));
  ASSERT_TRUE(started.ok());
  Recording recording = std::move(*started);
  recording.narration_clips.push_back({0, std::vector<std::int16_t>(100, 500), 22050});
  // Narration lasts until frame 36 and no frame has been written, so stopping has to write all 36.
  recording.narration_busy_until = 36;
  velk::Result<velk::Json> report = stop_recording(std::move(recording));
  ASSERT_TRUE(report.ok()) << report.error();
  EXPECT_EQ((*report)["frames"].as_int64(), 36);
  const std::string track = (folder / "lesson.narration.wav").string();
  EXPECT_TRUE(std::filesystem::exists(track));
  EXPECT_EQ((*report)["audio"]["track"].as_string(), track);
  EXPECT_EQ((*report)["audio"]["mux_command"].as_string(), mux_command_text(settings.file, track));
  // One still picture for 36 / 30 = 1.2 s. The concat list names the last file again, since
  // without that FFmpeg may drop its duration.
  EXPECT_TRUE(record_test::read_text(folder / "lesson_frames/frames.txt").ends_with("duration 1.200000\nfile 'f000001.png'\n"));
  EXPECT_FALSE(std::filesystem::exists(folder / "log"));  // nothing was run
}

TEST(Mux, OwedFramesComeFirst) {
  Recording recording = narrated_recording("", 16, 8, false);
  recording.narration_clips.clear();
  recording.narration_texts.clear();
  recording.frames_written = 0;
  // The caption is owed until frame 40 and the narration until 25; the later end decides, and the
  // two are not added.
  recording.caption = CaptionBox{record_test::solid_picture(2, 2, 0, 0, 0), 0, 40, 0, 0, 0, 0.0f};
  recording.narration_busy_until = 25;
  velk::Result<velk::Json> report = stop_recording(std::move(recording));
  ASSERT_TRUE(report.ok());
  EXPECT_EQ((*report)["frames"].as_int64(), 40);
  // Seven members are the plain counts up to the digest: with no output file and no narration,
  // nothing is added after them.
  EXPECT_EQ(report->size(), 7u);
}

// With the real programs: a narrated recording comes out with AAC at 48 kHz near -16 LUFS (the
// runs without a target are checked with the fake above).
TEST(Mux, RealFfmpegAndEspeakMakeANarratedVideo) {
  for (const char* program : {"ffmpeg", "ffprobe", "espeak-ng"}) {
    if (!record_test::program_on_path(program)) GTEST_SKIP() << program << " is not installed";
  }
  {
    TempFolder folder;
    // Clears the override, so the real FFmpeg is looked up.
    ScopedEnv ffmpeg("TELMOR_FFMPEG", std::nullopt);
    const std::string output = (folder / "narrated.mp4").string();
    Recording recording = narrated_recording(output, 640, 480, true);
    // The "{wav}" argument stands for the file to write, and the sentence arrives on standard
    // input.
    recording.narration.command = std::vector<std::string>{"espeak-ng", "-v", "en-us", "-w", "{wav}", "--stdin"};
    // Inside the temporary folder, so speech kept from an earlier run cannot be reused.
    recording.narration.cache = folder / "cache";
    recording.narration.voice_name = "en-us";
    bool notice = false;
    velk::Result<velk::Json> spoken = narrate_sentence(&recording, recording.narration, notice,
                                                       "A ball rolls off the table and falls to the floor, landing two metres away.",
                                                       std::string_view("Falling"), true);
    ASSERT_TRUE(spoken.ok()) << spoken.error();
    velk::Result<velk::Json> report = stop_recording(std::move(recording));
    ASSERT_TRUE(report.ok()) << report.error();
    const std::string probe = "ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels "
                              "-of csv=p=0 '" + output + "' > '" + (folder / "probe").string() + "'";
    ASSERT_EQ(std::system(probe.c_str()), 0);
    EXPECT_EQ(record_test::read_text(folder / "probe"), "aac,48000,2\n");
    const velk::Json& audio = (*report)["audio"];
    ASSERT_TRUE(audio["loudness_lufs"].is_number()) << velk::write_json(*report);
    // The sound is encoded by a real encoder, so the loudness only has to come near the target.
    EXPECT_NEAR(audio["loudness_lufs"].as_double(), -16.0, 1.5);
    EXPECT_EQ((*report)["narration"]["voice"].as_string(), "en-us");
    EXPECT_FALSE(std::filesystem::exists(folder / "narrated.narration.wav"));
  }
}

}}  // namespace
}  // namespace telmor
