// Figures for the window: the engine's SVG figures kept with their texts, and each drawn into
// straight-alpha RGBA pixels. Before drawing, coordinates far outside the figure are clamped or
// clipped in the SVG text (so that no huge or endless geometry reaches the renderer) and, for
// the dark theme, three greys of the figure style are lightened.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {
struct Model;
}

namespace telmor {

struct FigureFontSet;

inline constexpr std::uint32_t kFigurePixelLimit = 4096;

struct FigureImage {
  std::vector<std::uint8_t> pixels;  // width x height RGBA, rows from the top, straight alpha
  std::array<float, 2> svg_size{};   // the document's own width and height
  std::uint32_t width = 0;           // 1 to 4096
  std::uint32_t height = 0;          // 1 to 4096
};

struct ResultFigure {
  std::string slug;
  std::string title;
  std::string caption;
  std::string svg;  // as the engine wrote it
  std::shared_ptr<const FigureImage> image;  // none when the SVG cannot be drawn
  std::array<float, 2> size{520.0f, 340.0f};  // the document's own size, known before any drawing
};

using ModelAccessor = const velk::Model& (*)();

// The figures of the computation that was just solved from `request` on this thread.
std::vector<ResultFigure> result_figures(ModelAccessor model, std::string_view request, bool dark, float scale);
// The figures of the engine's JSON list text.
std::vector<ResultFigure> figures_from_list_text(std::string_view list, bool dark, float scale);
// The same figures with their texts and sizes only: the window draws each at the size it shows.
std::vector<ResultFigure> listed_figures(ModelAccessor model, std::string_view request);
std::vector<ResultFigure> listed_figures_from_text(std::string_view list);
// The engine's figure list for a solved request, as JSON text.
std::string engine_figures(const velk::Model& model, std::string_view request);

// The figure drawn at `scale` pixels per SVG unit; none for an empty or undrawable SVG.
std::optional<FigureImage> render_figure_image(std::string_view svg, bool dark, float scale);

// The document's width and height in SVG units as drawing would take them: read from the root
// element's plain numbers when it has them, else from the parsed document.
std::array<float, 2> figure_document_size(std::string_view svg);

// Pixel buffers of drawn figures are kept for the next drawing instead of being freed: a
// buffer taken is cleared to transparent and sized; one given back may be taken again.
std::vector<std::uint8_t> take_pixel_buffer(std::size_t bytes);
void give_back_pixel_buffer(std::vector<std::uint8_t> pixels);
// The image shared with a deleter that gives its pixels back.
std::shared_ptr<const FigureImage> share_recycled(FigureImage image);

// Any SVG drawn with a font set, the text unchanged: media cards use the media set.
std::optional<FigureImage> draw_svg(std::string_view svg, float scale, const FigureFontSet& fonts);

// The SVG text as it is drawn: geometric attributes clamped or clipped, and, when dark, the
// style's greys lightened.
std::string prepare_figure_svg(std::string_view svg, bool dark);
// Every number of an attribute value beyond +-100000 clamped to it ("0" for an endless one).
std::string clamp_numbers(std::string_view value);
// A path of M and L commands with a coordinate beyond 3000 clipped to the box around the
// figure; any other path clamped number by number.
std::string clip_path(std::string_view d);
// Two decimals at most, trailing zeros and point dropped: "1", "2.5", "0", "-0".
std::string format_number(double x);

}  // namespace telmor
