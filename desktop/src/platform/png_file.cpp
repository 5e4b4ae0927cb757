/*
 * Encodes frames to PNG with stb_image_write and decodes pictures with stb_image, both as four
 * bytes a pixel in rows without padding.
 */
#include "platform/png_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/whole_file.h"

namespace telmor {

velk::Result<std::monostate> write_png_file(const std::string& path, const FrameImage& image) {
  const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  // A 2 by 3 image must hold exactly 24 bytes. The signs are tested as well, because -2 by -3
  // would wrap to the same 24.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    return velk::fail("the frame is empty");
  }
  // Encoded in memory first, so that the file's failure can name its reason.
  std::string encoded;
  auto collect = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  // The last argument is the distance between rows in bytes; the encoder hands its output to
  // `collect`, which appends it to `encoded`.
  if (stbi_write_png_to_func(collect, &encoded, image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    return velk::fail("the PNG encoder failed");
  }
  return write_whole_file(path, encoded);
}

velk::Result<FrameImage> read_png_file(const std::string& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 makes stb_image convert to RGBA, so the size below uses 4 and not `channels`,
  // which reports the file's own count.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(stbi_load(path.c_str(), &width, &height, &channels, 4),
                                                              &stbi_image_free);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    return velk::fail(reason != nullptr ? reason : "not a PNG picture");
  }
  FrameImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  return image;
}

}  // namespace telmor
