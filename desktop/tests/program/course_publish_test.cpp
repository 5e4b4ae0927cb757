/*
 * Checks how a rendered lesson becomes publishable: the description text, the thumbnail's time and
 * kicker, the metadata document, and the run that makes the pictures and writes the metadata file.
 * The pure text and number helpers are driven by tables of rows. The metadata tests fill a
 * temporary folder by hand, while the publishing tests run against fake tools and read back their
 * log, so a FakeTools object has to be alive before publish_lesson is called.
 */
#include <gtest/gtest.h>

#include <limits>

#include "course/publish.h"
#include "course_support.h"
#include "json_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

namespace fs = std::filesystem;
using course_test::FakeTools;
using record_test::ScopedEnv;
using record_test::TempFolder;
using velk::Json;

// An infinite last frame never limits the time, so rows that use it show the bound set by the
// video's length alone.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// Each text is trimmed at its ends, and a blank one adds neither a heading nor a separator.
// Chapters also need the ok flag: with it false, the second row goes straight from the description
// to the footer.
TEST(CoursePublish, DescriptionsJoinTheTextsThatAreThere) {
  struct Row {
    std::string_view description, chapters;
    bool ok;
    std::string_view footer, text;
  };
  // The last three rows hold the edge cases. An empty description still leaves the blank line
  // before the next part, so the text starts with two newlines, and the em space U+2003 counts as
  // blank although it is not ASCII.
  const Row rows[] = {
      {"  About forces.  ", "0:00 Start\n", true, "  Made in class. ", "About forces.\n\nChapters\n0:00 Start\n\nMade in class."},
      {"  About forces.  ", "0:00 Start\n", false, "  Made in class. ", "About forces.\n\nMade in class."},
      {"About forces.", " \n\t", true, "", "About forces."},
      {"", "0:00 Start\n0:30 End\n\n", true, "\u2003", "\n\nChapters\n0:00 Start\n0:30 End"},
      {"", "", false, "Footer", "\n\nFooter"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(compose_description(row.description, row.chapters, row.ok, row.footer), row.text) << row.text;
  }
}

// Without a numeric "at" the time is 0.4 of the length, so 10 s gives 4.0. The result is held
// between 0 and 0.1 s before the end, and never passes the last frame.
TEST(CoursePublish, ThumbnailTimeAndKicker) {
  struct Row {
    std::string_view lesson;
    double seconds, last_frame, at;
  };
  // Traced bounds: 25 in a 10 s video drops to 9.9 and -3 rises to 0. A 0.05 s video would have a
  // negative upper bound, which must still end at 0. The text "5" is not a number, so the default
  // of 4.0 applies.
  const Row rows[] = {
      {R"({"id":"a"})", 10.0, kNoLimit, 4.0},
      {R"({"id":"a","thumbnail":{"at":25}})", 10.0, kNoLimit, 9.9},
      {R"({"id":"a","thumbnail":{"at":-3}})", 10.0, kNoLimit, 0.0},
      {R"({"id":"a","thumbnail":{"at":"5"}})", 10.0, kNoLimit, 4.0},
      {R"({"id":"a"})", 0.05, kNoLimit, 0.0},
      // A low frame rate: 3 frames at 1 fps end their pictures at 2 s.
      {R"({"id":"a","thumbnail":{"at":2.9}})", 3.0, 2.0, 2.0},
      {R"({"id":"a"})", 0.0, 0.0, 0.0},
  };
  for (const Row& row : rows) {
    EXPECT_DOUBLE_EQ(thumbnail_time(json(row.lesson), row.seconds, row.last_frame), row.at) << row.lesson;
  }
  EXPECT_EQ(thumbnail_kicker(json(R"({"id":"a"})"), 2, 5), "Lesson 2 of 5");
  // Only a text replaces the counted kicker; the number 3 in the next check falls back to "Lesson
  // 1 of 1".
  EXPECT_EQ(thumbnail_kicker(json(R"({"thumbnail":{"kicker":"Part one"}})"), 2, 5), "Part one");
  EXPECT_EQ(thumbnail_kicker(json(R"({"thumbnail":{"kicker":3}})"), 1, 1), "Lesson 1 of 1");
}

// The report has youtube_ok false on purpose: the tests can then see that the chapter list is
// still copied to the metadata while the chapter text stays out of the description.
constexpr std::string_view kRecording =
    R"({"frames":90,"fps":30,"seconds":3.0,"width":1280,"height":720,"digest":"00ff","chapters":{"list":[{"title":"Start"}],"youtube_ok":false,"problems":["too few"]},"narration":{"spoken":2},"audio":{"loudness_lufs":-16.1}})";

// The comparison is on the written text, so it fixes the order of the members and the spelling of
// numbers such as 3.0, not just the values.
TEST(CoursePublish, MetadataMembersInOrder) {
  TempFolder folder;
  record_test::write_text(folder / "l.mp4", "");
  record_test::write_text(folder / "l.chapters.txt", "0:00 Start\n");
  // Five bytes here are what "thumbnail_bytes":5 reports below; files that are not in the folder
  // come out as null.
  record_test::write_text(folder / "l.thumbnail.png", "12345");
  const Json course = json(R"({"course":"Mechanics","footer":"More at school.","tags":["physics"]})");
  // The empty tag list still wins over the course's ["physics"], because the lesson has the
  // member. With no title, the slug "l" is used for it, and "id" is the slug too rather than "L".
  const Json lesson = json(R"({"id":"L","description":" Forces. ","tags":[]})");
  const RenderedLesson rendered{course, lesson, 2, 3, "l", folder.path, json(kRecording), 3.0, 12.345};
  const Json metadata = lesson_metadata(rendered);
  EXPECT_EQ(velk::write_json(metadata),
            R"({"course":"Mechanics","lesson":2,"of":3,"id":"l","title":"l","description":"Forces.\n\nMore at school.",)"
            R"("summary":" Forces. ","tags":[],"language":"en","category_id":"27","privacy":"private","made_for_kids":false,)"
            R"("duration_seconds":3.0,"files":{"video":"l.mp4","subtitles_srt":null,"subtitles_vtt":null,)"
            R"("chapters":"l.chapters.txt","narration_script":null,"thumbnail":"l.thumbnail.png","contact_sheet":null,)"
            R"("script":null,"log":null},"thumbnail_bytes":5,"chapters":[{"title":"Start"}],"chapters_youtube_ok":false,)"
            R"("chapter_problems":["too few"],"narration":{"spoken":2},"audio":{"loudness_lufs":-16.1},)"
            R"("video":{"width":1280,"height":720,"fps":30,"frames":90,"digest":"00ff"},"render_seconds":12.3,)"
            R"("made_with":"TELMOR Corvel 1.5.0"})");
}

// Values of the wrong type count as absent: the course name 7 and the description 5 both become
// empty texts, while usable course values such as the tags and the language fill in for the
// lesson.
TEST(CoursePublish, MetadataDefaultsWithoutCourseValuesOrReport) {
  TempFolder folder;
  const Json course = json(R"({"course":7,"tags":["a"],"language":"de","category_id":28})");
  const Json lesson = json(R"({"id":"x","title":"Waves","description":5})");
  const RenderedLesson rendered{course, lesson, 1, 1, "x", folder.path, json(R"({"frames":1})"), 0.0, 0.05};
  const Json metadata = lesson_metadata(rendered);
  EXPECT_EQ(metadata["course"], json(R"("")"));
  EXPECT_EQ(metadata["title"], json(R"("Waves")"));
  EXPECT_EQ(metadata["description"], json(R"("")"));
  EXPECT_EQ(metadata["summary"], json(R"("")"));
  EXPECT_EQ(metadata["tags"], json(R"(["a"])"));
  EXPECT_EQ(metadata["language"], json(R"("de")"));
  // The course gives 28 as a number, not a text, so the default "27" stays.
  EXPECT_EQ(metadata["category_id"], json(R"("27")"));
  EXPECT_EQ(metadata["thumbnail_bytes"], json("0"));
  EXPECT_EQ(metadata["chapters"], json("[]"));
  EXPECT_EQ(metadata["chapters_youtube_ok"], json("false"));
  EXPECT_EQ(metadata["chapter_problems"], json("[]"));
  EXPECT_EQ(metadata["narration"], json("null"));
  // The video object keeps all its members even when the report has only "frames"; the others are
  // null.
  EXPECT_EQ(metadata["video"], json(R"({"width":null,"height":null,"fps":null,"frames":1,"digest":null})"));
  // Render times are rounded to one decimal, so 0.05 becomes 0.1.
  EXPECT_EQ(metadata["render_seconds"], json("0.1"));
}

TEST(CoursePublish, PublishingMakesThePicturesAndTheMetadata) {
  FakeTools tools;
  TempFolder folder;
  record_test::write_text(folder / "l.mp4", "");
  record_test::write_text(folder / "l.chapters.txt", "0:00 Start\n");
  const Json course = json(R"({"course":"Mechanics"})");
  const Json lesson = json(R"({"id":"L","title":"Forces"})");
  const RenderedLesson rendered{course, lesson, 1, 2, "l", folder.path, json(kRecording), 3.0, 1.26};
  const velk::Result<LessonResult> result = publish_lesson(rendered);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(velk::write_json(lesson_result_json(*result)),
            R"({"id":"l","title":"Forces","seconds":3.0,"metadata":"l/l.metadata.json","chapters_youtube_ok":false,)"
            R"("spoken":2,"loudness_lufs":-16.1,"digest":"00ff","render_seconds":1.3})");
  const auto runs = record_test::logged_runs(tools.ffmpeg_log());
  ASSERT_EQ(runs.size(), 1u) << "one grab run for both pictures";
  const std::vector<course_test::LoggedGrab> grabs = course_test::logged_grabs(runs[0]);
  // One grab is for the thumbnail and the other 24 are for the contact sheet. The thumbnail's
  // comes first, at 0.4 of 3.0 s.
  ASSERT_EQ(grabs.size(), 25u);
  EXPECT_EQ(grabs[0].time, "1.200") << "0.4 of the video";
  EXPECT_EQ(shell_test::png_size(folder / "l.thumbnail.png"), std::make_pair(1280u, 720u));
  EXPECT_EQ(shell_test::png_size(folder / "l.contact.png"), std::make_pair(2360u, 1024u));
  const Json metadata = json(record_test::read_text(folder / "l.metadata.json"));
  EXPECT_EQ(metadata["files"]["contact_sheet"], json(R"("l.contact.png")"));
  // The size is read after the thumbnail is written, so it must be that of a real picture and not
  // 0.
  EXPECT_GT(metadata["thumbnail_bytes"].as_double(), 1000.0);
  EXPECT_EQ(record_test::read_text(folder / "l.metadata.json").back(), '\n');
}

TEST(CoursePublish, PublishingFailures) {
  FakeTools tools;
  TempFolder folder;
  const Json course = json("{}");
  const Json lesson = json(R"({"id":"l"})");
  const RenderedLesson rendered{course, lesson, 1, 1, "l", folder.path, json(kRecording), 3.0, 1.0};
  {
    // The setting is scoped to this block so that the second publish below gets past the grabs and
    // reaches the write.
    ScopedEnv fail("FAKE_GRAB_FAIL_AT", "1");
    const velk::Result<LessonResult> result = publish_lesson(rendered);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "ffmpeg failed: Invalid frame time");
    // A failed grab ends publishing before the metadata is written, so no metadata file describes
    // pictures that were not made.
    EXPECT_FALSE(fs::exists(folder / "l.metadata.json"));
  }
  // A folder in the place of the file makes the write fail whatever the user's permissions are.
  fs::create_directories(folder / "l.metadata.json");
  const velk::Result<LessonResult> unwritable = publish_lesson(rendered);
  ASSERT_FALSE(unwritable.ok());
  EXPECT_EQ(unwritable.error(), "could not write " + (folder / "l.metadata.json").string() + ": Is a directory");
}

}}  // namespace
}  // namespace telmor
