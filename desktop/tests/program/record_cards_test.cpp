/*
 * Checks the timing, text layout and drawn frames of title cards and captions. The timing and
 * layout tests call functions that give back plain values or SVG text. The others start a
 * recording that names no output file, draw into it, and read what the calls left there: frame
 * counters, pending caption or fade, last composed frame. The counters carry over from call to
 * call within a test, so the order of the calls decides the expected numbers.
 */
#include <gtest/gtest.h>

#include "record/cards.h"
#include "record/compose.h"
#include "record/frames.h"
#include "record_support.h"
#include "platform/png_file.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

Recording discard_recording(const Picture& first, bool dark = true, std::uint32_t fps = 30) {
  RecordSettings settings;
  settings.fps = fps;
  velk::Result<Recording> recording = start_recording(settings, dark, first);
  EXPECT_TRUE(recording.ok());
  return std::move(*recording);
}

// Points at the four RGBA bytes of one pixel inside the frame, so it is valid only while that
// vector lives unchanged. In a frame 1280 wide, x 5 and y 5 begin at byte (5 * 1280 + 5) * 4 =
// 25620.
const std::uint8_t* pixel(const std::vector<std::uint8_t>& frame, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
  return &frame[(static_cast<std::size_t>(y) * width + x) * 4];
}

TEST(Cards, TimingOfCardsAndFades) {
  struct Row {
    float seconds;
    std::uint64_t frames, fade_in;
  };
  // The rows fit a fade of a third of the card, held to 15 frames: 30 frames give 10 and 6 give 2,
  // but 90 give 15 and not 30. A card of no time still gets one frame.
  const Row rows[] = {{3.0f, 90, 15}, {0.2f, 6, 2}, {0.0f, 1, 1}, {1.0f, 30, 10}};
  for (const Row& row : rows) {
    const CardTiming timing = card_timing(30, row.seconds);
    EXPECT_EQ(timing.frames, row.frames) << row.seconds;
    EXPECT_EQ(timing.fade_in, row.fade_in) << row.seconds;
  }
}

TEST(Cards, CaptionMetricsFollowTheVideoHeight) {
  const CaptionMetrics hd = caption_metrics(1280, 720);
  EXPECT_EQ(hd.font_size, 23);
  EXPECT_EQ(hd.pad_x, 20);
  EXPECT_EQ(hd.pad_y, 12);
  EXPECT_EQ(hd.line_height, 30);
  EXPECT_EQ(hd.radius, 9);
  EXPECT_FLOAT_EQ(hd.outline, 4.0f / 3.0f);
  EXPECT_EQ(hd.max_box_width, 1272);
  EXPECT_EQ(caption_metrics(400, 365).font_size, 12);
  const CaptionDocument document = caption_document("Hello there", 1280, 720);
  // The outline of 4/3 is a float whose shortest exact text is 1.3333334, so this pins the number
  // printing along with the corner radius of 9.
  EXPECT_NE(document.svg.find(R"(rx="9" fill="#0b0b10" fill-opacity="0.86" stroke="#f0347a" stroke-opacity="0.55" stroke-width="1.3333334")"),
            std::string::npos)
      << document.svg;
  EXPECT_EQ(document.height, 2u * 12 + 30);
  const CaptionDocument long_one = caption_document(std::string(400, 'w'), 1280, 720);
  EXPECT_EQ(long_one.width, 1272u);  // one word too wide to wrap
}

TEST(Cards, TextIsEscapedAndWrapped) {
  EXPECT_EQ(xml_escape(R"(a & b < c > "d" 'e')"), R"(a &amp; b &lt; c &gt; &quot;d&quot; 'e')");
  EXPECT_EQ(measure_text_width("  ", 30, false), 0.0f);
  const float narrow = measure_text_width("iiii", 30, false);
  const float wide = measure_text_width("WWWW", 30, false);
  EXPECT_GT(wide, 2 * narrow);
  EXPECT_GT(measure_text_width("Bold", 30, true), measure_text_width("Bold", 30, false));
  const std::vector<std::string> lines = wrap_text_lines("one two three four five six", 30, false, 150);
  ASSERT_GE(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_LE(measure_text_width(line, 30, false), 150) << line;
  EXPECT_EQ(wrap_text_lines(" \n ", 30, false, 100).size(), 0u);
  // A word wider than the limit stays whole on its own line and is not cut.
  EXPECT_EQ(wrap_text_lines("Supercalifragilistic", 30, false, 10), (std::vector<std::string>{"Supercalifragilistic"}));
  const std::string card = title_card_document("A & B", "", true, 1280, 720);
  EXPECT_NE(card.find(">A &amp; B</text>"), std::string::npos);
  EXPECT_EQ(card.find("<rect x="), std::string::npos);  // no subtitle: no accent bar
  EXPECT_NE(title_card_document("A", "b", false, 1280, 720).find(R"(fill="#c8155a")"), std::string::npos);
}

TEST(Cards, TitleCardAtTheStartFadesInFromBlack) {
  Recording recording = discard_recording(record_test::window_like_picture(320, 180));
  ASSERT_TRUE(draw_title_card(recording, "Projectile motion", "Lesson one", 3.0f, std::string_view("Start")).ok());
  EXPECT_EQ(recording.frames_written, 90u);
  // There are 15 and not 16, so the last fade-in frame already equals the still card that fills
  // the other 75.
  EXPECT_EQ(recording.distinct_frames, 15u);  // fade-in, then one still card
  ASSERT_EQ(recording.chapters.size(), 1u);
  EXPECT_EQ(recording.chapters[0].frame, 0u);
  ASSERT_TRUE(recording.fade);
  EXPECT_EQ(recording.fade->start, 90u);
  // After the card, its picture fades out over the window for round(0.5 * fps) frames.
  ASSERT_TRUE(hold_seconds(recording, 1.0f).ok());
  // The fade takes 15 frames and the hold writes 30, so it is over and the last frame matches a
  // fresh composition.
  EXPECT_FALSE(recording.fade);
  EXPECT_EQ(recording.last_frame->rgba, compose_frame(recording));
}

TEST(Cards, CaptionsWaitForEachOther) {
  Recording recording = discard_recording(record_test::window_like_picture(640, 360));
  ASSERT_TRUE(draw_caption_svg(recording, "  First caption ", 1.0f).ok());
  // Drawing a caption only sets it; its 30 frames are still owed.
  EXPECT_EQ(recording.frames_written, 0u);
  ASSERT_TRUE(draw_caption_svg(recording, "Second", 0.5f).ok());
  EXPECT_EQ(recording.frames_written, 30u);
  // A blank caption waits out the 15 frames of the second, 30 + 15 = 45, then leaves none showing
  // and adds no text to the list.
  ASSERT_TRUE(draw_caption_svg(recording, "   ", 2.0f).ok());
  EXPECT_EQ(recording.frames_written, 45u);
  EXPECT_FALSE(recording.caption);
  ASSERT_EQ(recording.caption_texts.size(), 2u);
  EXPECT_EQ(recording.caption_texts[0].text, "First caption");
  EXPECT_EQ(recording.caption_texts[1].start, 30u);
  EXPECT_EQ(recording.caption_texts[1].end, 45u);
}

// Writes a card frame and a caption frame as PNG files in the build folder, to be looked at.
TEST(Cards, FramesWithCardAndCaptionLookFinished) {
  for (bool dark : {true, false}) {
    Recording recording = discard_recording(record_test::window_like_picture(1280, 720), dark);
    ASSERT_TRUE(hold_seconds(recording, 0.1f).ok());
    ASSERT_TRUE(draw_title_card(recording, "Energy & collisions: what is kept when two carts meet",
                                "Momentum, kinetic energy and the \"coefficient of restitution\"", 1.0f, std::nullopt)
                    .ok());
    // Taken now, because the frames written below replace the last one.
    FrameImage card{1280, 720, recording.last_frame->rgba};
    recording.pointer = FractionPoint{0.5f, 0.8f};
    // The target lies low in the window, where the caption would sit, so the box moves to its
    // raised place.
    recording.pointer_target = FractionRect{0.45f, 0.85f, 0.1f, 0.05f};
    ASSERT_TRUE(draw_caption_svg(recording, "A 3 kg cart at 4 m/s meets a 1 kg cart at rest; both move on at 3 m/s.", 2.0f).ok());
    recording.highlight = HighlightRing{FractionRect{0.3f, 0.3f, 0.2f, 0.1f}, recording.frames_written, recording.frames_written + 60};
    recording.click = ClickRing{FractionPoint{0.4f, 0.35f}, recording.frames_written + 24};
    ASSERT_TRUE(hold_seconds(recording, 1.0f).ok());
    FrameImage caption{1280, 720, recording.last_frame->rgba};
    const std::string theme = dark ? "dark" : "light";
    ASSERT_TRUE(write_png_file(std::string(CORVEL_BINARY_DIR) + "/media-card-" + theme + ".png", card).ok());
    ASSERT_TRUE(write_png_file(std::string(CORVEL_BINARY_DIR) + "/media-caption-" + theme + ".png", caption).ok());
    // The card covers the window with its background; the caption box sits in the raised place.
    EXPECT_EQ(pixel(card.rgba, 1280, 5, 5)[0], dark ? 0x0b : 0xf6);
    // 0.06 * 720 is 43.2, cut to 43, plus 4 puts the probe at row 47 in the middle column. The box
    // is slightly see-through, hence a bound and not an exact colour.
    const std::uint8_t* box = pixel(caption.rgba, 1280, 640, static_cast<std::uint32_t>(0.06 * 720) + 4);
    EXPECT_LT(box[0], 40);
  }
}

}}  // namespace
}  // namespace telmor
