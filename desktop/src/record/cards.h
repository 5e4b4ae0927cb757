// Title cards and captions: small SVG documents in the media fonts, drawn into premultiplied
// RGBA and laid into the video; and the text tools they share with thumbnails (measuring,
// wrapping, escaping).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/recording.h"
#include "velk/result.h"

namespace telmor {

velk::Result<std::monostate> draw_title_card(Recording& recording, std::string_view title, std::string_view subtitle,
                                             float seconds, std::optional<std::string_view> chapter);

// Replaces the caption on screen after letting the current one finish; an empty text only
// removes it.
velk::Result<std::monostate> draw_caption_svg(Recording& recording, std::string_view text, float seconds);

// The SVG at its own size into a width x height premultiplied RGBA image; none when it does not parse.
std::optional<Picture> render_svg_to_pixmap(std::string_view svg, std::uint32_t width, std::uint32_t height);

// The drawn width of one line in pixels, in the media fonts.
float measure_text_width(std::string_view text, float size, bool bold);

std::vector<std::string> wrap_text_lines(std::string_view text, float size, bool bold, float max_width);

std::string xml_escape(std::string_view text);

// Sizes of a caption on a video of that size.
struct CaptionMetrics {
  float font_size = 0, pad_x = 0, pad_y = 0, line_height = 0, radius = 0, outline = 0;
  float max_box_width = 0;  // the box is never wider
  float wrap_width = 0;     // lines are wrapped to this
};
CaptionMetrics caption_metrics(std::uint32_t video_width, std::uint32_t video_height);

// The caption's SVG document and its pixel size.
struct CaptionDocument {
  std::string svg;
  std::uint32_t width = 0, height = 0;
};
CaptionDocument caption_document(std::string_view text, std::uint32_t video_width, std::uint32_t video_height);

// The title card's SVG document at the video size.
std::string title_card_document(std::string_view title, std::string_view subtitle, bool dark, std::uint32_t width,
                                std::uint32_t height);

// Frames of a card and of its fade-in.
struct CardTiming {
  std::uint64_t frames = 0;
  std::uint64_t fade_in = 0;
};
CardTiming card_timing(std::uint32_t fps, float seconds);

}  // namespace telmor
