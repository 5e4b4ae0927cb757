// Region texts: a region name or "x,y,w,h" in pixels on the first line, resolved against a few
// named regions on a picture whose size the second line gives ("W H"), then cut out of it.
#include <cstdlib>

#include "automation/targets.h"
#include "fuzz_target.h"

CORVEL_FUZZ_TARGET(regions) {
  auto [region, rest] = corvel_fuzz::split_line(data);
  auto [size, scale] = corvel_fuzz::split_line(rest);
  const std::string size_text(size);
  char* end = nullptr;
  const unsigned long width = std::strtoul(size_text.c_str(), &end, 10) % 257;
  const unsigned long height = std::strtoul(end, nullptr, 10) % 257;
  telmor::RegionMap regions;
  regions["answer"] = telmor::Rect{10.0f, 20.0f, 110.0f, 90.0f};
  regions["input:V"] = telmor::Rect{-50.0f, -5.0f, 300.0f, 400.0f};
  regions["figure_tab:2"] = telmor::Rect{1e30f, 0.0f, 2e30f, 1.0f};
  const float pixels_per_point = scale.empty() ? 1.5f : static_cast<float>(std::strtod(std::string(scale).c_str(), nullptr));
  velk::Result<telmor::PixelRect> rect = telmor::resolve_region(region, regions, pixels_per_point,
                                                                static_cast<std::uint32_t>(width),
                                                                static_cast<std::uint32_t>(height));
  if (!rect) return;
  telmor::FrameImage picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.rgba.assign(static_cast<std::size_t>(width * height * 4), 0x7f);
  (void)telmor::crop_picture(picture, *rect);
}
