// An SVG text opened by librsvg, and drawn by it on cairo into a pixel buffer. The librsvg and
// cairo headers stay in the .cpp file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace telmor {

class SvgDocument {
 public:
  // The document read at 96 dpi; none when librsvg cannot read it.
  static std::optional<SvgDocument> open(std::string_view svg);

  SvgDocument(SvgDocument&& other) noexcept;
  SvgDocument& operator=(SvgDocument&& other) noexcept;
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;
  ~SvgDocument();

  // The width and height in pixels, when the document states them in absolute units.
  std::optional<std::array<double, 2>> intrinsic_size() const;
  // The document's own size in SVG units: its width and height, else its viewBox, else 100 by 100.
  std::array<double, 2> own_size() const;

  // Draws into `pixels` (width x height of cairo's premultiplied native-endian ARGB words), scaled
  // by `scale` from the top left with the document fitted to `viewport`; what falls outside is cut
  // off. False when the buffer's rows are not 4 x width bytes or librsvg reports a failure.
  bool draw(std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height, double scale,
            std::array<double, 2> viewport) const;

 private:
  explicit SvgDocument(void* handle) : handle_(handle) {}
  void* handle_ = nullptr;  // the RsvgHandle
};

}  // namespace telmor
