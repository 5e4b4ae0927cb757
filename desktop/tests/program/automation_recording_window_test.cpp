// Recorded scripts of the real program under Xvfb with the real FFmpeg: the report lines and
// side files of a short recording, the same digest twice, a frame of the video against a
// screenshot of the window, a narration spoken by espeak-ng, and an encoder that cannot start.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "record_support.h"
#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

// Recorded without the pointer. The home step ends at 1.2 s and the caption holds for 2 s, so the
// video lasts 3.2 s, which is 96 frames at 30 fps; the expected reports and subtitle times below
// follow from this.
constexpr const char* kCaptionScript =
    R"({"size":"640x480","record":{"file":"v.mp4","pointer":false},"steps":["home","caption Hello 2s"]})";

class RecordingWindow : public WindowRunTest {
 protected:
  // A skip inside the base SetUp returns only from that function, so IsSkipped must be asked
  // before going on. A skip here keeps the test body from running.
  void SetUp() override {
    WindowRunTest::SetUp();
    if (IsSkipped()) return;
    if (!record_test::program_on_path("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  }
};

// Writes the script as s.json into the run's folder, replacing the one of an earlier call, and
// starts the program on it. Extra arguments come after the fixed ones.
Outcome run_script(ProgramRun& run, const std::string& script, std::vector<std::string> extra = {}) {
  write_text(run.folder() / "s.json", script);
  std::vector<std::string> arguments{"--script", "s.json", "--renderer", "glow"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return run.run_in_window_system(arguments);
}

// The program's output, for a failed run.
std::string shown(const Outcome& outcome) { return outcome.out + "\n" + outcome.err; }

// Runs FFmpeg through the shell with each argument in single quotes, so no argument may itself
// hold a single quote. Both output streams go to the log, since FFmpeg writes its messages to
// stderr. The result is the raw status of std::system: compare it with 0 only, as other values are
// not plain exit codes.
int run_ffmpeg(const std::vector<std::string>& arguments, const fs::path& log) {
  std::string command = "ffmpeg -hide_banner -nostats -y";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  return std::system((command + " > '" + log.string() + "' 2>&1").c_str());
}

TEST_F(RecordingWindow, CaptionScriptReportsItsStepsAndWritesItsSubtitles) {
  ProgramRun run;
  const Outcome outcome = run_script(run, kCaptionScript);
  ASSERT_EQ(outcome.exit_code, 0) << shown(outcome);
  const std::vector<std::string> lines = lines_of(outcome.out);
  // Starting the recording counts as step 1, so the script's own two steps are 2 and 3. The stop
  // report has no step number, and the done line repeats the last step.
  ASSERT_EQ(lines.size(), 5u) << outcome.out;
  EXPECT_EQ(lines[0],
            R"({"step":1,"action":"record start v.mp4 30","ok":true,"recording":"./v.mp4","width":640,"height":480,"fps":30,"video_seconds":0.0})");
  EXPECT_EQ(lines[1], R"({"step":2,"action":"home","ok":true,"video_seconds":1.2})");
  EXPECT_EQ(lines[2], R"({"step":3,"action":"caption \"Hello\" 2s","ok":true,"video_seconds":1.2})");
  // Only the start of the line is compared; the rest, with the digest and the subtitles, is read
  // from the parsed report below.
  EXPECT_EQ(lines[3].rfind(R"({"action":"record stop","ok":true,"recording":{"frames":96,"fps":30,"seconds":3.2,"width":640,"height":480,)", 0), 0u)
      << lines[3];
  // lines_of has removed the line end, so it is put back before the line is parsed as a report.
  const velk::Json stopped = reports_of(lines[3] + "\n").front();
  EXPECT_EQ(text_of(stopped["recording"]["subtitles"]["cues"]), "1") << lines[3];
  EXPECT_EQ(text_of(stopped["recording"]["subtitles"]["from"]), "captions") << lines[3];
  EXPECT_EQ(lines[4], R"({"done":true,"step":3,"ok":true})");
  // The cue starts where the home step ended, at 1.2 s, and ends 2 s later. SRT writes the
  // milliseconds after a comma and WebVTT after a point.
  EXPECT_EQ(read_text(run.folder() / "v.srt"), "1\n00:00:01,200 --> 00:00:03,200\nHello\n\n");
  EXPECT_EQ(read_text(run.folder() / "v.vtt"), "WEBVTT\n\n00:00:01.200 --> 00:00:03.200\nHello\n\n");
  EXPECT_TRUE(fs::file_size(run.folder() / "v.mp4") > 0);

  // The same script gives the same frames.
  ProgramRun again;
  const Outcome second = run_script(again, kCaptionScript);
  ASSERT_EQ(second.exit_code, 0) << shown(second);
  // Report 3 is the stop report, as in the first run.
  const velk::Json stopped_again = reports_of(second.out)[3];
  EXPECT_EQ(text_of(stopped_again["recording"]["digest"]), text_of(stopped["recording"]["digest"]));
}

TEST_F(RecordingWindow, FrameOfTheVideoLooksLikeTheWindow) {
  ProgramRun run;
  const Outcome outcome = run_script(
      run, R"({"size":"640x480","record":{"file":"v.mp4","fps":10},"steps":["home","screenshot w.png"]})");
  ASSERT_EQ(outcome.exit_code, 0) << shown(outcome);
  // With -ss before -i FFmpeg seeks in the input; at 10 fps the frame taken at 0.8 s is the ninth.
  ASSERT_EQ(run_ffmpeg({"-ss", "0.8", "-i", (run.folder() / "v.mp4").string(), "-frames:v", "1",
                        (run.folder() / "frame.png").string()},
                       run.folder() / "grab.log"),
            0)
      << read_text(run.folder() / "grab.log");
  const telmor::FrameImage frame = image_of(run.folder() / "frame.png");
  const telmor::FrameImage window = image_of(run.folder() / "w.png");
  // The loop below indexes the window's pixels by the frame's size, so unequal sizes must end the
  // test here.
  ASSERT_EQ(std::make_pair(frame.width, frame.height), std::make_pair(640, 480));
  ASSERT_EQ(std::make_pair(window.width, window.height), std::make_pair(640, 480));
  // Encoded in 4:2:0, the frame is close to the window, not equal; the pointer has left its
  // start for the home button.
  long difference = 0;
  for (std::size_t at = 0; at < frame.rgba.size(); ++at) {
    // Every fourth byte is alpha and is left out, which is why the mean is taken over three
    // channels.
    if (at % 4 != 3) difference += std::abs(static_cast<int>(frame.rgba[at]) - static_cast<int>(window.rgba[at]));
  }
  // The mean difference per colour value must stay below 6 of 255. Over the 921600 values of a
  // 640x480 picture that is a sum below 5529600.
  EXPECT_LT(static_cast<double>(difference) / (640.0 * 480.0 * 3.0), 6.0);
}

TEST_F(RecordingWindow, NarrationSpokenByEspeakIsTheVideosSound) {
  // The fixture has checked for ffmpeg only.
  if (!record_test::program_on_path("espeak-ng")) GTEST_SKIP() << "espeak-ng is not installed";
  ProgramRun run;
  // The spoken text reaches espeak-ng on its standard input, and {wav} marks where the path of the
  // sound file goes in the command.
  const Outcome outcome = run_script(run, R"({"size":"640x480","record":{"file":"v.mp4","fps":10,"pointer":false},
      "narration":{"command":["espeak-ng","-v","en-us","-w","{wav}","--stdin"],"voice_name":"espeak"},
      "steps":["narrate \"Kinetic energy is half the mass times the speed squared.\""]})");
  ASSERT_EQ(outcome.exit_code, 0) << shown(outcome);
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  // The four reports are the record start, the narrate step, the record stop and the done line.
  ASSERT_EQ(reports.size(), 4u) << outcome.out;
  EXPECT_EQ(text_of(reports[1]["spoken"]), "true") << outcome.out;
  const velk::Json& narration = reports[2]["recording"]["narration"];
  EXPECT_EQ(text_of(narration["spoken"]), "1") << outcome.out;
  // The voice is reported by its voice_name, not by the en-us given to the command.
  EXPECT_EQ(text_of(narration["voice"]), "espeak") << outcome.out;
  EXPECT_TRUE(fs::exists(run.folder() / "tts-cache"));
  // The video has a sound track, and it is not silence.
  const fs::path log = run.folder() / "volume.log";
  // Mapping 0:a:0 makes FFmpeg fail when the video has no sound track, so status 0 already proves
  // there is one. The null output discards the sound; volumedetect leaves its figures in the log.
  ASSERT_EQ(run_ffmpeg({"-i", (run.folder() / "v.mp4").string(), "-map", "0:a:0", "-af", "volumedetect", "-f", "null",
                        "-"},
                       log),
            0)
      << read_text(log);
  const std::string volume = read_text(log);
  const std::size_t at = volume.find("max_volume: ");
  ASSERT_NE(at, std::string::npos) << volume;
  // The label is 12 characters long, and stod stops at the unit after the number. Full scale is 0
  // dB, so speech must peak above -20.
  EXPECT_GT(std::stod(volume.substr(at + 12)), -20.0) << volume;
}

TEST_F(RecordingWindow, EncoderThatCannotStartFailsAScriptAndNotAControlRun) {
  ProgramRun run;
  // The file exists but is empty and not a program, so the failure comes from starting it, not
  // from finding it.
  write_text(run.folder() / "not-a-program", "");
  run.set("TELMOR_FFMPEG", (run.folder() / "not-a-program").string());
  const Outcome script = run_script(run, R"({"record":"v.mp4","steps":["home"]})");
  EXPECT_EQ(script.exit_code, 1) << shown(script);
  const std::vector<velk::Json> reports = reports_of(script.out);
  // The failed record start is step 1 and ends the script: home has no report, and the done line
  // follows at once.
  ASSERT_EQ(reports.size(), 2u) << script.out;
  EXPECT_EQ(text_of(reports[0]["error"]).rfind("could not start ffmpeg: ", 0), 0u) << script.out;
  EXPECT_EQ(velk::write_json(reports[1]), R"({"done":true,"step":1,"ok":false})");

  // The same broken encoder in control mode: the failed start is reported, the caption is still
  // carried out with a note that nothing is being recorded, and quit ends the run with 0.
  const Outcome control = control_run(run, "record start v.mp4\ncaption later\nquit\n");
  EXPECT_EQ(control.exit_code, 0) << shown(control);
  const std::vector<velk::Json> lines = reports_of(control.out);
  ASSERT_EQ(lines.size(), 3u) << control.out;
  EXPECT_EQ(text_of(lines[0]["ok"]), "false");
  EXPECT_EQ(text_of(lines[1]["note"]), "not recording: this shows only in a video");
}

// A recording ended by SIGTERM (here sent by the encoder once it has taken a frame) leaves the
// earlier video of that name whole and no temporary file; the run ends by the signal.
class InterruptedRecording : public WindowRunTest {};

// The fixture leaves out the ffmpeg check because a shell script plays the encoder.
TEST_F(InterruptedRecording, SigtermLeavesTheEarlierVideoAndNoTemporaryFile) {
  ProgramRun run;
  // A call with -version exits at once with 0 and sends no signal. Otherwise the last argument is
  // taken as the output file and gets the first 300000 bytes of input, so a partial file exists
  // when the parent process is signalled. The closing cat keeps reading, so the program is not
  // stopped by a full or broken pipe instead of the signal.
  record_test::write_script(run.folder() / "stopping-ffmpeg", R"(case " $* " in *" -version "*) exit 0 ;; esac
last=""
for a in "$@"; do last="$a"; done
head -c 300000 > "$last"
kill -TERM $PPID
exec cat > /dev/null
)");
  run.set("TELMOR_FFMPEG", (run.folder() / "stopping-ffmpeg").string());
  write_text(run.folder() / "v.mp4", "the earlier video");
  write_text(run.folder() / "v.srt", "the earlier subtitles");
  // The caption and the wait keep the recording going, so the signal arrives before the script
  // could end by itself.
  const Outcome outcome = run_script(
      run, R"({"size":"640x480","record":{"file":"v.mp4","pointer":false},"steps":["home","caption Hello 2s","wait 3000"]})");
  // SIGTERM is 15, so the expected code is 143, the way a shell reports a death by signal.
  EXPECT_EQ(outcome.exit_code, 128 + SIGTERM) << shown(outcome);
  EXPECT_EQ(read_text(run.folder() / "v.mp4"), "the earlier video");
  EXPECT_EQ(read_text(run.folder() / "v.srt"), "the earlier subtitles");
  // Temporary files are known by a name that starts with ".v."; rfind from position 0 matches only
  // at the start.
  for (const auto& entry : fs::directory_iterator(run.folder())) {
    EXPECT_NE(entry.path().filename().string().rfind(".v.", 0), 0u) << entry.path();
  }
}

}}  // namespace
}  // namespace shell_test
