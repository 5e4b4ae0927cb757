// Drawing figures: the engine's figure list read into ResultFigures, and SVG drawn into
// straight-alpha RGBA with librsvg on cairo, over the private font sets.
#include "front/figure_image.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "front/fonts.h"
#include "front/svg_document.h"
#include "velk/figures.h"
#include "velk/json.h"
#include "velk/model.h"

namespace telmor {
namespace {

// ceil(size * scale) in single precision, as a pixel count from 1 to 4096.
std::uint32_t pixel_extent(float size, float scale) {
  const float wanted = std::ceil(size * scale);
  std::uint32_t pixels = 0;
  if (!(wanted > 0.0f)) {
    pixels = 0;  // negative or not a number
  } else if (wanted >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) {
    pixels = std::numeric_limits<std::uint32_t>::max();
  } else {
    pixels = static_cast<std::uint32_t>(wanted);
  }
  if (pixels > kFigurePixelLimit) pixels = kFigurePixelLimit;
  return pixels == 0 ? 1 : pixels;
}

// Cairo's premultiplied native-endian ARGB words, in place, to straight RGBA bytes.
void to_straight_rgba(std::vector<std::uint8_t>& pixels) {
  for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, &pixels[at], 4);
    const std::uint32_t a = word >> 24;
    std::uint32_t rgb[3] = {(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF};
    if (a != 255) {
      for (std::uint32_t& c : rgb) {
        c = a == 0 ? 0 : (c * 255 + a / 2) / a;
        if (c > 255) c = 255;
      }
    }
    pixels[at] = static_cast<std::uint8_t>(rgb[0]);
    pixels[at + 1] = static_cast<std::uint8_t>(rgb[1]);
    pixels[at + 2] = static_cast<std::uint8_t>(rgb[2]);
    pixels[at + 3] = static_cast<std::uint8_t>(a);
  }
}

}  // namespace

std::optional<FigureImage> draw_svg(std::string_view svg, float scale, const FigureFontSet& fonts) {
  if (svg.empty()) return std::nullopt;
  use_fonts_on_this_thread(fonts);
  const std::optional<SvgDocument> document = SvgDocument::open(svg);
  if (!document) return std::nullopt;
  const std::array<double, 2> size = document->own_size();
  FigureImage image;
  image.svg_size = {static_cast<float>(size[0]), static_cast<float>(size[1])};
  image.width = pixel_extent(image.svg_size[0], scale);
  image.height = pixel_extent(image.svg_size[1], scale);
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  // A scale that draws nothing, or a failed drawing, leaves the image transparent.
  if (std::isfinite(scale) && scale > 0.0f) {
    document->draw(image.pixels, image.width, image.height, scale, {image.svg_size[0], image.svg_size[1]});
  }
  to_straight_rgba(image.pixels);
  return image;
}

std::optional<FigureImage> render_figure_image(std::string_view svg, bool dark, float scale) {
  if (svg.empty()) return std::nullopt;
  return draw_svg(prepare_figure_svg(svg, dark), scale, figure_mono_fonts());
}

std::vector<ResultFigure> figures_from_list_text(std::string_view list, bool dark, float scale) {
  std::vector<ResultFigure> figures;
  const velk::Result<velk::Json> parsed = velk::parse_json(list);
  if (!parsed || !parsed->is_array()) return figures;
  for (const velk::Json& element : parsed->as_array()) {
    ResultFigure figure;
    figure.svg = element["svg"].string_or();
    figure.slug = element["slug"].string_or();
    figure.title = element["title"].string_or();
    figure.caption = element["caption"].string_or();
    if (std::optional<FigureImage> image = render_figure_image(figure.svg, dark, scale)) {
      figure.image = std::make_shared<const FigureImage>(std::move(*image));
    }
    figures.push_back(std::move(figure));
  }
  return figures;
}

std::string engine_figures(const velk::Model& model, std::string_view request) {
  // Starts from the reference solve that solve_request_text left on this thread.
  return velk::figures_for(model, request);
}

std::vector<ResultFigure> result_figures(ModelAccessor model, std::string_view request, bool dark, float scale) {
  return figures_from_list_text(engine_figures(model(), request), dark, scale);
}

}  // namespace telmor
