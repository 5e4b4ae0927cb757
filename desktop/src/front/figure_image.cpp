// Drawing figures: the engine's figure list read into ResultFigures, and SVG drawn into
// straight-alpha RGBA with librsvg on cairo, over the private font sets.
#include "front/figure_image.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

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

// A plain number of an attribute of the root element, such as width="520"; none for anything
// else (units, percentages), which the parsed document then settles.
std::optional<float> root_attribute_number(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + key.size();
  const std::size_t end = tag.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view text = tag.substr(start, end - start);
  if (text.size() > 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
  double value = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
  // Sizes beyond the clamp of the geometric attributes are left to the parsed document.
  if (!(value > 0.0) || value > 100000.0) return std::nullopt;
  return static_cast<float>(value);
}

// Kept for the next drawings; a few are enough for the figures of one answer.
constexpr std::size_t kKeptPixelBuffers = 8;
std::mutex pixel_buffers_mutex;
std::vector<std::vector<std::uint8_t>>& kept_pixel_buffers() {
  static auto* const buffers = new std::vector<std::vector<std::uint8_t>>();  // outlives every worker
  return *buffers;
}

}  // namespace

std::vector<std::uint8_t> take_pixel_buffer(std::size_t bytes) {
  std::vector<std::uint8_t> pixels;
  {
    std::lock_guard<std::mutex> lock(pixel_buffers_mutex);
    auto& kept = kept_pixel_buffers();
    // One that holds it without growing, else any (it grows once).
    auto best = std::find_if(kept.begin(), kept.end(), [&](const auto& kept_one) { return kept_one.capacity() >= bytes; });
    if (best == kept.end() && !kept.empty()) best = kept.end() - 1;
    if (best != kept.end()) {
      pixels = std::move(*best);
      kept.erase(best);
    }
  }
  pixels.assign(bytes, 0);
  return pixels;
}

void give_back_pixel_buffer(std::vector<std::uint8_t> pixels) {
  if (pixels.capacity() == 0) return;
  std::lock_guard<std::mutex> lock(pixel_buffers_mutex);
  auto& kept = kept_pixel_buffers();
  if (kept.size() < kKeptPixelBuffers) kept.push_back(std::move(pixels));
}

std::shared_ptr<const FigureImage> share_recycled(FigureImage image) {
  return std::shared_ptr<FigureImage>(new FigureImage(std::move(image)), [](FigureImage* shared) {
    give_back_pixel_buffer(std::move(shared->pixels));
    delete shared;
  });
}

std::array<float, 2> figure_document_size(std::string_view svg) {
  const std::size_t open = svg.find("<svg");
  if (open != std::string_view::npos) {
    const std::size_t close = svg.find('>', open);
    const std::string_view tag = svg.substr(open, close == std::string_view::npos ? svg.size() - open : close - open);
    const std::optional<float> width = root_attribute_number(tag, "width");
    const std::optional<float> height = root_attribute_number(tag, "height");
    if (width && height) return {*width, *height};
  }
  const std::optional<SvgDocument> document = SvgDocument::open(prepare_figure_svg(svg, false));
  if (!document) return {520.0f, 340.0f};
  const std::array<double, 2> size = document->own_size();
  return {static_cast<float>(size[0]), static_cast<float>(size[1])};
}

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
  image.pixels = take_pixel_buffer(static_cast<std::size_t>(image.width) * image.height * 4);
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

namespace {

// A figure of the engine's list with its texts, not yet drawn.
ResultFigure listed_figure(const velk::Json& element) {
  ResultFigure figure;
  figure.svg = element["svg"].string_or();
  figure.slug = element["slug"].string_or();
  figure.title = element["title"].string_or();
  figure.caption = element["caption"].string_or();
  return figure;
}

}  // namespace

std::vector<ResultFigure> figures_from_list_text(std::string_view list, bool dark, float scale) {
  std::vector<ResultFigure> figures;
  const velk::Result<velk::Json> parsed = velk::parse_json(list);
  if (!parsed || !parsed->is_array()) return figures;
  for (const velk::Json& element : parsed->as_array()) {
    ResultFigure figure = listed_figure(element);
    if (std::optional<FigureImage> image = render_figure_image(figure.svg, dark, scale)) {
      figure.size = image->svg_size;
      figure.image = std::make_shared<const FigureImage>(std::move(*image));
    } else if (!figure.svg.empty()) {
      figure.size = figure_document_size(figure.svg);
    }
    figures.push_back(std::move(figure));
  }
  return figures;
}

std::vector<ResultFigure> listed_figures_from_text(std::string_view list) {
  std::vector<ResultFigure> figures;
  const velk::Result<velk::Json> parsed = velk::parse_json(list);
  if (!parsed || !parsed->is_array()) return figures;
  for (const velk::Json& element : parsed->as_array()) {
    ResultFigure figure = listed_figure(element);
    if (!figure.svg.empty()) figure.size = figure_document_size(figure.svg);
    figures.push_back(std::move(figure));
  }
  return figures;
}

std::vector<ResultFigure> listed_figures(ModelAccessor model, std::string_view request) {
  return listed_figures_from_text(engine_figures(model(), request));
}

std::string engine_figures(const velk::Model& model, std::string_view request) {
  // Starts from the reference solve that solve_request_text left on this thread.
  return velk::figures_for(model, request);
}

std::vector<ResultFigure> result_figures(ModelAccessor model, std::string_view request, bool dark, float scale) {
  return figures_from_list_text(engine_figures(model(), request), dark, scale);
}

}  // namespace telmor
