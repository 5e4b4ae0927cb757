/*
 * Checks where the frames of a recording go: to a folder of PNG files with a list of durations, to
 * an FFmpeg process through a pipe, or nowhere at all. The path is the same in each case: start
 * with settings and a first picture, write frames, then stop and read the report. Stopping takes
 * the recording by move, so anything a test needs from it, such as the digest, is read before.
 * Scripts stand in for FFmpeg where arguments or failures are checked, and one test uses the real
 * program.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "record/compose.h"
#include "record/finish.h"
#include "record/frames.h"
#include "record_support.h"
#include "platform/png_file.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using record_test::ScopedEnv;
using record_test::TempFolder;

// An empty file name makes a recording that counts and hashes its frames but writes nothing.
RecordSettings settings_for(std::string file, std::uint32_t fps, bool frames = false) {
  RecordSettings settings;
  settings.file = std::move(file);
  settings.fps = fps;
  settings.frames = frames;
  return settings;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(FrameHash, KnownValues) {
  // Exact values, so that a change to the hash cannot go unnoticed. Empty input is allowed and
  // does not hash to zero, and "abc" is shorter than one group of eight.
  EXPECT_EQ(fmt::format("{:016x}", frame_hash({})), "9e3779b97f4a7c15");
  EXPECT_EQ(fmt::format("{:016x}", frame_hash(bytes_of("abc"))), "2302fb5c1a022c42");
  // Word groups and the tail both count, and so does the length.
  EXPECT_NE(frame_hash(bytes_of("abcdefgh")), frame_hash(bytes_of("abcdefgi")));
  // These differ only in the ninth byte, past the first group of eight.
  EXPECT_NE(frame_hash(bytes_of("abcdefghi")), frame_hash(bytes_of("abcdefghj")));
  // Both are all zeros, so only the length can tell them apart.
  EXPECT_NE(frame_hash(std::vector<std::uint8_t>(8, 0)), frame_hash(std::vector<std::uint8_t>(16, 0)));
}

TEST(FramesFolder, RepeatedFramesBecomeOneFileWithItsDuration) {
  TempFolder folder;
  // Neither the override nor the search path leads to an FFmpeg, so the recording falls back to a
  // folder of frames.
  ScopedEnv ffmpeg("TELMOR_FFMPEG", (folder / "none").string());
  ScopedEnv path("PATH", "/nonexistent");
  const Picture grey = record_test::solid_picture(8, 6, 90, 90, 90);
  velk::Result<Recording> started = start_recording(settings_for((folder / "out/lesson.mp4").string(), 10), true, grey);
  ASSERT_TRUE(started.ok()) << started.error();
  Recording recording = std::move(*started);
  // Ten equal frames at 10 fps become one file lasting 1 s; the red one after them lasts 0.1 s.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(write_video_frame(recording).ok());
  set_source_picture(recording, record_test::solid_picture(8, 6, 200, 10, 10));
  ASSERT_TRUE(write_video_frame(recording).ok());
  EXPECT_EQ(recording.distinct_frames, 2u);
  const std::filesystem::path frames = folder / "out/lesson_frames";
  velk::Result<velk::Json> report = stop_recording(std::move(recording));
  ASSERT_TRUE(report.ok()) << report.error();
  // The last file is named twice because the concat format may otherwise ignore the duration of
  // the final entry.
  EXPECT_EQ(record_test::read_text(frames / "frames.txt"),
            "ffconcat version 1.0\n"
            "file 'f000001.png'\n"
            "duration 1.000000\n"
            "file 'f000002.png'\n"
            "duration 0.100000\n"
            "file 'f000002.png'\n");
  EXPECT_FALSE(std::filesystem::exists(frames / "f000003.png"));
  velk::Result<FrameImage> second = read_png_file((frames / "f000002.png").string());
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second->rgba[0], 200);
  std::vector<std::string> members;
  for (const velk::JsonMember& member : report->as_object()) members.push_back(member.key);
  EXPECT_EQ(members, (std::vector<std::string>{"frames", "fps", "seconds", "width", "height", "distinct_frames", "digest",
                                               "frames_folder", "frames_written", "make_video", "note"}));
  EXPECT_EQ((*report)["frames"].as_int64(), 11);
  // 11 frames at 10 fps are 1.1 s.
  EXPECT_EQ((*report)["seconds"].number_text(), "1.1");
  EXPECT_EQ((*report)["frames_folder"].as_string(), frames.string());
  EXPECT_EQ((*report)["frames_written"].as_int64(), 2);
  // The fps filter turns the durations back into evenly spaced frames, and the padding makes both
  // sides even, as yuv420p with libx264 requires. File names are relative, so the command has to
  // run inside the frames folder.
  EXPECT_EQ((*report)["make_video"].as_string(),
            "ffmpeg -f concat -safe 0 -i frames.txt -vf \"fps=10,pad=ceil(iw/2)*2:ceil(ih/2)*2\" -c:v libx264 -crf 18 "
            "-pix_fmt yuv420p -movflags +faststart './lesson.mp4'");
  EXPECT_EQ((*report)["note"].as_string(),
            "ffmpeg was not found: the frames and frames.txt are written; run make_video in that folder");
}

TEST(FramesFolder, FolderNames) {
  struct Row {
    std::string_view output;
    std::string_view folder;
  };
  // Only the last extension is dropped, so "a.b.mp4" keeps "a.b", and the leading dot of ".hidden"
  // starts no extension. A trailing slash names the folder before it, while ".." and "/" give no
  // usable name and fall back to "video".
  const Row rows[] = {
      {"out/lesson.mp4", "out/lesson_frames"}, {"clip", "clip_frames"},       {"out/", "out_frames"},
      {"..", "../video_frames"},               {"a.b.mp4", "a.b_frames"},     {"/", "/video_frames"},
      {"dir/.hidden", "dir/.hidden_frames"},
  };
  for (const Row& row : rows) EXPECT_EQ(frames_folder_for(std::string(row.output)).string(), row.folder) << row.output;
}

TEST(FramesFolder, CommandTextsQuoteNamesForTheShell) {
  EXPECT_EQ(ffmpeg_concat_command(30, "out/lesson.mp4"),
            "ffmpeg -f concat -safe 0 -i frames.txt -vf \"fps=30,pad=ceil(iw/2)*2:ceil(ih/2)*2\" -c:v libx264 -crf 18 "
            "-pix_fmt yuv420p -movflags +faststart './lesson.mp4'");
  // A path that ends in a slash has no file name, so the command uses "video.mp4".
  EXPECT_EQ(ffmpeg_concat_command(24, "out/"), ffmpeg_concat_command(24, "video.mp4"));
  // Within single quotes the shell leaves dollar signs, backquotes and double quotes alone, so
  // only the single quote itself needs the close, escape and reopen seen below.
  const std::string hostile = ffmpeg_concat_command(30, "x/it's $(rm -rf ~)`id`\".mp4");
  EXPECT_TRUE(hostile.ends_with(R"( './it'\''s $(rm -rf ~)`id`".mp4')")) << hostile;
  struct Row {
    std::string_view path;
    std::string_view argument;
  };
  // The "./" keeps a leading dash from being read as an option and "concat:" from being read as a
  // protocol. Paths that already start with "/" or "./" need nothing.
  const Row rows[] = {{"/abs/a.mp4", "/abs/a.mp4"}, {"-y.mp4", "./-y.mp4"}, {"concat:a|b", "./concat:a|b"},
                      {"./a.mp4", "./a.mp4"},       {"dir/a.mp4", "./dir/a.mp4"}};
  for (const Row& row : rows) EXPECT_EQ(ffmpeg_file_argument(std::string(row.path)), row.argument);
}

TEST(Encoder, ArgumentsAreExactlyTheEncodersList) {
  TempFolder folder;
  ScopedEnv ffmpeg("TELMOR_FFMPEG", record_test::fake_ffmpeg(folder.path).string());
  ScopedEnv log("FAKE_FFMPEG_LOG", (folder / "log").string());
  const std::string output = (folder / "v/clip.mp4").string();
  velk::Result<Recording> started =
      start_recording(settings_for(output, 30), false, record_test::solid_picture(321, 241, 1, 2, 3));
  ASSERT_TRUE(started.ok()) << started.error();
  Recording recording = std::move(*started);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(write_video_frame(recording).ok());
  // Read here because the recording is moved away on the next line; the report must give the same
  // digest, so stopping added no frame.
  const std::uint64_t digest_after_three = recording.digest;
  velk::Result<velk::Json> report = stop_recording(std::move(recording));
  ASSERT_TRUE(report.ok()) << report.error();
  auto runs = record_test::logged_runs(folder / "log");
  // Without narration there is no measuring and no mux, just the encoder.
  ASSERT_EQ(runs.size(), 1u);
  // The encoder writes a temporary file beside the output, with its extension, renamed once whole.
  ASSERT_FALSE(runs[0].empty());
  const std::filesystem::path written = runs[0].back();
  EXPECT_EQ(written.parent_path(), folder / "v");
  EXPECT_EQ(written.filename().string().rfind(".clip.mp4.", 0), 0u) << written;
  EXPECT_EQ(written.extension(), ".mp4");
  EXPECT_FALSE(std::filesystem::exists(written));
  // The temporary name varies, so it is swapped for the output's name before the whole list is
  // compared.
  runs[0].back() = output;
  // The raw size stays odd at 321x241 and the filter pads it. Dropping metadata and asking for
  // bit-exact output keep the encoder's version and the like out of the file.
  EXPECT_EQ(runs[0], (std::vector<std::string>{
                         "-y", "-hide_banner", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgba", "-s",
                         "321x241", "-framerate", "30", "-i", "-", "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v",
                         "libx264", "-preset", "medium", "-crf", "18", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
                         "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact", output}));
  // Every frame went down the pipe, identical or not, and each changed the digest.
  EXPECT_EQ(std::filesystem::file_size(output), 3u * 321 * 241 * 4);
  EXPECT_EQ((*report)["distinct_frames"].as_int64(), 1);
  EXPECT_EQ((*report)["digest"].as_string(), fmt::format("{:016x}", digest_after_three));
  EXPECT_EQ((*report)["file"].as_string(), output);
}

TEST(Encoder, ClosedPipeAndFailedEncoderAreReported) {
  TempFolder folder;
  const std::filesystem::path quitter = folder / "quitter";
  // The script answers a version query with success, so it passes as a working FFmpeg, and in any
  // other run exits with 5 without reading its input.
  record_test::write_script(quitter, "case \" $* \" in *\" -version \"*) exit 0 ;; esac\nexit 5\n");
  ScopedEnv ffmpeg("TELMOR_FFMPEG", quitter.string());
  velk::Result<Recording> started =
      start_recording(settings_for((folder / "c.mp4").string(), 30), true, record_test::solid_picture(640, 480, 0, 0, 0));
  ASSERT_TRUE(started.ok()) << started.error();
  Recording recording = std::move(*started);
  velk::Result<std::monostate> written = std::monostate{};
  // A write can still succeed before the script has ended, so frames are sent until one fails,
  // with 200 as the limit. One frame is 640 * 480 * 4 = 1228800 bytes, more than a pipe usually
  // holds.
  for (int i = 0; i < 200 && written.ok(); ++i) written = write_video_frame(recording);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "ffmpeg stopped taking frames: Broken pipe");
  // Stopping after a failed write still collects the process and reports its exit code, which
  // tells more than the broken pipe does.
  velk::Result<velk::Json> report = stop_recording(std::move(recording));
  ASSERT_FALSE(report.ok());
  EXPECT_EQ(report.error(), "ffmpeg could not write " + (folder / "c.mp4").string() + " (exit code: 5)");
}

TEST(Encoder, AKilledEncoderNamesItsSignal) {
  TempFolder folder;
  const std::filesystem::path killed = folder / "killed";
  // In the shell "$$" is its own process id, so the script ends by a signal and has no exit code
  // to report.
  record_test::write_script(killed, "kill -KILL $$\n");
  ScopedEnv ffmpeg("TELMOR_FFMPEG", killed.string());
  velk::Result<Recording> started =
      start_recording(settings_for((folder / "k.mp4").string(), 30), true, record_test::solid_picture(4, 4, 0, 0, 0));
  ASSERT_TRUE(started.ok()) << started.error();
  velk::Result<velk::Json> report = stop_recording(std::move(*started));
  ASSERT_FALSE(report.ok());
  EXPECT_EQ(report.error(), "ffmpeg could not write " + (folder / "k.mp4").string() + " (signal: 9)");
}

TEST(Encoder, DiscardCountsWithoutWriting) {
  velk::Result<Recording> started = start_recording(settings_for("", 30), true, record_test::solid_picture(4, 4, 1, 1, 1));
  ASSERT_TRUE(started.ok());
  Recording recording = std::move(*started);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(write_video_frame(recording).ok());
  // The digest has left its starting value, so frames are hashed even when none is stored.
  EXPECT_NE(recording.digest, kFnvOffset);
  add_chapter(recording, "  Start  ");
  // A title of nothing but spaces adds no chapter, and the other one is trimmed.
  add_chapter(recording, "   ");
  ASSERT_EQ(recording.chapters.size(), 1u);
  EXPECT_EQ(recording.chapters[0].title, "Start");
  velk::Result<velk::Json> report = stop_recording(std::move(recording));
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(report->size(), 7u);
  // 100 / 30 is rounded to three decimals.
  EXPECT_EQ((*report)["seconds"].number_text(), "3.333");
}

TEST(Encoder, RealFfmpegWritesEvenSizedH264) {
  if (!record_test::program_on_path("ffmpeg") || !record_test::program_on_path("ffprobe")) GTEST_SKIP() << "no ffmpeg";
  TempFolder folder;
  ScopedEnv ffmpeg("TELMOR_FFMPEG", std::nullopt);
  const std::string output = (folder / "clip.mp4").string();
  velk::Result<Recording> started =
      start_recording(settings_for(output, 30), true, record_test::window_like_picture(321, 241));
  ASSERT_TRUE(started.ok()) << started.error();
  Recording recording = std::move(*started);
  ASSERT_TRUE(hold_seconds(recording, 0.5f).ok());
  velk::Result<velk::Json> report = stop_recording(std::move(recording));
  ASSERT_TRUE(report.ok()) << report.error();
  const std::string probe = "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height "
                            "-of csv=p=0 '" + output + "' > '" + (folder / "probe").string() + "'";
  ASSERT_EQ(std::system(probe.c_str()), 0);
  // The odd 321 by 241 comes out as 322 by 242, each side padded to the next even number.
  EXPECT_EQ(record_test::read_text(folder / "probe"), "h264,322,242\n");
}

}}  // namespace
}  // namespace telmor
