/*
 * Checks how the narration, captions and chapters of a recording become text files beside the
 * video. The first tests pin the text steps alone: cutting long texts into timed cues, breaking a
 * cue into two lines, formatting clocks and judging chapters. Then hand-filled recordings go
 * through write_recording_side_files, where fps turns frame numbers into seconds, and the files
 * and the JSON report are compared with what is expected.
 */
#include <gtest/gtest.h>

#include "record/frames.h"
#include "record/side_files.h"
#include "record_support.h"
#include "velk/text.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using record_test::TempFolder;

constexpr std::string_view kBall =
    "The ball leaves the table at four metres per second. It falls for half a second before it hits the floor, so it "
    "lands two metres away.";

TEST(Subtitles, LongNarrationSplitsIntoTwoCues) {
  ASSERT_EQ(velk::code_point_count(kBall), 134u);
  // The 7.5 seconds are shared by length without the joining blank: the sentences have 52 and 81
  // characters, so the first ends at 2 + 7.5 * 52 / 133 = 4.932.
  EXPECT_EQ(srt_text({{std::string(kBall), 2.0, 9.5}}),
            "1\n00:00:02,000 --> 00:00:04,932\nThe ball leaves the table\nat four metres per second.\n\n"
            "2\n00:00:04,932 --> 00:00:09,500\nIt falls for half a second before it hits\nthe floor, so it lands two metres away.\n\n");
  EXPECT_EQ(vtt_text({{std::string(kBall), 2.0, 9.5}}).rfind("WEBVTT\n\n00:00:02.000 --> 00:00:04.932\nThe ball leaves", 0), 0u);
}

TEST(Subtitles, CueCutting) {
  struct Row {
    std::string text;
    std::vector<std::string> cues;
  };
  const std::string thirty = "Short sentence number one, ok.";                 // 30
  const std::string forty = "And here comes a second one of forty ch.";       // 40
  const std::string long_tail = " " + std::string(20, 'x') + " and so it goes on and on, for quite a while now.";
  // Sentences share a cue while they fit: 30 + 1 + 40 = 71 characters stay together, but the 69 of
  // the third would make 141. In the last row the dot in 3.5 ends no sentence, so the 96
  // characters are cut at a blank.
  const Row rows[] = {
      {std::string(84, 'a'), {std::string(84, 'a')}},
      {"  many   blanks\n and lines  ", {"many blanks and lines"}},
      {thirty + " " + forty + long_tail,
       {thirty + " " + forty, std::string(20, 'x') + " and so it goes on and on, for quite a while now."}},
      {"Speed is 3.5 m/s here and " + std::string(70, 'y'), {"Speed is 3.5 m/s here and", std::string(70, 'y')}},
  };
  for (const Row& row : rows) {
    std::vector<std::string> texts;
    for (const Cue& cue : build_captions({{row.text, 0.0, 10.0}})) texts.push_back(cue.text);
    EXPECT_EQ(texts, row.cues) << row.text;
  }
  // 42 + 1 + 42 = 85 characters, one more than the 84 that stay whole above. The blank at the cut
  // takes no time, so both halves get 42 / 84 of the second.
  const std::vector<Cue> cut = build_captions({{std::string(42, 'a') + " " + std::string(42, 'b'), 1.0, 2.0}});
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_DOUBLE_EQ(cut[0].end, 1.5);
  EXPECT_DOUBLE_EQ(cut[1].start, 1.5);
}

TEST(Subtitles, SplittersAndLines) {
  // A mark ends a piece where a blank follows it, so 3.5 stays whole while e.g. is cut off like a
  // sentence.
  EXPECT_EQ(split_after_chars("One. Two! 3.5 m/s? e.g. this", U'.', U'!', U'?'),
            (std::vector<std::string>{"One.", "Two!", "3.5 m/s?", "e.g.", "this"}));
  EXPECT_EQ(split_after_chars(" . ", U'.', U'!', U'?'), (std::vector<std::string>{"."}));
  const std::string exact(42, 'a');
  EXPECT_EQ(split_caption_line(exact), exact);
  EXPECT_EQ(split_caption_line("aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbb"), "aaaaaaaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbbbbbb");
  EXPECT_EQ(split_caption_line(std::string(50, 'a')), std::string(50, 'a'));
  // Breaking at the first blank would leave 43 characters on the second line; the later blank
  // gives 5 and 40.
  EXPECT_EQ(split_caption_line("ab cd " + std::string(40, 'e')), "ab cd\n" + std::string(40, 'e'));
}

TEST(Subtitles, Clocks) {
  struct Row {
    double seconds;
    std::string_view srt, clock;
  };
  // The subtitle time rounds to milliseconds, so 0.0005 gives 001, while the short clock drops the
  // fraction: 247.9 is 4:07. Negative input counts as zero.
  const Row rows[] = {{65.25, "00:01:05,250", "1:05"}, {0.0, "00:00:00,000", "0:00"}, {-3.0, "00:00:00,000", "0:00"},
                      {247.9, "00:04:07,900", "4:07"}, {3725.0, "01:02:05,000", "1:02:05"},
                      {360000.0, "100:00:00,000", "100:00:00"}, {0.0005, "00:00:00,001", "0:00"}};
  for (const Row& row : rows) {
    EXPECT_EQ(subtitle_time(row.seconds, ','), row.srt);
    EXPECT_EQ(short_clock(row.seconds), row.clock);
  }
}

TEST(Chapters, ProblemsYouTubeWouldFind) {
  // Chapters start at frame numbers: at 30 fps these are 0, 5 and 40 seconds of a 60 second video,
  // so the first is the one that lasts less than 10.
  EXPECT_EQ(chapter_problems({{0, "Intro"}, {150, "Setup"}, {1200, "Result"}}, 30, 1800),
            (std::vector<std::string>{"\"Intro\" is shorter than 10 s"}));
  EXPECT_EQ(chapter_problems({{375, "Late"}}, 30, 900),
            (std::vector<std::string>{"the first chapter starts at 0:12, not 0:00", "1 chapters; YouTube shows chapters from three"}));
  // Each chapter lasts exactly 300 / 30 = 10 seconds, which is long enough.
  EXPECT_TRUE(chapter_problems({{0, "a"}, {300, "b"}, {600, "c"}}, 30, 900).empty());
}

TEST(SideFiles, NamesBesideTheVideo) {
  struct Row {
    std::string_view output, extension, path;
  };
  // The last extension alone is replaced. A leading dot belongs to the name, so .hidden is kept
  // whole, and a path ending in a slash gets the name video.
  const Row rows[] = {{"out/clip.final.mp4", "srt", "out/clip.final.srt"},
                      {"out/clip.final.mp4", "chapters.txt", "out/clip.final.chapters.txt"},
                      {"clip", "vtt", "clip.vtt"},
                      {"out/", "srt", "out/video.srt"},
                      {"dir/.hidden", "srt", "dir/.hidden.srt"}};
  for (const Row& row : rows) {
    EXPECT_EQ(side_file_path(std::string(row.output), row.extension).string(), row.path) << row.output;
  }
}

TEST(SideFiles, WrittenFromNarrationWithReport) {
  TempFolder folder;
  Recording recording;
  recording.fps = 30;
  recording.frames_written = 1800;
  recording.chapters = {{0, "Intro"}, {150, "Setup"}, {1200, "Result"}};
  recording.caption_texts = {{0, 30, "ignored while narrated"}};
  // At 30 fps, frames 60 to 129 are 2.0 to 4.3 seconds and frames 300 to 400 are 10.0 to 13.333.
  recording.narration_texts = {{60, 129, "Two kg move"}, {300, 400, "Done"}};
  // The replacement shows in the spoken line of the narration script, while the subtitles keep kg.
  // "Done" gets no spoken line because nothing in it changes.
  recording.narration.pronunciations = {{"kg", "kilograms"}};
  recording.narration.unavailable_reason = "no voice";
  recording.silent_texts = 2;
  velk::Json report = velk::Json::object();
  const std::filesystem::path output = folder / "clip.final.mp4";
  ASSERT_TRUE(write_recording_side_files(recording, output, report).ok());
  EXPECT_EQ(record_test::read_text(folder / "clip.final.srt"),
            "1\n00:00:02,000 --> 00:00:04,300\nTwo kg move\n\n2\n00:00:10,000 --> 00:00:13,333\nDone\n\n");
  EXPECT_EQ(record_test::read_text(folder / "clip.final.chapters.txt"), "0:00 Intro\n0:05 Setup\n0:40 Result\n");
  EXPECT_EQ(record_test::read_text(folder / "clip.final.narration.txt"),
            "[0:02 - 0:04] Two kg move\n    spoken: Two kilograms move\n[0:10 - 0:13] Done\n");
  const std::string f = folder.path.string();
  EXPECT_EQ(velk::write_json(report),
            R"({"subtitles":{"srt":")" + f + R"(/clip.final.srt","vtt":")" + f +
                R"(/clip.final.vtt","cues":2,"from":"narration"},"chapters":{"file":")" + f +
                R"(/clip.final.chapters.txt","list":[{"seconds":0.0,"time":"0:00","title":"Intro"},{"seconds":5.0,"time":"0:05","title":"Setup"},{"seconds":40.0,"time":"0:40","title":"Result"}],"youtube_ok":false,"problems":["\"Intro\" is shorter than 10 s"]},"narration":{"texts":2,"script":")" +
                f + R"(/clip.final.narration.txt","spoken":0,"voice":null,"note":"no voice: 2 of 2 texts were not spoken (their time is estimated from the words); the subtitles and the narration script are written"}})");
}

TEST(SideFiles, CaptionsWithoutNarrationAndNothingAtAll) {
  TempFolder folder;
  Recording recording;
  recording.fps = 30;
  recording.caption_texts = {{0, 45, "Look here"}};
  velk::Json report = velk::Json::object();
  ASSERT_TRUE(write_recording_side_files(recording, folder / "a.mp4", report).ok());
  EXPECT_EQ(report["subtitles"]["from"].as_string(), "captions");
  // One entry means subtitles alone: without chapters or narration the report gets no empty
  // sections.
  EXPECT_EQ(report.size(), 1u);
  Recording empty;
  velk::Json nothing = velk::Json::object();
  ASSERT_TRUE(write_recording_side_files(empty, folder / "b.mp4", nothing).ok());
  EXPECT_EQ(nothing.size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder / "b.srt"));
  velk::Json failed = velk::Json::object();
  // The missing folder is not created; the error names the .srt file and carries the system's
  // reason.
  velk::Result<std::monostate> written = write_recording_side_files(recording, folder / "missing/c.mp4", failed);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "could not write " + (folder / "missing/c.srt").string() + ": No such file or directory");
}

}}  // namespace
}  // namespace telmor
