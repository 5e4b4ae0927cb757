// PNG files of drawn frames.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "velk/result.h"
#include "platform/window.h"

namespace telmor {

// The image as an 8-bit RGBA PNG; the failure is the reason alone (the system's, for the file).
velk::Result<std::monostate> write_png_file(const std::string& path, const FrameImage& image);

// A PNG file as 8-bit RGBA, whatever its own colour type.
velk::Result<FrameImage> read_png_file(const std::string& path);

}  // namespace telmor
