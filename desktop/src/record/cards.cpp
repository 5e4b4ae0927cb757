// Title cards and caption boxes as SVG in the media fonts, and the text tools behind them.
#include "record/cards.h"

#include <cairo.h>
#include <fmt/format.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "front/fonts.h"
#include "front/svg_document.h"
#include "record/compose.h"
#include "record/frames.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Goes both into the SVG's font-family attribute and into the Pango layout in measure_text_width.
// The two must name the same families, or lines would be wrapped and centred by widths that differ
// from the drawn ones.
constexpr std::string_view kFontFamily = "Liberation Sans, DejaVu Sans";

struct CardPalette {
  std::string_view background, title, subtitle, accent;
};
constexpr CardPalette kLightCard{"#f6f4ef", "#19171f", "#57545f", "#c8155a"};
constexpr CardPalette kDarkCard{"#0b0b10", "#eeedf3", "#a4a1ad", "#f0347a"};

// The caption box keeps its look in both themes.
constexpr std::string_view kCaptionFill = "#0b0b10";
constexpr std::string_view kCaptionFillOpacity = "0.86";
constexpr std::string_view kCaptionStroke = "#f0347a";
constexpr std::string_view kCaptionStrokeOpacity = "0.55";
constexpr std::string_view kCaptionText = "#ffffff";

// Multiples of the font size: how far one title or subtitle line advances, and how far the
// baseline lies below a line's top. For a 70 pixel title the baseline is 66.5 below the top and
// the next line starts 82.6 below it.
constexpr float kTitleLine = 1.18f, kSubtitleLine = 1.35f, kBaseline = 0.95f;

std::int64_t round_whole(float x) { return static_cast<std::int64_t>(std::round(x)); }

// Leaves the element open, so the caller must append the closing tag. The size written here is the
// one render_svg_to_pixmap reads back as the intrinsic size.
std::string svg_open(std::uint64_t width, std::uint64_t height) {
  return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}">)", width, height);
}

// Cairo's native premultiplied BGRA words, in place, to premultiplied RGBA bytes.
void to_rgba_order(std::vector<std::uint8_t>& pixels) {
  for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
    std::uint32_t word = 0;
    // Read as a whole word, alpha sits in the top byte and blue in the lowest whatever the
    // machine's byte order. 0x80402010 becomes the bytes 40 20 10 80. The word is complete before
    // the first write, which makes the in-place change possible.
    std::memcpy(&word, &pixels[at], 4);
    pixels[at] = static_cast<std::uint8_t>(word >> 16);
    pixels[at + 1] = static_cast<std::uint8_t>(word >> 8);
    pixels[at + 2] = static_cast<std::uint8_t>(word);
    pixels[at + 3] = static_cast<std::uint8_t>(word >> 24);
  }
}

}  // namespace

// Works byte by byte. UTF-8 sequences pass through unchanged, because their bytes are all above
// the ASCII range. Apostrophes are not replaced, so the result fits element text and double-quoted
// attributes, not single-quoted ones.
std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<Picture> render_svg_to_pixmap(std::string_view svg, std::uint32_t width, std::uint32_t height) {
  width = std::max<std::uint32_t>(width, 1);
  height = std::max<std::uint32_t>(height, 1);
  // Below this limit a row of four-byte pixels stays under 2^31 bytes.
  if (width >= (1u << 29) || height >= (1u << 29)) return std::nullopt;
  // Set before the document is opened. measure_text_width makes the same call, so measuring and
  // drawing work from the same fonts.
  use_fonts_on_this_thread(figure_fonts());
  const std::optional<SvgDocument> document = SvgDocument::open(svg);
  if (!document) return std::nullopt;
  // A document that states no size of its own is treated as being as large as the picture.
  const std::array<double, 2> size =
      document->intrinsic_size().value_or(std::array<double, 2>{static_cast<double>(width), static_cast<double>(height)});
  Picture picture;
  picture.width = width;
  picture.height = height;
  // Starts fully transparent, so whatever the SVG leaves unpainted lets the video show through
  // when blended. The cast comes first so that the product is not computed in 32 bits.
  picture.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  if (!document->draw(picture.rgba, width, height, 1.0, size)) return std::nullopt;
  to_rgba_order(picture.rgba);
  return picture;
}

// Trims the text, lays it out as one Pango paragraph and returns its logical width, that is the
// advance of the glyphs and not the extent of their ink. Blank text measures 0.
float measure_text_width(std::string_view text, float size, bool bold) {
  const std::string_view trimmed = velk::trim_unicode(text);
  if (trimmed.empty()) return 0.0f;
  use_fonts_on_this_thread(figure_fonts());
  PangoFontMap* map = pango_cairo_font_map_get_default();
  // Without a font map the width is estimated at 0.55 of the font size per code point: ten code
  // points at size 20 give 110.
  if (map == nullptr) return static_cast<float>(velk::code_point_count(trimmed)) * size * 0.55f;
  PangoContext* context = pango_font_map_create_context(map);
  // As the SVG renderer lays text out: unhinted metrics.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_from_string(std::string(kFontFamily).c_str());
  // An absolute size is in device units times PANGO_SCALE, so the size means pixels here, as it
  // does in the SVG, and not points that depend on a resolution.
  pango_font_description_set_absolute_size(font, static_cast<double>(size) * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  // The length is passed because a string_view need not end in a zero byte.
  pango_layout_set_text(layout, trimmed.data(), static_cast<int>(trimmed.size()));
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  // The layout holds its own copy of the description. The default font map belongs to Pango and is
  // therefore not released with the rest.
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
  return std::max(0.0f, static_cast<float>(logical.width) / PANGO_SCALE);
}

// Greedy wrapping: each line takes words until the next one would make it too wide. Runs of white
// space, line breaks included, count as one separator, so breaks in the input are not kept. Blank
// text gives no lines, and a word wider than max_width stays whole on its own line.
std::vector<std::string> wrap_text_lines(std::string_view text, float size, bool bold, float max_width) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = velk::next_code_point(text, pos);
    if (velk::is_unicode_space(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // collected.
      word.clear();
    } else {
      word.append(text.substr(start, pos - start));
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  std::vector<std::string> lines;
  if (words.empty()) return lines;
  std::string line = words.front();
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string candidate = line + " " + words[i];
    // The joined line is measured as a whole, since shaping and kerning can make it differ from
    // the sum of its words. A line exactly max_width wide still fits.
    if (measure_text_width(candidate, size, bold) > max_width) {
      lines.push_back(std::move(line));
      line = words[i];
    } else {
      line = std::move(candidate);
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

// Centres title, gap and subtitle vertically as one block. At 1080 high with one line each, the
// title takes 82.6 and the subtitle 48.6 plus a gap of 40, so the block is 171.2 high, starts at
// 454.4 and has its title baseline at 520.9.
std::string title_card_document(std::string_view title, std::string_view subtitle, bool dark, std::uint32_t width,
                                std::uint32_t height) {
  const CardPalette& palette = dark ? kDarkCard : kLightCard;
  const float W = static_cast<float>(width), H = static_cast<float>(height), s = H / 1080.0f;
  // Font sizes are whole pixels scaled from a height of 1080. At 720 the title is 46.67 rounded to
  // 47 and the subtitle 24.
  const float T = static_cast<float>(round_whole(70 * s)), S = static_cast<float>(round_whole(36 * s)), G = 40 * s;
  const std::vector<std::string> title_lines = wrap_text_lines(title, T, true, 0.8f * W);
  const std::vector<std::string> subtitle_lines = wrap_text_lines(subtitle, S, false, 0.8f * W);
  float block = static_cast<float>(title_lines.size()) * T * kTitleLine;
  if (!subtitle_lines.empty()) block += static_cast<float>(subtitle_lines.size()) * S * kSubtitleLine + G;
  float c = (H - block) / 2;
  std::string svg = svg_open(width, height);
  svg += fmt::format(R"(<rect width="{}" height="{}" fill="{}"/>)", width, height, palette.background);
  for (const std::string& line : title_lines) {
    const float x = (W - measure_text_width(line, T, true)) / 2, y = c + kBaseline * T;
    svg += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" font-family="{}" font-size="{}" font-weight="700" fill="{}">{}</text>)",
                       x, y, kFontFamily, T, palette.title, xml_escape(line));
    c += kTitleLine * T;
  }
  if (!subtitle_lines.empty()) {
    // The accent bar lies inside the gap: at scale 1 it covers 14 to 20 of the 40 pixels. Without
    // a subtitle neither gap nor bar exists.
    svg += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" rx="{:.1f}" fill="{}"/>)",
                       (W - 120 * s) / 2, c + 0.35f * G, 120 * s, 6 * s, 3 * s, palette.accent);
    float line_top = c + G;
    for (const std::string& line : subtitle_lines) {
      const float x = (W - measure_text_width(line, S, false)) / 2, y = line_top + kBaseline * S;
      svg += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" font-family="{}" font-size="{}" fill="{}">{}</text>)", x, y,
                         kFontFamily, S, palette.subtitle, xml_escape(line));
      line_top += kSubtitleLine * S;
    }
  }
  svg += "</svg>";
  return svg;
}

// Both counts are at least 1, so the fade can be used as a divisor. The fade takes half a second
// but at most a third of the card: 90 frames with 15 to the half second fade for 15, while a card
// of 2 frames gets 2 / 3 = 0, raised to 1.
CardTiming card_timing(std::uint32_t fps, float seconds) {
  const std::uint64_t n = std::max<std::uint64_t>(1, frames_for_seconds(fps, seconds));
  const std::uint64_t fade = std::max<std::uint64_t>(1, std::min(n / 3, frames_for_seconds(fps, 0.5f)));
  return {n, fade};
}

velk::Result<std::monostate> draw_title_card(Recording& recording, std::string_view title, std::string_view subtitle,
                                             float seconds, std::optional<std::string_view> chapter) {
  // An empty caption lets the current one run to its end and removes it, so it does not reappear
  // after the card.
  VELK_TRY_VOID(draw_caption_svg(recording, "", 0.0f));
  // Narration that starts on this very frame belongs to the card and runs along with it. Otherwise
  // earlier narration is waited out first.
  const bool narration_starts_here =
      !recording.narration_texts.empty() && recording.narration_texts.back().start == recording.frames_written;
  if (!narration_starts_here) VELK_TRY_VOID(write_frames_until(recording, recording.narration_busy_until));
  if (chapter && !chapter->empty()) add_chapter(recording, *chapter);
  recording.fade.reset();

  const std::string svg = title_card_document(title, subtitle, recording.dark, recording.width, recording.height);
  std::optional<Picture> card = render_svg_to_pixmap(svg, recording.width, recording.height);
  if (!card) return velk::fail("the title card could not be drawn");
  const std::uint64_t card_hash = frame_hash(card->rgba);
  const CardTiming timing = card_timing(recording.fps, seconds);
  // Taken once before the loop, because frames_written no longer equals 0 after the first frame
  // and the rest of the fade must keep the same black background.
  const bool black_start = recording.frames_written == 0;
  recording.highlight.reset();
  recording.click.reset();
  for (std::uint64_t i = 0; i < timing.frames; ++i) {
    // Starts above zero and reaches 1 on the last fade frame: with 15 frames the first has 1/15.
    // Later frames share one key and repeat the last frame.
    const float a = i < timing.fade_in ? static_cast<float>(i + 1) / static_cast<float>(timing.fade_in) : 1.0f;
    std::string key = fmt::format("title:{}:{}:{}", card_hash, static_cast<std::int64_t>(a * 1000), black_start);
    if (recording.last_frame && recording.last_frame->key == key) {
      VELK_TRY_VOID(emit_last_frame_again(recording));
      continue;
    }
    std::vector<std::uint8_t> frame;
    if (black_start) {
      frame.assign(static_cast<std::size_t>(recording.width) * recording.height * 4, 0);
      for (std::size_t at = 3; at < frame.size(); at += 4) frame[at] = 255;
    } else {
      // Gives the picture seen through the view without pointer, ring or caption. It is built anew
      // for each frame because emit_frame takes the buffer.
      frame = compose_frame(recording);
    }
    blend_image(frame, recording.width, recording.height, *card, 0, 0, a);
    VELK_TRY_VOID(emit_frame(recording, std::move(frame), std::move(key)));
  }
  // Set after the last card frame, so that the following write_video_frame calls fade the card
  // out. The picture is moved, so the loop must be done with it.
  recording.fade = FadePicture{std::move(*card), recording.frames_written};
  return std::monostate{};
}

// Scales from a height of 1080. At 1920 x 1080 the font is 34, the line height 44 (from 44.2), the
// widest box 1912 and the wrap width 1497.6 - 60 = 1437.6. At a height of 360 the font would be 11
// and is raised to 12.
CaptionMetrics caption_metrics(std::uint32_t video_width, std::uint32_t video_height) {
  const float s = static_cast<float>(video_height) / 1080.0f;
  CaptionMetrics m;
  m.font_size = std::max(static_cast<float>(round_whole(34 * s)), 12.0f);
  m.pad_x = static_cast<float>(round_whole(30 * s));
  m.pad_y = static_cast<float>(round_whole(18 * s));
  m.line_height = static_cast<float>(round_whole(1.3f * m.font_size));
  m.radius = static_cast<float>(round_whole(14 * s));
  m.outline = std::max(2 * s, 1.0f);
  m.max_box_width = static_cast<float>(video_width) - 8;
  m.wrap_width = 0.78f * static_cast<float>(video_width) - 2 * m.pad_x;
  return m;
}

CaptionDocument caption_document(std::string_view text, std::uint32_t video_width, std::uint32_t video_height) {
  const CaptionMetrics m = caption_metrics(video_width, video_height);
  const std::vector<std::string> lines = wrap_text_lines(text, m.font_size, false, m.wrap_width);
  std::vector<float> widths;
  float widest = 0;
  for (const std::string& line : lines) {
    widths.push_back(measure_text_width(line, m.font_size, false));
    widest = std::max(widest, widths.back());
  }
  // A video narrower than 8 pixels makes max_box_width negative. The lower bound of 0 matters
  // because converting a negative float to unsigned is undefined.
  const float bw = std::max(0.0f, std::min(std::ceil(widest + 2 * m.pad_x), m.max_box_width));
  const float bh = std::ceil(2 * m.pad_y + static_cast<float>(lines.size()) * m.line_height);
  CaptionDocument document;
  document.width = static_cast<std::uint32_t>(bw);
  document.height = static_cast<std::uint32_t>(bh);
  std::string& svg = document.svg;
  svg = svg_open(document.width, document.height);
  svg += fmt::format(
      R"(<rect x="0" y="0" width="{}" height="{}" rx="{}" fill="{}" fill-opacity="{}" stroke="{}" stroke-opacity="{}" stroke-width="{}"/>)",
      document.width, document.height, m.radius, kCaptionFill, kCaptionFillOpacity, kCaptionStroke,
      kCaptionStrokeOpacity, m.outline);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines are centred but start no further left than half the padding, so a line too wide for
    // the box runs over on the right and keeps its beginning visible.
    const float x = std::max((bw - widths[i]) / 2, m.pad_x / 2);
    const float y = 0.98f * m.font_size + static_cast<float>(i) * m.line_height + m.pad_y;
    svg += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" font-family="{}" font-size="{}" fill="{}">{}</text>)", x, y,
                       kFontFamily, m.font_size, kCaptionText, xml_escape(lines[i]));
  }
  svg += "</svg>";
  return document;
}

// Writes frames only to finish the previous caption. The new one is merely stored, and later
// write_video_frame calls show it.
velk::Result<std::monostate> draw_caption_svg(Recording& recording, std::string_view text, float seconds) {
  if (recording.caption) {
    VELK_TRY_VOID(write_frames_until(recording, recording.caption->end));
    recording.caption.reset();
  }
  const std::string_view trimmed = velk::trim_unicode(text);
  if (trimmed.empty()) return std::monostate{};
  const CaptionDocument document = caption_document(trimmed, recording.width, recording.height);
  std::optional<Picture> image = render_svg_to_pixmap(document.svg, document.width, document.height);
  if (!image) return velk::fail("the caption could not be drawn");
  const float W = static_cast<float>(recording.width), H = static_cast<float>(recording.height);
  CaptionBox box;
  box.x = round_whole((W - static_cast<float>(document.width)) / 2);
  // Leaves 5 percent of the height below the box: at 1080 with a box 80 high the top is 946. The
  // raised position is 65.
  box.lowered_y = std::max<std::int64_t>(round_whole(H - static_cast<float>(document.height) - 0.05f * H), 0);
  box.raised_y = round_whole(0.06f * H);
  box.start = recording.frames_written;
  box.end = std::max(box.start + frames_for_seconds(recording.fps, seconds), box.start + 1);
  // A caption that would cover the pointer's target starts raised at once instead of sliding up
  // from below.
  box.raise = target_under_caption(recording, box.x, box.lowered_y, document.width, document.height) ? 1.0f : 0.0f;
  box.image = std::move(*image);
  // Must come before the box is moved into the recording, as it reads the box's start and end.
  recording.caption_texts.push_back(CaptionText{box.start, box.end, std::string(trimmed)});
  recording.caption = std::move(box);
  return std::monostate{};
}

}  // namespace telmor
