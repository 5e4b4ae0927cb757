// SVG documents through librsvg on cairo.
#include "front/svg_document.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <utility>

namespace telmor {
namespace {

RsvgHandle* rsvg(void* handle) { return static_cast<RsvgHandle*>(handle); }

}  // namespace

// The handle's one reference passes to the returned document, whose destructor releases it.
std::optional<SvgDocument> SvgDocument::open(std::string_view svg) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), static_cast<gsize>(svg.size()), &error);
  if (handle == nullptr) {
    g_clear_error(&error);
    return std::nullopt;
  }
  // Set before any size query or drawing, because physical units convert through it: 1in becomes
  // 96 pixels.
  rsvg_handle_set_dpi(handle, 96.0);
  return SvgDocument(handle);
}

// The source is left null, so the reference is released only once.
SvgDocument::SvgDocument(SvgDocument&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

SvgDocument& SvgDocument::operator=(SvgDocument&& other) noexcept {
  // The old handle moves into the source and is released when that is destroyed; assigning to
  // itself changes nothing.
  std::swap(handle_, other.handle_);
  return *this;
}

SvgDocument::~SvgDocument() {
  if (handle_ != nullptr) g_object_unref(rsvg(handle_));
}

std::optional<std::array<double, 2>> SvgDocument::intrinsic_size() const {
  gdouble width = 0.0, height = 0.0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(rsvg(handle_), &width, &height)) return std::nullopt;
  return std::array<double, 2>{width, height};
}

std::array<double, 2> SvgDocument::own_size() const {
  if (const std::optional<std::array<double, 2>> size = intrinsic_size()) return *size;
  gboolean has_width = FALSE, has_height = FALSE, has_view_box = FALSE;
  RsvgLength width_length{}, height_length{};
  RsvgRectangle view_box{};
  rsvg_handle_get_intrinsic_dimensions(rsvg(handle_), &has_width, &width_length, &has_height, &height_length,
                                       &has_view_box, &view_box);
  // A document with viewBox "0 0 40 20" and no usable width and height gives 40 by 20.
  if (has_view_box) return {view_box.width, view_box.height};
  return {100.0, 100.0};
}

bool SvgDocument::draw(std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height, double scale,
                       std::array<double, 2> viewport) const {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, static_cast<int>(width));
  // Rows must be packed without padding: width 100 needs a stride of 400. The vector must already
  // hold height such rows, as cairo draws straight into its memory.
  if (stride != static_cast<int>(width) * 4) return false;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32,
                                                                 static_cast<int>(width), static_cast<int>(height), stride);
  cairo_t* cr = cairo_create(surface);
  // The viewport is given in units before scaling: 40 by 20 at scale 2 covers 80 by 40 pixels.
  cairo_scale(cr, scale, scale);
  const RsvgRectangle box{0.0, 0.0, viewport[0], viewport[1]};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(rsvg(handle_), cr, &box, &error);
  g_clear_error(&error);
  cairo_destroy(cr);
  // Pending drawing must reach the pixels before the caller reads them. Destroying the surface
  // leaves the buffer alone, since the vector owns it.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return drawn;
}

}  // namespace telmor
